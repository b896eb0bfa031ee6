/*
 * Builds the plot's bytes in five formats and puts them into a file or onto the clipboard.
 * PlotData chooses the source: PNG comes from the finished picture, SVG and PDF from the record of
 * what was drawn, and the tables from evaluating the function text again over the bounds. The SVG
 * helpers turn the strokes' pixels into coordinates of pixel centres and write them layer by
 * layer. SavePlot has all the bytes ready before WriteFileWhole opens the file, so a failure while
 * building them leaves the disk as it was. ClipboardData uses the same PNG and table builders.
 */
#include "plot_export.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QImageWriter>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QSaveFile>
#include <QXmlStreamWriter>

#include <algorithm>
#include <variant>

#include "engine/faults.h"
#include "engine/sampling.h"
#include "error_display.h"
#include "plot_document.h"
#include "plot_drawing.h"
#include "plot_geometry.h"
#include "plot_scale.h"
#include "text_codec.h"
#include "window_placement.h"

namespace plotnik {
namespace {

// The #rrggbb form has no place for alpha, so only red, green and blue reach the SVG: 0xff0000ff
// gives "#0000ff".
QString Colour(QRgb rgb) {
    return QColor::fromRgb(rgb).name(QColor::HexRgb);
}

// A pixel centre's coordinate, exactly: one decimal place holds it.
QString Coordinate(double v) {
    // QString::number writes a decimal point in every locale, as path data needs; a decimal comma
    // would be read as a separator between two numbers.
    return QString::number(v, 'f', 1);
}

QString Point(QPoint pixel) {
    const QPointF centre = PixelCentre(pixel);
    return Coordinate(centre.x()) + QLatin1Char(' ') + Coordinate(centre.y());
}

// Flat caps come out through the default as "butt", SVG's word for them.
QString CapName(Qt::PenCapStyle cap) {
    switch (cap) {
    case Qt::SquareCap:
        return QStringLiteral("square");
    case Qt::RoundCap:
        return QStringLiteral("round");
    default:
        return QStringLiteral("butt");
    }
}

QString JoinName(Qt::PenJoinStyle join) {
    switch (join) {
    case Qt::BevelJoin:
        return QStringLiteral("bevel");
    case Qt::RoundJoin:
        return QStringLiteral("round");
    default:
        return QStringLiteral("miter");
    }
}

// Lines as the vector pen draws them; crispEdges keeps them unsmoothed.
void PenAttributes(QXmlStreamWriter& xml, const PlotPen& plotPen) {
    // Width, cap and join come from the vector pen, the colour from plotPen itself. The attributes
    // land on the element opened last, so callers must call this before they write any child into
    // it.
    const QPen pen = PenFor(plotPen, Medium::Vector);
    xml.writeAttribute(QStringLiteral("fill"), QStringLiteral("none"));
    xml.writeAttribute(QStringLiteral("stroke"), Colour(plotPen.colour));
    xml.writeAttribute(QStringLiteral("stroke-width"), QString::number(pen.widthF()));
    xml.writeAttribute(QStringLiteral("stroke-linecap"), CapName(pen.capStyle()));
    xml.writeAttribute(QStringLiteral("stroke-linejoin"), JoinName(pen.joinStyle()));
}

// Straight lines: along a column (V) or a row (H) as the axes run, else to
// the end point.
QString LinesPath(const std::vector<Stroke>& strokes) {
    // Only the two ends of a stroke count here; pixels between them are dropped. Each stroke needs
    // at least one pixel, since front() and back() have no meaning on an empty vector. Centres 5.5
    // 0.5 and 5.5 9.5 give "M5.5 0.5V9.5".
    QString d;
    for (const Stroke& s : strokes) {
        const QPoint from = s.pixels.front(), to = s.pixels.back();
        const QPointF end = PixelCentre(to);
        d += QStringLiteral("M") + Point(from);
        // The pixels are compared as integers, so the test is exact. A stroke of a single pixel
        // also matches here and becomes a vertical line of no length.
        if (from.x() == to.x()) {
            d += QStringLiteral("V") + Coordinate(end.y());
        } else if (from.y() == to.y()) {
            d += QStringLiteral("H") + Coordinate(end.x());
        } else {
            d += QStringLiteral("L") + Point(to);
        }
    }
    return d;
}

// Each stroke one polyline: its first point moved to, the rest joined.
QString PolylinesPath(const std::vector<Stroke>& strokes) {
    QString d;
    for (const Stroke& s : strokes) {
        d += QStringLiteral("M") + Point(s.pixels.front()) + QStringLiteral("L");
        for (std::size_t i = 1; i < s.pixels.size(); ++i) {
            // The first pair follows the L directly; later pairs need only a space, as SVG reads
            // further pairs after an L as more lines: "M1.5 2.5L2.5 3.5 3.5 3.5".
            if (i > 1) d += QLatin1Char(' ');
            d += Point(s.pixels[i]);
        }
    }
    return d;
}

// Each grid line an element of its own, so that it can be chosen and
// restyled apart; the group holds their pen.
void GridLines(QXmlStreamWriter& xml, const PlotLayer& layer) {
    xml.writeStartElement(QStringLiteral("g"));
    xml.writeAttribute(QStringLiteral("class"), QStringLiteral("siatka"));
    PenAttributes(xml, layer.pen);
    for (const Stroke& s : layer.strokes) {
        // A grid line is straight, so its first and last pixels describe it whole. Equal x means
        // an upright line, one that marks an x value, hence siatka-x.
        const QPointF from = PixelCentre(s.pixels.front()), to = PixelCentre(s.pixels.back());
        xml.writeEmptyElement(QStringLiteral("line"));
        xml.writeAttribute(QStringLiteral("class"),
                           from.x() == to.x() ? QStringLiteral("siatka-x") : QStringLiteral("siatka-y"));
        xml.writeAttribute(QStringLiteral("x1"), Coordinate(from.x()));
        xml.writeAttribute(QStringLiteral("y1"), Coordinate(from.y()));
        xml.writeAttribute(QStringLiteral("x2"), Coordinate(to.x()));
        xml.writeAttribute(QStringLiteral("y2"), Coordinate(to.y()));
    }
    xml.writeEndElement();
}

// Without a default label, a compiler that warns about unhandled enumerators points here when a
// role is added. The empty string is only for a value outside the enumeration.
QString TextClass(ScaleText::Role role) {
    switch (role) {
    case ScaleText::Role::X:
        return QStringLiteral("opis-x");
    case ScaleText::Role::Y:
        return QStringLiteral("opis-y");
    case ScaleText::Role::XBase:
        return QStringLiteral("podstawa-x");
    case ScaleText::Role::YBase:
        return QStringLiteral("podstawa-y");
    }
    return {};
}

// The numbers as text, anchored at the edge of their box that the layout
// keeps (a centre under a tick, an edge beside an axis), so that another
// font keeps them in place.
void Labels(QXmlStreamWriter& xml, const PlotLayer& layer) {
    const QFont font = ScaleFont(layer.fontPixels);
    xml.writeStartElement(QStringLiteral("g"));
    xml.writeAttribute(QStringLiteral("class"), QStringLiteral("opisy"));
    xml.writeAttribute(QStringLiteral("fill"), Colour(layer.pen.colour));
    // The generic sans-serif at the end lets a viewer without the named fonts still choose a
    // similar one.
    xml.writeAttribute(QStringLiteral("font-family"),
                       font.families().join(QStringLiteral(", ")) + QStringLiteral(", sans-serif"));
    xml.writeAttribute(QStringLiteral("font-size"), QString::number(font.pixelSize()) + QStringLiteral("px"));
    for (const ScaleText& t : layer.texts) {
        xml.writeStartElement(QStringLiteral("text"));
        xml.writeAttribute(QStringLiteral("class"), TextClass(t.role));
        // The left edge serves every other anchor and needs no text-anchor, because SVG starts
        // text at x by default. For a box with edges 10 and 30, x is 10, 20 when centred and 30
        // when aligned right.
        double x = t.box.left();
        if (t.anchor == Qt::AlignHCenter) {
            x = t.box.center().x();
            xml.writeAttribute(QStringLiteral("text-anchor"), QStringLiteral("middle"));
        } else if (t.anchor == Qt::AlignRight) {
            x = t.box.right();
            xml.writeAttribute(QStringLiteral("text-anchor"), QStringLiteral("end"));
        }
        xml.writeAttribute(QStringLiteral("x"), QString::number(x, 'f', 2));
        // SVG places text by its baseline, so y is not an edge of the box.
        xml.writeAttribute(QStringLiteral("y"), QString::number(t.baseline, 'f', 2));
        xml.writeCharacters(t.text);
        xml.writeEndElement();
    }
    xml.writeEndElement();
}

// Layer sends grid and labels elsewhere before it asks for a class, so the default stands for
// curves.
QString PathClass(LayerKind kind) {
    switch (kind) {
    case LayerKind::Axes:
        return QStringLiteral("osie");
    case LayerKind::Ticks:
        return QStringLiteral("podzialka");
    default:
        return QStringLiteral("krzywa");
    }
}

void Layer(QXmlStreamWriter& xml, const PlotLayer& layer) {
    if (layer.kind == LayerKind::Grid || layer.kind == LayerKind::Ticks || layer.kind == LayerKind::Labels) {
        // The scale's layers without a line or a number leave nothing.
        if (layer.strokes.empty() && layer.texts.empty()) return;
        // Grid and labels have writers of their own; ticks go on below and become one path like
        // the axes and curves.
        if (layer.kind == LayerKind::Grid) return GridLines(xml, layer);
        if (layer.kind == LayerKind::Labels) return Labels(xml, layer);
    }
    // An axes or curve layer without strokes still gets its element, with an empty d that draws
    // nothing, so each drawing keeps its path.
    xml.writeStartElement(QStringLiteral("path"));
    xml.writeAttribute(QStringLiteral("class"), PathClass(layer.kind));
    xml.writeAttribute(QStringLiteral("d"),
                       layer.lines ? LinesPath(layer.strokes) : PolylinesPath(layer.strokes));
    // The pen comes before the title: once a child element is begun, the writer can add no more
    // attributes to the path.
    PenAttributes(xml, layer.pen);
    if (!layer.title.isEmpty()) xml.writeTextElement(QStringLiteral("title"), layer.title);
    xml.writeEndElement();
}

} // namespace

std::optional<PlotFormat> FormatOfFile(const QString& name) {
    // suffix() is what follows the last dot, so "a.b.PNG" is a PNG and "wykres.v2" has no known
    // format.
    const QString extension = QFileInfo(name).suffix().toLower();
    if (extension == QLatin1String("png")) return PlotFormat::Png;
    if (extension == QLatin1String("svg")) return PlotFormat::Svg;
    if (extension == QLatin1String("pdf")) return PlotFormat::Pdf;
    if (extension == QLatin1String("csv")) return PlotFormat::Csv;
    if (extension == QLatin1String("tsv") || extension == QLatin1String("txt")) return PlotFormat::Tsv;
    return std::nullopt;
}

// An unknown extension is kept and the new one added after it: "wykres.v2" becomes
// "wykres.v2.png", while "wykres.SVG" stays as it is. The extension is passed without its dot.
QString FileNameWithExtension(const QString& name, const QString& extension) {
    if (FormatOfFile(name)) return name;
    // "wykres." means no extension, not an empty one.
    return name + (name.endsWith(QLatin1Char('.')) ? extension : QLatin1Char('.') + extension);
}

QImage PictureOf(const PlotState& state) {
    if (!state.tangent) return state.picture;
    // The tangent is painted on a deep copy, so the plot's own picture stays without it and can be
    // saved again after the tangent is gone or moved.
    QImage picture = state.picture.copy();
    QPainter painter(&picture);
    PaintTangent(painter, *state.tangent, state.bounds, LogicalSize(picture), false);
    return picture;
}

QByteArray PngOfPicture(const QImage& picture) {
    QByteArray data;
    QBuffer buffer(&data);
    // QBuffer writes straight into data, so nothing has to be flushed before data is returned.
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(picture))
        throw Exception(ToCp1250(QStringLiteral("Nie można zakodować obrazu PNG: ") + writer.errorString()));
    return data;
}

