// Getting the plot out: the record of what was drawn written as SVG and read
// back, the file names and formats, the save that fails whole, the clipboard.
#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QLocale>
#include <QMimeData>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <sys/resource.h>
#include <vector>

#include "engine/functions.h"
#include "engine/sampling.h"
#include "error_display.h"
#include "plot_document.h"
#include "plot_drawing.h"
#include "plot_export.h"
#include "test_support.h"

using namespace plotnik;

namespace {

using test::ReadSvg;
using test::Svg;
using test::SvgPath;

// Tests fill the picture with this grey and compare its name() with the background read back from
// the SVG.
const QColor kBackground(0xF0, 0xF0, 0xF0);

// The path data's subpaths as the pixels they pass through: each coordinate
// is a pixel's centre, so it must end in ".5".
std::vector<std::vector<QPoint>> Subpaths(const QString& d) {
    std::vector<std::vector<QPoint>> result;
    QString number;
    std::vector<double> numbers;
    // Null until the first letter is read, so the first call of finish() has nothing to carry out.
    QChar command;
    // Turns a coordinate back into its pixel: 12.5 gives 12 and -159.5 gives -160. Because p is
    // checked to be whole, the cast loses nothing, negative values included. A failed check is
    // recorded but does not stop the parsing.
    auto pixel = [](double v) {
        const double p = v - 0.5;
        EXPECT_EQ(p, std::floor(p)) << v << " is not a pixel's centre";
        return static_cast<int>(p);
    };
    // Carries out the command whose numbers have just been collected, so it runs when the next
    // letter arrives. For "M0.5 3.5L1.5 4.5" the L triggers the M, which opens a subpath at (0,
    // 3), and the end of the string triggers the L, which adds (1, 4).
    auto finish = [&] {
        if (!number.isEmpty()) numbers.push_back(number.toDouble());
        number.clear();
        if (command.isNull()) return;
        if (command == 'M' || command == 'L') {
            // An empty moveto or lineto is an error that stops an SVG reader.
            EXPECT_TRUE(!numbers.empty() && numbers.size() % 2 == 0) << d.toStdString();
            for (std::size_t i = 0; i + 1 < numbers.size(); i += 2) {
                // Only the first pair after an M opens a subpath; further pairs are implicit
                // linetos in SVG and extend it. The path has to begin with an M, since the other
                // commands append to the last subpath.
                if (command == 'M' && i == 0) result.emplace_back();
                result.back().emplace_back(pixel(numbers[i]), pixel(numbers[i + 1]));
            }
        } else if (command == 'H' || command == 'V') {
            EXPECT_EQ(numbers.size(), 1u);
            // H and V give one coordinate and keep the other from the previous point: after (0,
            // 3), "H10.5" adds (10, 3).
            const QPoint last = result.back().back();
            result.back().push_back(command == 'H' ? QPoint(pixel(numbers[0]), last.y())
                                                   : QPoint(last.x(), pixel(numbers[0])));
        } else {
            ADD_FAILURE() << "unexpected command " << command.toLatin1();
        }
        numbers.clear();
    };
    for (const QChar z : d) {
        if (z.isLetter()) {
            finish();
            command = z;
        } else if (z == ' ') {
            if (!number.isEmpty()) numbers.push_back(number.toDouble());
            number.clear();
        } else {
            number += z;
        }
    }
    // No letter follows the last command, so it has to be carried out here or its points would be
    // lost.
    finish();
    return result;
}

QPen Pen(const QString& colour) {
    // Width 0 and cosmetic keep the line one device pixel wide. The replay is compared pixel for
    // pixel, so a different width or cap here would make it differ from the picture.
    QPen pen(QColor(colour), 0, Qt::SolidLine, Qt::SquareCap);
    pen.setCosmetic(true);
    return pen;
}

// The picture drawn again from the SVG alone, with the plot's own pen.
QImage Replay(const Svg& svg) {
    // chopped(2) removes the "px" unit: "331px" becomes 331.
    QImage picture(svg.width.chopped(2).toInt(), svg.height.chopped(2).toInt(), QImage::Format_RGB32);
    picture.fill(QColor(svg.background));
    QPainter p(&picture);
    // Paths are drawn in the order of the document, so where curves cross, the later one covers
    // the earlier one as it did in the picture.
    for (const SvgPath& s : svg.paths) {
        p.setPen(Pen(s.colour));
        for (const auto& points : Subpaths(s.d))
            p.drawPolyline(points.data(), static_cast<int>(points.size()));
    }
    return picture;
}

struct Curve {
    const char* f;
    QColor colour;
};

// The bounds are x from, x to, y from, y to; a first value greater than the second mirrors that
// axis.
struct Scene {
    const char* description;
    Bounds p;
    std::vector<Curve> curves;
    bool lonePoints = false; // the scene has runs of one point, which draw nothing
};

TEST(SvgOfRecord, RedrawnFromItsPathsItIsThePicture) {
    const Scene scenes[] = {
        {
            "a line, a pole, gaps and the clamps",
            {-10, 10, -10, 10},
            {{"x", Qt::black}, {"1/x", Qt::red}, {"sqr(x)*3-5", QColor(0x00, 0x00, 0x80)}, {"x^2", Qt::blue}},
        },
        {"axes out of view, mirrored", {10, 1, -3, 7}, {{"sin(x*30)", Qt::darkCyan}}},
        {"a fault ends the curve midway", {10, -10, -10, 10}, {{"0^(x)*5", Qt::magenta}, {"x", Qt::black}}},
        {"nothing but NaN", {-10, 10, -10, 10}, {{"sqr(0-1)", Qt::black}}},
        {"lone points between gaps", {-10, 10, -10, 10}, {{"sqr(sin(x*2979))*5", Qt::black}}, true},
    };
    for (const Scene& s : scenes) {
        SCOPED_TRACE(s.description);
        // Width and height differ, so swapping them anywhere on the way to the SVG would show.
        QImage picture(331, 317, QImage::Format_RGB32);
        PlotRecord record;
        FillBackground(picture, kBackground, &record);
        DrawAxes(picture, s.p, QColor(0x00, 0x80, 0x00), &record);
        for (const Curve& k : s.curves) {
            // A fault leaves DrawCurve as an exception after part of the curve is drawn. It is
            // swallowed because the picture and the record both hold that part, and they must
            // still agree.
            try {
                DrawCurve(picture, s.p, k.f, k.colour, &record);
            } catch (const std::exception&) {
            }
        }
        // Makes sure the scene really produces a run of one point; otherwise it could pass without
        // testing that case. The curve is the last layer because it was drawn last.
        if (s.lonePoints) {
            const auto& curve = std::get<CurveDrawn>(record.layers.back());
            EXPECT_TRUE(std::any_of(curve.runs.begin(), curve.runs.end(),
                                    [](const CurveRun& p) { return p.rows.size() == 1; }));
        }
        const Svg svg = ReadSvg(SvgOfRecord(record));
        EXPECT_EQ(svg.width, QStringLiteral("331px"));
        EXPECT_EQ(svg.height, QStringLiteral("317px"));
        EXPECT_EQ(svg.viewBox, QStringLiteral("0 0 331 317"));
        EXPECT_EQ(svg.background, kBackground.name());
        // One path for the axes and one for each curve, even a curve of nothing but NaN. It is an
        // ASSERT because the lines below index into the paths.
        ASSERT_EQ(svg.paths.size(), 1u + s.curves.size());
        EXPECT_EQ(svg.paths[0].cssClass, QStringLiteral("osie"));
        EXPECT_EQ(svg.paths[0].colour, QStringLiteral("#008000"));
        for (std::size_t i = 0; i < s.curves.size(); ++i) {
            EXPECT_EQ(svg.paths[i + 1].cssClass, QStringLiteral("krzywa"));
            EXPECT_EQ(svg.paths[i + 1].colour, s.curves[i].colour.name());
        }
        const QImage replayed = Replay(svg);
        EXPECT_TRUE(replayed == picture) << "the SVG's paths do not retrace the picture";
    }
}

TEST(SvgOfRecord, CurvesCarryTheirTextBoundsAndUnit) {
    QImage picture(50, 50, QImage::Format_RGB32);
    PlotRecord record;
    FillBackground(picture, kBackground, &record);
    // TrybKata is the global angle unit: 1 is radians, 3 cycles, 0 degrees. Each curve has to keep
    // the unit it was drawn with, since the SVG is written only after the value has gone back to
    // 0. That reset also keeps the unit from leaking into later tests.
    TrybKata = 1;
    DrawCurve(picture, {-1, 2.5, -10, 10}, "sin(x)", Qt::black, &record);
    TrybKata = 3;
    // The text holds a less-than sign, a quote and an ampersand, which have to be escaped in the
    // SVG for the title to read back unchanged.
    DrawCurve(picture, {-1, 2.5, -10, 10}, "x<\"&", Qt::black, &record);
    TrybKata = 0;
    const Svg svg = ReadSvg(SvgOfRecord(record));
    ASSERT_EQ(svg.titles.size(), 2u);
    EXPECT_EQ(svg.titles[0], QStringLiteral("f(x)=sin(x); x od -1 do 2.5, y od -10 do 10; radiany"));
    EXPECT_EQ(svg.titles[1], QStringLiteral("f(x)=x<\"&; x od -1 do 2.5, y od -10 do 10; cykle"));
}

// A fill starts the record afresh: a cleared plot has no curves in its SVG.
TEST(SvgOfRecord, AFillForgetsWhatWasDrawn) {
    QImage picture(40, 40, QImage::Format_RGB32);
    PlotRecord record;
    FillBackground(picture, Qt::white, &record);
    DrawCurve(picture, {}, "x", Qt::black, &record);
    // This fill also changes the colour, so the background read back below must be the second one
    // and not white.
    FillBackground(picture, kBackground, &record);
    DrawAxes(picture, {}, Qt::green, &record);
    const Svg svg = ReadSvg(SvgOfRecord(record));
    ASSERT_EQ(svg.paths.size(), 1u);
    EXPECT_EQ(svg.paths[0].cssClass, QStringLiteral("osie"));
    EXPECT_EQ(svg.background, kBackground.name());
}

TEST(FileNameWithExtension, KnownExtensionsStayOthersGetTheChosenOne) {
    // A known extension wins over the chosen one whatever its case. An unknown one counts as part
    // of the name, so "wykres.abc" gains ".pdf", while a trailing dot is reused and not doubled.
    // Only the last path component matters: the dot in "/tmp/a.b/c" is no extension, nor is the
    // bare name "/tmp/svg".
    const struct {
        const char* name;
        const char* extension;
        const char* expected;
    } cases[] = {
        {"wykres", "png", "wykres.png"},
        {"wykres.png", "svg", "wykres.png"},
        {"a.SVG", "png", "a.SVG"},
        {"dane.Csv", "png", "dane.Csv"},
        {"tabela.txt", "png", "tabela.txt"},
        {"tabela.TSV", "png", "tabela.TSV"},
        {"raport.pdf", "png", "raport.pdf"},
        {"wykres.", "png", "wykres.png"},
        {"wykres.abc", "pdf", "wykres.abc.pdf"},
        {"/tmp/a.b/c", "png", "/tmp/a.b/c.png"},
        {"/tmp/svg", "csv", "/tmp/svg.csv"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FileNameWithExtension(QString::fromUtf8(c.name), QString::fromLatin1(c.extension)),
                  QString::fromUtf8(c.expected))
            << c.name;
    // With no extension chosen, PNG is the default.
    EXPECT_EQ(FileNameWithExtension(QStringLiteral("wykres")), QStringLiteral("wykres.png"));
    // The format follows the extension regardless of case, and "txt" means a tab-separated table.
    // A name without a dot or with an unknown extension gives no format.
    const std::pair<const char*, std::optional<PlotFormat>> formats[] = {
        {"x.PNG", PlotFormat::Png}, {"x.svg", PlotFormat::Svg}, {"x.pdf", PlotFormat::Pdf},
        {"x.csv", PlotFormat::Csv}, {"x.tsv", PlotFormat::Tsv}, {"x.Txt", PlotFormat::Tsv},
        {"csv", std::nullopt},      {"x.ods", std::nullopt},
    };
    for (const auto& [name, format] : formats)
        EXPECT_EQ(FormatOfFile(QString::fromLatin1(name)), format) << name;
}

// A file size limit makes every write past it fail, for root too, as a full
// disk would.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        // By default SIGXFSZ ends the process when a write passes the limit. Ignored, it lets the
        // write fail with an error the save can report, so this has to come before the limit is
        // set.
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &old_);
        // Only the soft limit is lowered. The hard limit stays as it was, so the destructor may
        // raise the soft one again without privileges.
        rlimit fresh = old_;
        fresh.rlim_cur = bytes;
        EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &fresh), 0);
    }
    ~FileSizeLimit() {
        // The limit goes first and the signal second, so no write can meet the limit while the
        // signal would end the process.
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, SIG_DFL);
    }

  private:
    rlimit old_{};
};

