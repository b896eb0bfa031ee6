// Getting the plot out of the window: the picture as PNG, what was drawn
// since the last clear as SVG or as a PDF page with its caption, the value
// table as CSV or tab-separated text; into a file written whole or not at
// all, or onto the clipboard.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include <optional>

#include "engine/sampling.h"
#include "plot_mapping.h"
#include "plot_overlay.h"
#include "plot_record.h"

class QMimeData;
class QWidget;

namespace plotnik {

enum class PlotFormat { Png, Svg, Pdf, Csv, Tsv };

// The format a file name asks for by its extension, letter case ignored.
std::optional<PlotFormat> FormatOfFile(const QString& name);

// The name written to: one without a known extension gets extension.
QString FileNameWithExtension(const QString& name, const QString& extension = QStringLiteral("png"));

QByteArray PngOfPicture(const QImage& picture);

// An SVG of the picture's size in px, written from the plot's geometry: the
// background, then one path for each drawing of the axes and one for each
// curve, in the order they were drawn, through the centres of the pixels
// they were drawn through. Axes drawn with their scale bring its grid
// before them (a group "siatka" of one line each) and after them its ticks
// (path "podzialka") and numbers (a group "opisy" of <text> elements,
// classed "opis-x", "opis-y", "podstawa-x", "podstawa-y"). A tangent shown
// over the plot showing bounds comes last, a dashed line of class "styczna".
QByteArray SvgOfRecord(const PlotRecord& record, const std::optional<PlotTangent>& tangent = std::nullopt,
                       const Bounds& bounds = {});

// The value table of function text f over a plot width columns wide: the
// lines of plotnik-eval --table for these bounds, in the current angle unit
// (with --csv, the CSV), after the header line when header is set; with
// derivative, f′ beside each value (--table --derivative).
// Error boxes raised meanwhile wait until it is built, as during a drawing.
// Throws EOverflow when the column step leaves the double range.
QString PlotTable(const Bounds& p, int width, const QString& f, TableFormat format = TableFormat::Tsv,
                  bool header = false, bool derivative = false);

// Whether the plot shows the curve of f′ of function text f (as typed): the
// value table then has its column.
bool ShowsDerivativeOf(const PlotRecord& record, const QString& f);

// Writes data through QSaveFile, so that a failure leaves the old file as it
// was. The reason of a failure; none when the file was written.
std::optional<QString> WriteFileWhole(const QString& path, const QByteArray& data);

// The plot at the moment of a save or a copy.
struct PlotState {
    const QImage& picture;
    const PlotRecord& record;
    Bounds bounds;
    QString function;                                  // the function text as the user typed it
    std::optional<PlotTangent> tangent = std::nullopt; // shown over the plot
};

// The picture as saved and copied: with the tangent shown over it.
QImage PictureOf(const PlotState& state);

// The file's bytes in one of the five formats.
QByteArray PlotData(PlotFormat format, const PlotState& state);

// Saves the plot under name (FileNameWithExtension) in the format of its extension; a
// failure is shown in the error box. True when the file was written.
bool SavePlot(const QString& name, const PlotState& state);

// The clipboard's content: the picture as image/png (and as an image for
// programs that ask for another format) and the tab-separated table, under
// its header line, as text/plain (what spreadsheets take from a paste).
QMimeData* ClipboardData(const PlotState& state);
void CopyPlot(const PlotState& state);

// The save dialog "Zapisz wykres": starts in the working directory with
// "wykres.png", a filter for each format. The chosen name with the chosen
// filter's extension where it had none known (FileNameWithExtension); when
// that made a name of an existing file, the user is asked before it is
// taken, and a No returns to the dialog. None when cancelled.
std::optional<QString> ChoosePlotFile(QWidget* parent);

} // namespace plotnik