QByteArray SvgOfRecord(const PlotRecord& record, const std::optional<PlotTangent>& tangent,
                       const Bounds& bounds) {
    const PlotGeometry geometry = GeometryOf(record);
    QByteArray data;
    QXmlStreamWriter xml(&data);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    const QString w = QString::number(geometry.size.width());
    const QString h = QString::number(geometry.size.height());
    xml.writeStartElement(QStringLiteral("svg"));
    xml.writeDefaultNamespace(QStringLiteral("http://www.w3.org/2000/svg"));
    xml.writeAttribute(QStringLiteral("width"), w + QStringLiteral("px"));
    xml.writeAttribute(QStringLiteral("height"), h + QStringLiteral("px"));
    // The viewBox has the same numbers as width and height, so one SVG unit is one pixel of the
    // geometry and coordinates need no scaling.
    xml.writeAttribute(QStringLiteral("viewBox"), QStringLiteral("0 0 %1 %2").arg(w, h));
    // Lines on whole pixels, as the picture has them.
    xml.writeAttribute(QStringLiteral("shape-rendering"), QStringLiteral("crispEdges"));
    xml.writeTextElement(QStringLiteral("title"), QStringLiteral("Plotnik"));
    // Without a recorded background no rect is written and the SVG stays transparent.
    if (geometry.background) {
        xml.writeStartElement(QStringLiteral("rect"));
        xml.writeAttribute(QStringLiteral("class"), QStringLiteral("tlo"));
        xml.writeAttribute(QStringLiteral("width"), w);
        xml.writeAttribute(QStringLiteral("height"), h);
        xml.writeAttribute(QStringLiteral("fill"), Colour(*geometry.background));
        xml.writeEndElement();
    }
    // SVG paints later elements over earlier ones, so the order of the layers must be kept.
    for (const PlotLayer& layer : geometry.layers)
        Layer(xml, layer);
    if (const std::optional<QLineF> line =
            tangent ? TangentSegment(*tangent, bounds, geometry.size) : std::nullopt) {
        xml.writeEmptyElement(QStringLiteral("line"));
        xml.writeAttribute(QStringLiteral("class"), QStringLiteral("styczna"));
        // The ends of the tangent need not be pixel centres, so they are written with up to six
        // significant digits instead of through Coordinate.
        xml.writeAttribute(QStringLiteral("x1"), QString::number(line->x1()));
        xml.writeAttribute(QStringLiteral("y1"), QString::number(line->y1()));
        xml.writeAttribute(QStringLiteral("x2"), QString::number(line->x2()));
        xml.writeAttribute(QStringLiteral("y2"), QString::number(line->y2()));
        xml.writeAttribute(QStringLiteral("stroke"), Colour(tangent->colour));
        xml.writeAttribute(QStringLiteral("stroke-width"), QStringLiteral("1"));
        xml.writeAttribute(QStringLiteral("stroke-dasharray"), QStringLiteral("4 2"));
        // Overrides the crispEdges of the root element for this line, so that a sloping tangent
        // may be smoothed.
        xml.writeAttribute(QStringLiteral("shape-rendering"), QStringLiteral("auto"));
    }
    xml.writeEndElement();
    xml.writeEndDocument();
    return data;
}