TEST(PlotSave, AFailedSaveLeavesTheOldFileAndShowsWhy) {
    test::QtApp();
    std::vector<QString> errors;
    // The handler holds a reference to the local errors, so it has to be replaced before this test
    // returns.
    SetErrorDisplay([&](const QString&, const QString& text) { errors.push_back(text); });
    QTemporaryDir directory;
    ASSERT_TRUE(directory.isValid());
    const QString path = directory.filePath(QStringLiteral("wykres.png"));
    const QByteArray old = "the old file\n";
    {
        // The inner scope closes the file, so the old bytes are on disk before the save is tried.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(old);
    }
    QImage picture(331, 331, QImage::Format_RGB32);
    PlotRecord record;
    FillBackground(picture, kBackground, &record);
    DrawCurve(picture, {}, "sin(x*20)*8", Qt::black, &record);
    const PlotState state{picture, record, {}, QStringLiteral("sin(x*20)*8")};
    bool saved;
    {
        // The limit holds for the whole process, so it is kept just for the save. It has to stay
        // below the size of the PNG for the write to fail.
        FileSizeLimit limit(200);
        saved = SavePlot(path, state);
    }
    EXPECT_FALSE(saved);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), old);
    // Hidden files are listed too, because a temporary file may have a name that starts with a
    // dot.
    EXPECT_EQ(QDir(directory.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"wykres.png"})
        << "a partial file was left behind";
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(errors[0].startsWith(QString::fromUtf8("Nie można zapisać wykresu do pliku „") +
                                     QDir::toNativeSeparators(path) + QString::fromUtf8("”: ")))
        << errors[0].toStdString();
    // The fixed words plus the path are the length of a message with an empty reason, so anything
    // longer carries one.
    EXPECT_GT(errors[0].size(),
              QString::fromUtf8("Nie można zapisać wykresu do pliku „”: .").size() + path.size())
        << "the box gives no reason";

    // Without the limit the same save writes the picture.
    errors.clear();
    EXPECT_TRUE(SavePlot(path, state));
    EXPECT_TRUE(errors.empty());
    // QImage equality also compares the pixel format, and the PNG reader may choose another one,
    // hence the conversion.
    EXPECT_EQ(QImage(path).convertToFormat(QImage::Format_RGB32), picture);
    // Removes the handler before the errors it refers to go out of scope.
    SetErrorDisplay({});
}

