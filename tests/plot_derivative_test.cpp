// The derivative in the window: "Pochodna w punkcie x" (the panel's rows,
// the tangent over the plot and what moves or removes it), "Wykres
// pochodnej" (the curve of f′ at each column, its colour, its place in the
// record, the caption, the SVG and the value table) and "Punkty
// przegięcia" among the analyses; the menu's entries and the keys' words.
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QTableWidget>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <variant>

#include "analysis_panel.h"
#include "engine/derivative.h"
#include "engine/faults.h"
#include "engine/functions.h"
#include "engine/number_text.h"
#include "engine/sampling.h"
#include "form_controls.h"
#include "keys.h"
#include "plot_caption.h"
#include "plot_document.h"
#include "plot_drawing.h"
#include "plot_export.h"
#include "plot_mapping.h"
#include "window_support.h"

namespace {

using test::Errors;

constexpr QRgb kMaroon = 0x800000;

class PlotDerivativeTest : public test::WindowTest {
  protected:
    void Compute(const QString& f, const QString& x = QStringLiteral("0")) {
        window->ComboBoxfx()->setEditText(f);
        window->ComboBoxx()->setEditText(x);
        QTest::mouseClick(window->Wylicz(), Qt::LeftButton);
    }
    void Unit(int unit) {
        while (plotnik::TrybKata != unit)
            QTest::mouseClick(window->ButtonKaty(), Qt::LeftButton);
    }
    void Key(Qt::Key key) { QTest::keyClick(window->ComboBoxfx(), key, Qt::ControlModifier); }
    QTableWidget* Table() const { return window->Panel()->table(); }
    QString Cell(int row, int column) const { return Table()->item(row, column)->text(); }
    int Rows() const { return Table()->isHidden() ? 0 : Table()->rowCount(); }
    QString Note() const { return window->Panel()->note()->text(); }
    const plotnik::CurveDrawn* LastCurve() const {
        const auto& layers = window->Wykres()->record().layers;
        return layers.empty() ? nullptr : std::get_if<plotnik::CurveDrawn>(&layers.back());
    }
    QAction* MenuEntry(const char* text) const {
        for (QAction* a : window->Wykres()->contextMenu()->actions())
            if (a->text() == QString::fromUtf8(text)) return a;
        return nullptr;
    }
};

// --- "Pochodna w punkcie x" ---------------------------------------------------

// Worked by hand: f, f′, f″ and the tangent y = f′·x + (f - f′·x), x read
// from the x box as the compute action reads it.
TEST_F(PlotDerivativeTest, ThePanelListsTheDerivativesAndTheTangentAtTheXBox) {
    const struct {
        int unit;
        const char* f;
        const char* x;
        const char* xText;
        const char* value;
        const char* first;
        const char* second;
        const char* tangent;
    } cases[] = {
        {1, "x^3", "2", "2", "8", "12", "12", "y = 12·x - 16"},
        {0, "x^2-3*x", "-1", "-1", "4", "-5", "2", "y = -5·x - 1"},
        {1, "X ^ 2", "2*3", "6", "36", "12", "2", "y = 12·x - 36"},
        {1, "sin(x)", "0", "0", "0", "1", "0", "y = 1·x + 0"},
        {1, "abs(x)", "0", "0", "0", "nie istnieje", "nie istnieje", "nie istnieje"},
        {1, "abs(x)", "-2", "-2", "2", "-1", "0", "y = -1·x + 0"},
        {1, "sqr(x)", "0", "0", "0", "nie istnieje", "nie istnieje", "nie istnieje"},
        {1, "int(x)", "1", "1", "1", "nie istnieje", "nie istnieje", "nie istnieje"},
        {1, "int(x)", "1.5", "1.5", "1", "0", "0", "y = 0·x + 1"},
        {1, "sqr(x)", "-1", "-1", "Wynik jest nieokreślony", "nie istnieje", "nie istnieje", "nie istnieje"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(std::string(k.f) + " at " + k.x);
        Unit(k.unit);
        window->ComboBoxfx()->setEditText(QString::fromUtf8(k.f));
        window->ComboBoxx()->setEditText(QString::fromUtf8(k.x));
        Key(Qt::Key_6);
        ASSERT_NE(window->Panel(), nullptr);
        EXPECT_TRUE(window->Panel()->isVisible());
        ASSERT_EQ(Rows(), 4);
        const char* kinds[] = {"f(x)", "f′(x)", "f″(x)", "styczna"};
        const char* values[] = {k.value, k.first, k.second, k.tangent};
        for (int r = 0; r < 4; ++r) {
            EXPECT_EQ(Cell(r, 0), QString::fromUtf8(kinds[r]));
            EXPECT_EQ(Cell(r, 1), QString::fromUtf8(k.xText));
            EXPECT_EQ(Cell(r, 2), QString::fromUtf8(values[r]));
        }
        EXPECT_TRUE(window->Panel()->heading()->text().startsWith(QString::fromUtf8("Pochodna w punkcie x")));
        // The tangent over the plot exactly where there is one.
        EXPECT_EQ(window->Wykres()->tangent().has_value(), std::string(k.tangent) != "nie istnieje");
    }
    EXPECT_TRUE(Errors().empty());
}

// In degrees the chain rule brings π/180 in (and its square in f″).
TEST_F(PlotDerivativeTest, DegreesBringTheirFactorToTheDigits) {
    Unit(0);
    window->ComboBoxfx()->setEditText(QStringLiteral("sin(x)"));
    window->ComboBoxx()->setEditText(QStringLiteral("30"));
    Key(Qt::Key_6);
    ASSERT_EQ(Rows(), 4);
    const double k = std::numbers::pi / 180;
    auto number = [&](int row) { return plotnik::StrToFloatDef(Cell(row, 2).toStdString(), 0); };
    EXPECT_NEAR(number(0), 0.5, 1e-15);
    EXPECT_NEAR(number(1), k * std::sqrt(3.0) / 2, 1e-13 * k);
    EXPECT_NEAR(number(2), -k * k / 2, 1e-10 * k * k);
    const plotnik::PlotTangent tangent = *window->Wykres()->tangent();
    EXPECT_EQ(tangent.x, 30);
    EXPECT_EQ(tangent.y, 0.5);
    EXPECT_NEAR(tangent.slope, k * std::sqrt(3.0) / 2, 1e-13 * k);
}

TEST_F(PlotDerivativeTest, BadInputGivesWordsNeverABoxOrACrash) {
    const struct {
        const char* f;
        const char* x;
        int rows;
        const char* valueOrNote; // the f(x) row's words, or the note's start
    } cases[] = {
        {"10^x*10^400", "0", 4, "Floating point overflow."},
        {"1/x", "0", 4, "nieskończoność"},
        {"x^2", "1/0", 4, "nieskończoność"},
        {"x^2", "10^400", 0, "Nie można odczytać x: Floating point overflow."},
        {"", "1", 0, "Wpisz funkcję w polu f(x)="},
        {"los(1)+x", "1", 4, ""},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(std::string(k.f) + " at " + k.x);
        window->ComboBoxfx()->setEditText(QString::fromUtf8(k.f));
        window->ComboBoxx()->setEditText(QString::fromUtf8(k.x));
        Key(Qt::Key_6);
        ASSERT_NE(window->Panel(), nullptr);
        ASSERT_EQ(Rows(), k.rows);
        if (k.rows == 0) {
            EXPECT_TRUE(Note().startsWith(QString::fromUtf8(k.valueOrNote))) << Note().toStdString();
        } else {
            if (*k.valueOrNote) {
                EXPECT_EQ(Cell(0, 2), QString::fromUtf8(k.valueOrNote));
            }
            EXPECT_EQ(Cell(1, 2), QStringLiteral("nie istnieje"));
            EXPECT_EQ(Cell(2, 2), QStringLiteral("nie istnieje"));
            EXPECT_EQ(Cell(3, 2), QStringLiteral("nie istnieje"));
        }
        EXPECT_FALSE(window->Wykres()->tangent());
    }
}

TEST_F(PlotDerivativeTest, TheTangentFollowsTheXWhileThePanelIsOpen) {
    Unit(1);
    Compute(QStringLiteral("x^2"), QStringLiteral("1"));
    Key(Qt::Key_6);
    ASSERT_TRUE(window->Wykres()->tangent());
    EXPECT_EQ(window->Wykres()->tangent()->slope, 2);
    EXPECT_EQ(window->Wykres()->tangent()->colour & 0xFFFFFF, 0x000000u) << "the curve's colour";
    ASSERT_EQ(window->Wykres()->marks().size(), 1u) << "a ring at the point";

    // A click at another column: the panel and the tangent move there.
    window->Wykres()->press(Qt::LeftButton, Qt::LeftButton, 200, 10);
    const double x = plotnik::StrToFloatDef(window->ComboBoxx()->currentText().toStdString(), 0);
    ASSERT_NE(x, 1);
    ASSERT_TRUE(window->Wykres()->tangent());
    EXPECT_EQ(window->Wykres()->tangent()->x, x);
    EXPECT_NEAR(window->Wykres()->tangent()->slope, 2 * x, 1e-14);
    EXPECT_EQ(Cell(0, 1), window->ComboBoxx()->currentText());
    // The keyboard trace too.
    QTest::keyClick(window->Wykres(), Qt::Key_Right);
    EXPECT_GT(window->Wykres()->tangent()->x, x);
    EXPECT_EQ(Cell(0, 1), window->ComboBoxx()->currentText());

    // Closed, the panel leaves the tangent where it was.
    window->Panel()->close();
    const double kept = window->Wykres()->tangent()->x;
    window->Wykres()->press(Qt::LeftButton, Qt::LeftButton, 20, 10);
    ASSERT_TRUE(window->Wykres()->tangent());
    EXPECT_EQ(window->Wykres()->tangent()->x, kept);
    EXPECT_TRUE(Errors().empty());
}

TEST_F(PlotDerivativeTest, AComputeAClearAZoomOrNewBoundsRemoveTheTangent) {
    const struct {
        const char* how;
        std::function<void()> act;
    } removals[] = {
        {"compute", [&] { QTest::mouseClick(window->Wylicz(), Qt::LeftButton); }},
        {"clear", [&] { QTest::keyClick(window->ComboBoxfx(), Qt::Key_Escape); }},
        {"zoom", [&] { QTest::keyClick(window->ComboBoxfx(), Qt::Key_F12); }},
        {"new bounds",
         [&] {
             window->Editxmax()->setText(QStringLiteral("5"));
             window->AktualizujPrzedzialy();
         }},
        {"another answer", [&] { Key(Qt::Key_1); }},
    };
    for (const auto& r : removals) {
        window->Editxmin()->setText(QStringLiteral("-10"));
        window->Editxmax()->setText(QStringLiteral("10"));
        Compute(QStringLiteral("x^2/4"), QStringLiteral("2"));
        const QImage before = Screen();
        Key(Qt::Key_6);
        ASSERT_TRUE(window->Wykres()->tangent()) << r.how;
        EXPECT_NE(Screen(), before) << r.how << ": the tangent is over the plot";
        EXPECT_EQ(window->Wykres()->picture().convertToFormat(QImage::Format_RGB32), before)
            << r.how << ": the tangent went into the picture";
        r.act();
        EXPECT_FALSE(window->Wykres()->tangent()) << r.how;
    }
}

// --- "Wykres pochodnej" ---------------------------------------------------------

// Each column's row is f′ at the column's x (DerivativesAt, which
// plotnik-eval --derivative prints), placed as the curve places values; a
// column without f′ is a gap.
TEST_F(PlotDerivativeTest, TheDerivativesCurveIsExactAtEachColumn) {
    const struct {
        int unit;
        const char* f;
        std::size_t runs; // over -20.625..20.75, an eighth a column
    } cases[] = {
        {1, "x^2", 1},          {1, "sin(x)", 1},
        {0, "sin(x*20)*5", 1},  {1, "abs(x)", 2}, // none at x = 0, column 165
        {1, "int(x)", 41},      // none at each integer but 0 (int cuts toward 0), every eighth column
        {1, "sqr(x)", 1},       // only for x > 0
        {1, "1/x", 2},          // none at the pole
        {1, "10^(400-x*x)", 2}, // an overflow fault in the middle is a gap, not the end
        {1, "x*los(9)", 0},     // a random draw has no derivative
    };
    window->Editxmin()->setText(QStringLiteral("-20.625"));
    window->Editxmax()->setText(QStringLiteral("20.75"));
    for (const auto& k : cases) {
        SCOPED_TRACE(k.f);
        Unit(k.unit);
        Compute(QString::fromUtf8(k.f));
        window->Wykres()->picture();
        // The curve of f may fault (and say so); the curve of f′ never does.
        QApplication::processEvents();
        Errors().clear();
        const std::size_t layers = window->Wykres()->record().layers.size();
        Key(Qt::Key_7);
        QApplication::processEvents();
        EXPECT_TRUE(Errors().empty());
        ASSERT_EQ(window->Wykres()->record().layers.size(), layers + 1);
        const plotnik::CurveDrawn* curve = LastCurve();
        ASSERT_NE(curve, nullptr);
        EXPECT_EQ(curve->kind, plotnik::CurveKind::Derivative);
        EXPECT_EQ(curve->function, plotnik::PrepareFunction(k.f));
        EXPECT_EQ(curve->colour & 0xFFFFFF, kMaroon) << "after black, green being the axes'";

        const plotnik::Bounds& b = window->Wykres()->bounds();
        const int W = window->Wykres()->measuredWidth(), H = window->Wykres()->measuredHeight();
        const plotnik::PlotColumns columns(b.Xmin, b.Xmax, W);
        const plotnik::ValueRows rows(b, H);
        std::vector<std::optional<std::int32_t>> drawn(static_cast<std::size_t>(W));
        for (const plotnik::CurveRun& run : curve->runs)
            for (std::size_t i = 0; i < run.rows.size(); ++i)
                drawn[static_cast<std::size_t>(run.column) + i] = run.rows[i];
        ASSERT_EQ(W, 331);
        EXPECT_EQ(columns.X(165), 0);
        for (int c = 0; c < W; ++c) {
            std::optional<double> expected;
            try {
                expected = plotnik::DerivativesAt(k.f, columns.X(c)).first;
            } catch (const plotnik::Exception&) {
            }
            const auto& row = drawn[static_cast<std::size_t>(c)];
            ASSERT_EQ(row.has_value(), expected.has_value()) << "column " << c;
            if (!row) continue;
            EXPECT_EQ(*row, rows.row(*expected)) << "column " << c;
        }
        EXPECT_EQ(curve->runs.size(), k.runs);
        // Painted into the picture over what was there, in its colour.
        const QImage picture = window->Wykres()->picture().convertToFormat(QImage::Format_RGB32);
        for (const plotnik::CurveRun& run : curve->runs)
            for (std::size_t i = 0; run.rows.size() > 1 && i < run.rows.size(); ++i)
                if (run.rows[i] >= 0 && run.rows[i] < H) {
                    EXPECT_EQ(picture.pixel(run.column + static_cast<int>(i), run.rows[i]) & 0xFFFFFF,
                              kMaroon);
                }
    }
}

TEST_F(PlotDerivativeTest, TheDerivativesCurveTakesTheNextColourOfTheList) {
    const struct {
        QRgb curve, axes, expected;
    } cases[] = {
        {0x000000, 0x008000, 0x800000}, // black, green axes: maroon
        {0x000000, 0x800000, 0x008000}, // maroon axes: past them, green
        {0x800000, 0x008000, 0x808000}, // past the axes' green: olive
        {0xA0A0A4, 0xFF0000, 0x000000}, // from the last round to the first
        {0xA0A0A4, 0x000000, 0x800000}, // and past black axes
    };
    for (const auto& k : cases)
        EXPECT_EQ(plotnik::NextCurveColour(0xFF000000 | k.curve, 0xFF000000 | k.axes) & 0xFFFFFF, k.expected)
            << std::hex << k.curve << " " << k.axes;

    // The window's colour boxes choose it.
    window->ColorBoxWykres()->choose(0x0000FF);
    window->ColorBoxOsie()->choose(0xFF00FF);
    Compute(QStringLiteral("x^2"));
    Key(Qt::Key_7);
    ASSERT_NE(LastCurve(), nullptr);
    EXPECT_EQ(LastCurve()->colour & 0xFFFFFF, 0x00FFFFu) << "after blue, past fuchsia: aqua";
}

// The curve of f′ is in every medium: the page's caption, the SVG's title,
// the value table's f′ column, as plotnik-eval --table --derivative has it.
TEST_F(PlotDerivativeTest, TheDerivativesCurveIsInTheCaptionTheSvgAndTheTable) {
    Unit(1);
    Compute(QStringLiteral("x^2"));
    Key(Qt::Key_7);
    const plotnik::PlotRecord& record = window->Wykres()->record();
    const QStringList caption = plotnik::CaptionLines(record, window->Wykres()->bounds(), {});
    ASSERT_GE(caption.size(), 2);
    EXPECT_EQ(caption[0], QStringLiteral("f(x) = x^2 (radiany)"));
    EXPECT_EQ(caption[1], QString::fromUtf8("f′(x), f(x) = x^2 (radiany)"));
    const QString svg = QString::fromUtf8(plotnik::SvgOfRecord(record));
    EXPECT_TRUE(svg.contains(QString::fromUtf8("<title>f′(x), f(x)=x^2; x od -10 do 10")))
        << svg.toStdString();

    const QImage& picture = window->Wykres()->picture();
    const plotnik::PlotState state{picture, record, window->Wykres()->bounds(), QStringLiteral("x^2")};
    const QString csv = QString::fromUtf8(plotnik::PlotData(plotnik::PlotFormat::Csv, state));
    EXPECT_TRUE(csv.startsWith(QString::fromUtf8("x,\"x^2\",\"x^2′\"\r\n-10,100,-20\r\n")))
        << csv.toStdString();
    const QString tsv = QString::fromUtf8(plotnik::PlotData(plotnik::PlotFormat::Tsv, state));
    EXPECT_TRUE(tsv.startsWith(QStringLiteral("-10\t100\t-20\n"))) << tsv.toStdString();
    // Without the curve of f′ the table has no such column.
    QTest::keyClick(window->ComboBoxfx(), Qt::Key_Escape);
    Compute(QStringLiteral("x^2"));
    const plotnik::PlotState plain{window->Wykres()->picture(), window->Wykres()->record(),
                                   window->Wykres()->bounds(), QStringLiteral("x^2")};
    EXPECT_TRUE(QString::fromUtf8(plotnik::PlotData(plotnik::PlotFormat::Tsv, plain))
                    .startsWith(QStringLiteral("-10\t100\n")));
}

// The tangent shown over the plot goes into every medium: the saved and
// copied picture, the SVG (a dashed line through the point) and the page.
TEST_F(PlotDerivativeTest, TheTangentIsInEveryMedium) {
    Unit(1);
    Compute(QStringLiteral("x^2/10"), QStringLiteral("5"));
    const plotnik::PlotState without{window->Wykres()->picture(), window->Wykres()->record(),
                                     window->Wykres()->bounds(), QStringLiteral("x^2/10")};
    const QByteArray svgBefore = plotnik::PlotData(plotnik::PlotFormat::Svg, without);
    Key(Qt::Key_6);
    ASSERT_TRUE(window->Wykres()->tangent());
    const plotnik::PlotState state{window->Wykres()->picture(), window->Wykres()->record(),
                                   window->Wykres()->bounds(), QStringLiteral("x^2/10"),
                                   window->Wykres()->tangent()};
    // The picture: the line y = x - 2.5 (slope 1 at x = 5) at x = -5, where
    // neither the curve nor the axes are.
    const QImage picture = plotnik::PictureOf(state);
    const QImage plain = window->Wykres()->picture();
    EXPECT_EQ(plain.size(), picture.size());
    int changed = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            changed += picture.pixel(x, y) != plain.pixel(x, y);
    EXPECT_GT(changed, 50) << "a dashed line across the plot";
    const QImage png = QImage::fromData(plotnik::PlotData(plotnik::PlotFormat::Png, state), "PNG");
    EXPECT_EQ(png.convertToFormat(QImage::Format_RGB32), picture.convertToFormat(QImage::Format_RGB32));
    // The SVG: the same drawing with one dashed line more, through (5, 2.5).
    const QString svg = QString::fromUtf8(plotnik::PlotData(plotnik::PlotFormat::Svg, state));
    ASSERT_TRUE(svg.contains(QStringLiteral("class=\"styczna\""))) << svg.toStdString();
    EXPECT_FALSE(QString::fromUtf8(svgBefore).contains(QStringLiteral("styczna")));
    const std::optional<QLineF> line =
        plotnik::TangentSegment(*state.tangent, state.bounds, plotnik::LogicalSize(state.picture));
    ASSERT_TRUE(line);
    EXPECT_TRUE(svg.contains(QStringLiteral("x1=\"%1\"").arg(QString::number(line->x1()))));
    // The page (as printed and written to PDF), painted on a picture: the
    // tangent's dashes are there and nowhere else does it differ.
    const QDateTime when(QDate(2026, 1, 2), QTime(3, 4));
    auto page = [&](const std::optional<plotnik::PlotTangent>& tangent) {
        QImage image(600, 800, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        plotnik::PaintPlotPage(painter, QRectF(0, 0, 600, 800), state.record, state.bounds, when, tangent);
        return image;
    };
    const QImage pageWith = page(state.tangent), pageWithout = page(std::nullopt);
    EXPECT_EQ(page(std::nullopt), pageWithout) << "the page is painted alike each time";
    int dashes = 0;
    for (int y = 0; y < pageWith.height(); ++y)
        for (int x = 0; x < pageWith.width(); ++x)
            dashes += pageWith.pixel(x, y) != pageWithout.pixel(x, y);
    EXPECT_GT(dashes, 50);
    EXPECT_TRUE(Errors().empty());
}

// f meets the curve of its own f′ (and another curve's) as it meets any
// curve drawn: sin(x) and cos(x) where tan x = 1.
TEST_F(PlotDerivativeTest, IntersectionsTakeTheDerivativesCurve) {
    Unit(1);
    Compute(QStringLiteral("sin(x)"));
    Key(Qt::Key_7);
    Key(Qt::Key_3);
    ASSERT_EQ(Rows(), 6);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(Cell(i, 0), QString::fromUtf8("przecięcie z (sin(x))′"));
        EXPECT_NEAR(Cell(i, 1).toDouble(), std::numbers::pi / 4 + (i - 3) * std::numbers::pi, 1e-13);
    }
    ASSERT_EQ(window->Wykres()->marks().size(), 6u);
    EXPECT_EQ(window->Wykres()->marks()[0].colour & 0xFFFFFF, kMaroon) << "the ring in the f′ curve's colour";
    // The curve of another text's f′: x^2/2 has f′ = x, which 1 meets at 1.
    QTest::keyClick(window->ComboBoxfx(), Qt::Key_Escape);
    Compute(QStringLiteral("x^2/2"));
    Key(Qt::Key_7);
    Compute(QStringLiteral("1"));
    Key(Qt::Key_3);
    // The curve of x^2/2 first (at ±√2), then its f′.
    ASSERT_EQ(Rows(), 3);
    EXPECT_EQ(Cell(0, 0), QString::fromUtf8("przecięcie z x^2/2"));
    EXPECT_NEAR(Cell(1, 1).toDouble(), std::sqrt(2.0), 1e-14);
    EXPECT_EQ(Cell(2, 0), QString::fromUtf8("przecięcie z (x^2/2)′"));
    EXPECT_EQ(Cell(2, 1), QStringLiteral("1"));
    EXPECT_TRUE(Errors().empty());
}

// --- "Punkty przegięcia" --------------------------------------------------------

TEST_F(PlotDerivativeTest, InflectionPointsAreListedAndMarked) {
    Unit(1);
    window->Editxmin()->setText(QStringLiteral("-3"));
    window->Editxmax()->setText(QStringLiteral("3"));
    Compute(QStringLiteral("x^3-3*x+1"));
    Key(Qt::Key_5);
    ASSERT_EQ(Rows(), 1);
    EXPECT_EQ(Cell(0, 0), QString::fromUtf8("punkt przegięcia"));
    EXPECT_EQ(Cell(0, 1), QStringLiteral("0"));
    EXPECT_EQ(Cell(0, 2), QStringLiteral("1"));
    EXPECT_TRUE(window->Panel()->heading()->text().startsWith(QString::fromUtf8("Punkty przegięcia: ")));
    ASSERT_EQ(window->Wykres()->marks().size(), 1u);
    EXPECT_EQ(window->Wykres()->marks()[0].x, 0);
    // f'' is 0 at 0 between signs: proven, a filled mark; the rest bounded.
    EXPECT_TRUE(window->Wykres()->marks()[0].filled);
    EXPECT_EQ(Note(), QString::fromUtf8("Lista pełna: udowodnione"));

    Compute(QStringLiteral("x^2"));
    Key(Qt::Key_5);
    EXPECT_EQ(Rows(), 0);
    EXPECT_EQ(Note(),
              QString::fromUtf8("Brak punktów przegięcia w przedziale [-3; 3]\nLista pełna: udowodnione"));

    // Beside a pole f'' passes the double range: that stretch is named.
    Compute(QStringLiteral("1/x"));
    Key(Qt::Key_5);
    EXPECT_EQ(Rows(), 0);
    EXPECT_TRUE(Note().contains(QString::fromUtf8("Nie rozstrzygnięto: ["))) << Note().toStdString();
    EXPECT_FALSE(window->Wykres()->undecidedStretches().empty());
    EXPECT_TRUE(Errors().empty());
}

// --- the menu and the words --------------------------------------------------------

TEST_F(PlotDerivativeTest, TheMenuAndTheTextsNameTheNewEntriesWithTheirKeys) {
    const struct {
        const char* text;
        const char* key;
    } entries[] = {
        {"Punkty przegięcia", "Ctrl+5"}, {"Pochodna w punkcie x", "Ctrl+6"}, {"Wykres pochodnej", "Ctrl+7"}};
    const QList<QAction*> actions = window->Wykres()->contextMenu()->actions();
    for (const auto& e : entries) {
        QAction* action = MenuEntry(e.text);
        ASSERT_NE(action, nullptr) << e.text;
        EXPECT_EQ(action->shortcut(), QKeySequence(QLatin1String(e.key))) << e.text;
        EXPECT_TRUE(plotnik::PlotHint().contains(QLatin1Char('[') + QLatin1String(e.key) + QLatin1Char(']')))
            << e.text;
        EXPECT_TRUE(plotnik::PlotMenuHelp().contains(QString::fromUtf8(e.text))) << e.text;
    }
    // The derivative's two entries stand apart, after a separator.
    const qsizetype first = actions.indexOf(MenuEntry("Pochodna w punkcie x"));
    ASSERT_GT(first, 0);
    EXPECT_TRUE(actions[first - 1]->isSeparator());
    EXPECT_EQ(actions[first + 1], MenuEntry("Wykres pochodnej"));

    // The menu's entries act as their keys do.
    Compute(QStringLiteral("x^2"), QStringLiteral("3"));
    MenuEntry("Pochodna w punkcie x")->trigger();
    ASSERT_NE(window->Panel(), nullptr);
    EXPECT_EQ(Cell(1, 2), QStringLiteral("6"));
    const std::size_t layers = window->Wykres()->record().layers.size();
    MenuEntry("Wykres pochodnej")->trigger();
    EXPECT_EQ(window->Wykres()->record().layers.size(), layers + 1);

    // Nothing while the plot is hidden.
    QTest::mouseClick(window->ButtonPokazUkryj(), Qt::LeftButton);
    Key(Qt::Key_7);
    EXPECT_EQ(window->ComboBoxfx()->currentText(), QStringLiteral("x^2")) << "the key reached the box";
}

} // namespace