QString PlotTable(const Bounds& p, int width, const QString& f, TableFormat format, bool header,
                  bool derivative) {
    // A plot without columns gives an empty text, without even the header.
    if (width <= 0) return {};
    // Evaluated column by column as a curve is drawn, so reported as one:
    // a range error that many columns raise is one box, after the table.
    DrawingInProgress asDrawn;
    const std::string F = ToCp1250(f);
    QString table;
    if (header) {
        // The header as the engine writes it in UTF-8, its prime included;
        // the text as it went to the engine.
        std::string line;
        const std::string texts[] = {FromCp1250(F).toStdString()};
        AppendTableHeader(line, texts, format, derivative);
        table = QString::fromStdString(line);
    }
    // The rows arrive in Windows-1250 and the header in UTF-8, so each is decoded by itself and
    // they are joined only as QStrings; Windows-1250 has no prime for the header.
    return table + FromCp1250(ValueTable(p.Xmin, p.Xmax, width, F, format, false, derivative));
}

bool ShowsDerivativeOf(const PlotRecord& record, const QString& f) {
    // Both texts are compared as PrepareFunction leaves them, so differences it removes do not
    // hide a match. A record without derivative curves gives false.
    const std::string prepared = PrepareFunction(ToCp1250(f));
    return std::any_of(record.layers.begin(), record.layers.end(), [&](const auto& layer) {
        const auto* curve = std::get_if<CurveDrawn>(&layer);
        return curve && curve->kind == CurveKind::Derivative && PrepareFunction(curve->function) == prepared;
    });
}