TEST(PlotSave, TheFileHoldsTheChosenFormat) {
    test::QtApp();
    QTemporaryDir directory;
    QImage picture(120, 90, QImage::Format_RGB32);
    PlotRecord record;
    const Bounds p{-2, 3, -1, 4};
    FillBackground(picture, kBackground, &record);
    DrawAxes(picture, p, Qt::green, &record);
    DrawCurve(picture, p, "x^2", Qt::black, &record);
    // The state's text is spelled differently from the curve in the record, so the tables below
    // show that their formula comes from the state and not from the record.
    const PlotState state{picture, record, p, QStringLiteral("X ^ 2")};
    // A file that cannot be opened reads as empty, which then fails the expectation that uses it.
    auto read = [&](const QString& name) {
        QFile f(directory.filePath(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    // The name has no extension, so SavePlot is expected to add ".png" itself.
    ASSERT_TRUE(SavePlot(directory.filePath(QStringLiteral("a")), state));
    EXPECT_EQ(QImageReader(directory.filePath(QStringLiteral("a.png"))).format(), "png");
    ASSERT_TRUE(SavePlot(directory.filePath(QStringLiteral("b.svg")), state));
    EXPECT_EQ(ReadSvg(read(QStringLiteral("b.svg"))).paths.size(), 2u);
    ASSERT_TRUE(SavePlot(directory.filePath(QStringLiteral("c.tsv")), state));
    // The table has one row for each pixel column, 120 for this width. The 120 newlines also show
    // that the saved TSV has no header, unlike the CSV, whose first line is checked below.
    const std::string table = ValueTable(-2, 3, 120, "X ^ 2");
    EXPECT_EQ(read(QStringLiteral("c.tsv")).toStdString(), table);
    EXPECT_EQ(std::count(table.begin(), table.end(), '\n'), 120);
    ASSERT_TRUE(SavePlot(directory.filePath(QStringLiteral("d.csv")), state));
    const std::string csv = read(QStringLiteral("d.csv")).toStdString();
    EXPECT_EQ(csv, ValueTable(-2, 3, 120, "X ^ 2", TableFormat::Csv, true));
    // The formula is quoted in the header and the line ends in CR LF; the substring runs through
    // the LF so that both are compared.
    EXPECT_EQ(csv.substr(0, csv.find('\n') + 1), "x,\"X ^ 2\"\r\n");
    ASSERT_TRUE(SavePlot(directory.filePath(QStringLiteral("e.pdf")), state));
    EXPECT_TRUE(read(QStringLiteral("e.pdf")).startsWith("%PDF-"));
}

// A PDF as a reader sees it: its first page as a picture (pdftoppm) and
// its text (pdftotext), from Debian's poppler-utils.
struct PdfSeen {
    QImage page;
    QString text;
};

PdfSeen ReadPdf(const QString& path) {
    PdfSeen seen;
    QProcess render;
    // pdftoppm adds ".png" to the output name it is given, so "raport.pdf" becomes
    // "raport.pdf.png" beside it. With -singlefile it writes one page and puts no page number in
    // the name, which the load below relies on.
    render.start(QStringLiteral("pdftoppm"), {"-png", "-r", "100", "-singlefile", path, path});
    EXPECT_TRUE(render.waitForFinished(30000)) << render.errorString().toStdString();
    seen.page = QImage(path + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
    QProcess text;
    // The final "-" sends the text to standard output, so no second file is needed.
    text.start(QStringLiteral("pdftotext"), {"-enc", "UTF-8", path, "-"});
    EXPECT_TRUE(text.waitForFinished(30000)) << text.errorString().toStdString();
    seen.text = QString::fromUtf8(text.readAllStandardOutput());
    return seen;
}

TEST(PlotDocument, APdfShowsThePlotAndACaptionAReaderCanTakeOnItsOwn) {
    test::QtApp();
    QTemporaryDir directory;
    ASSERT_TRUE(directory.isValid());
    QImage picture(331, 331, QImage::Format_RGB32);
    PlotRecord record;
    // The upper y bound has a fraction, so the caption also shows how decimals are written: 4.5,
    // with a point.
    const Bounds p{-2, 3, -1, 4.5};
    FillBackground(picture, Qt::white, &record);
    DrawAxes(picture, p, QColor(0x008000), &record);
    // The two curves are drawn in different units, radians and then degrees, and the caption must
    // name each curve's own.
    TrybKata = 1;
    DrawCurve(picture, p, "x^2", QColor(0xFF0000), &record);
    TrybKata = 0;
    DrawCurve(picture, p, "sin(x*90)+1", QColor(0x0000FF), &record);
    const QString path = directory.filePath(QStringLiteral("raport.pdf"));
    ASSERT_TRUE(SavePlot(path, {picture, record, p, QStringLiteral("x^2")}));

    const PdfSeen seen = ReadPdf(path);
    // A null page means pdftoppm failed or its picture could not be loaded; stopping here avoids a
    // division by a zero width.
    ASSERT_FALSE(seen.page.isNull());
    // A4 portrait, the plot square across the printable width, each
    // drawing in its colour.
    EXPECT_NEAR(static_cast<double>(seen.page.height()) / seen.page.width(), 297.0 / 210, 0.01);
    // The colours carry an alpha of 0xFF, as opaque pixels do.
    for (const QRgb colour : {0xFFFF0000u, 0xFF0000FFu, 0xFF008000u})
        EXPECT_GT(test::CountPixels(seen.page, colour), 400) << std::hex << colour;
    // The caption: the curves' texts with their units, the bounds, the date.
    for (const char* line :
         {"f(x) = x^2 (radiany)", "f(x) = sin(x*90)+1 (stopnie)", "x ∈ [-2; 3], y ∈ [-1; 4.5]", "Plotnik, "})
        EXPECT_TRUE(seen.text.contains(QString::fromUtf8(line)))
            << line << " not in " << seen.text.toStdString();
    EXPECT_TRUE(
        seen.text.contains(QLocale(QLocale::Polish).toString(QDate::currentDate(), QStringLiteral("yyyy"))));
}

TEST(PlotClipboard, OffersThePictureAsPngAndTheTableAsText) {
    test::QtApp();
    QImage picture(64, 48, QImage::Format_RGB32);
    PlotRecord record;
    const Bounds p{-1, 1, -1, 1};
    FillBackground(picture, kBackground, &record);
    DrawCurve(picture, p, "sin(x*90)", Qt::red, &record);
    CopyPlot({picture, record, p, QStringLiteral("sin(x*90)")});
    // The clipboard owns this object, so the test must not delete it.
    const QMimeData* data = QApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    ASSERT_TRUE(data->hasFormat(QStringLiteral("image/png")));
    // The PNG is decoded and brought to the picture's own format, since images of different
    // formats never compare equal.
    EXPECT_EQ(QImage::fromData(data->data(QStringLiteral("image/png")), "png")
                  .convertToFormat(QImage::Format_RGB32),
              picture);
    ASSERT_TRUE(data->hasText());
    // The copied text is the tab-separated table, one row for each of the 64 columns, with a
    // header line in front that the plain ValueTable call does not produce.
    EXPECT_EQ(data->text().toStdString(), "x\tsin(x*90)\n" + ValueTable(-1, 1, 64, "sin(x*90)"));
}

} // namespace
