// The plot as a page of a document, for printing and PDF: what was drawn
// since the last clear as vector paths through the same pixel centres as
// the SVG, scaled to fit the page with its aspect kept, and under it a
// caption a reader can take on its own: each curve's function text in its
// colour with its angle unit, the bounds, and the date.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QRectF>
#include <QString>

#include "plot_mapping.h"
#include "plot_record.h"

class QPainter;
class QPagedPaintDevice;

namespace plotnik {

// The angle unit's name ("stopnie", "radiany", …), or its number when it is
// none of the four.
QString UnitName(int unit);

// The caption's lines: "f(x) = text (unit)" for each curve of the record,
// then "x ∈ [Xmin; Xmax], y ∈ [Ymin; Ymax]", then the date.
QStringList CaptionLines(const PlotRecord& record, const Bounds& bounds, const QDateTime& when);

// Paints the page into painter's device over page (device units).
void PaintPlotPage(QPainter& painter, const QRectF& page, const PlotRecord& record, const Bounds& bounds,
                   const QDateTime& when);

// The page on a printer or a PDF writer, within its margins. False when the
// device could not be painted on.
bool PrintPlotOn(QPagedPaintDevice& device, const PlotRecord& record, const Bounds& bounds,
                 const QDateTime& when);

// A one-page PDF document (A4, portrait) of the plot.
QByteArray PdfOfPlot(const PlotRecord& record, const Bounds& bounds, const QDateTime& when);

} // namespace plotnik