std::optional<QString> WriteFileWhole(const QString& path, const QByteArray& data) {
    QSaveFile file(path);
    // Unbuffered and written to the end: a short write (a full disk, a size
    // limit) is then seen here, where a buffered flush lets it pass.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return file.errorString();
    // Empty data skips the loop and still commits, which leaves an empty file.
    for (qint64 saved = 0; saved < data.size();) {
        // A write may take fewer bytes than offered: if 60 of 100 go through, the next round
        // offers the remaining 40 from offset 60.
        const qint64 n = file.write(data.constData() + saved, data.size() - saved);
        // Zero counts as a failure too; otherwise a device that takes nothing would keep the loop
        // running forever.
        if (n <= 0) {
            // The reason is read first, before another call on the file can change it.
            const QString reason = file.errorString();
            file.cancelWriting();
            return reason;
        }
        saved += n;
    }
    // Only here does the new content take the place of the old file; until then it lies in a
    // temporary one.
    if (!file.commit()) return file.errorString();
    return std::nullopt;
}

QByteArray PlotData(PlotFormat format, const PlotState& state) {
    switch (format) {
    case PlotFormat::Png:
        return PngOfPicture(PictureOf(state));
    case PlotFormat::Svg:
        return SvgOfRecord(state.record, state.tangent, state.bounds);
    case PlotFormat::Pdf:
        return PdfOfPlot(state.record, state.bounds, QDateTime::currentDateTime(), state.tangent);
    case PlotFormat::Csv:
        // The table has one row per logical column, not per device pixel: a picture 1600 device
        // pixels wide at ratio 2 gives 800 rows. CSV files carry a header line, tab-separated
        // files do not, though the clipboard's table does.
        return PlotTable(state.bounds, LogicalSize(state.picture).width(), state.function, TableFormat::Csv,
                         true, ShowsDerivativeOf(state.record, state.function))
            .toUtf8();
    case PlotFormat::Tsv:
        return PlotTable(state.bounds, LogicalSize(state.picture).width(), state.function, TableFormat::Tsv,
                         false, ShowsDerivativeOf(state.record, state.function))
            .toUtf8();
    }
    return {};
}

bool SavePlot(const QString& name, const PlotState& state) {
    const QString path = FileNameWithExtension(name);
    // The format can be dereferenced because the name now has a known extension, its own or the
    // default png. Exceptions from PlotData are not caught here; they reach the caller before the
    // file is opened.
    const std::optional<QString> error = WriteFileWhole(path, PlotData(*FormatOfFile(path), state));
    if (error) {
        // Both texts go into one arg call, which fills the places in a single pass, so a path that
        // contains "%2" is left alone.
        ShowError(QString::fromUtf8("Nie można zapisać wykresu do pliku „%1”: %2")
                      .arg(QDir::toNativeSeparators(path), *error));
    }
    return !error;
}

// The caller owns the returned object.
QMimeData* ClipboardData(const PlotState& state) {
    auto* data = new QMimeData;
    // The table first: should it fail, nothing half-made is left behind.
    try {
        data->setText(PlotTable(state.bounds, LogicalSize(state.picture).width(), state.function,
                                TableFormat::Tsv, true, ShowsDerivativeOf(state.record, state.function)));
        data->setData(QStringLiteral("image/png"), PngOfPicture(PictureOf(state)));
    } catch (...) {
        // Nobody else holds data yet, so it must be deleted before the exception goes on.
        delete data;
        throw;
    }
    data->setImageData(PictureOf(state));
    return data;
}

void CopyPlot(const PlotState& state) {
    // The clipboard takes ownership of the data. The data is built before the call, so when
    // building throws, the clipboard keeps what it had.
    QApplication::clipboard()->setMimeData(ClipboardData(state));
}

std::optional<QString> ChoosePlotFile(QWidget* parent) {
    PlacedOverOwner<QFileDialog> dialog(parent, QStringLiteral("Zapisz wykres"), QDir::currentPath());
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // Qt's own dialog, which speaks Polish with the program; a desktop's
    // dialog would speak the desktop's language.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // The names given to the dialog are made from this table in the same order, so a filter's
    // index in one finds its extension in the other.
    const struct {
        const char* filter;
        const char* extension;
    } filters[] = {{"Obraz PNG (*.png)", "png"},
                   {"Rysunek SVG (*.svg)", "svg"},
                   {"Dokument PDF (*.pdf)", "pdf"},
                   {"Tabela wartości CSV (*.csv)", "csv"},
                   {"Tabela wartości (*.tsv *.txt)", "tsv"}};
    QStringList names;
    for (const auto& f : filters)
        names << QString::fromUtf8(f.filter);
    dialog.setNameFilters(names);
    // A name typed without an extension gets the chosen filter's.
    auto extension = [&] {
        // indexOf gives -1 for an unknown filter, which becomes 0 and so png; the min below keeps
        // the index inside the table.
        const auto k =
            static_cast<std::size_t>(std::max<qsizetype>(0, names.indexOf(dialog.selectedNameFilter())));
        return QString::fromLatin1(filters[std::min(k, std::size(filters) - 1)].extension);
    };
    // The lambda refers to locals of this function, which is sound because the dialog that emits
    // the signal lives here too.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                     [&](const QString&) { dialog.setDefaultSuffix(extension()); });
    // Matches the first filter; the connection above changes it only once the user picks another.
    dialog.setDefaultSuffix(QStringLiteral("png"));
    dialog.selectFile(QStringLiteral("wykres.png"));
    for (;;) {
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
        const QString chosen = dialog.selectedFiles().constFirst();
        // The default suffix helps only names without any dot. "wykres.v2" comes back unchanged
        // from the dialog and becomes "wykres.v2.png" here, a name the dialog has not checked.
        const QString name = FileNameWithExtension(chosen, extension());
        // The dialog asked about the name it was given; the one the
        // extension made is asked about here, in the same words.
        if (name == chosen || !QFileInfo::exists(name)) return name;
        PlacedOverOwner<QMessageBox> question(
            QMessageBox::Question, dialog.windowTitle(),
            QString::fromUtf8("Plik „%1” już istnieje. Zastąpić go?").arg(QDir::toNativeSeparators(name)),
            QMessageBox::Yes | QMessageBox::No, &dialog);
        // Enter alone must not replace a file. Any answer but Yes, closing the box included, goes
        // round the loop and shows the save dialog again.
        question.setDefaultButton(QMessageBox::No);
        if (question.exec() == QMessageBox::Yes) return name;
    }
}

} // namespace plotnik
