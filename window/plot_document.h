// The plot as a page of a document, for printing and PDF: the plot's
// geometry (plot_geometry.h) painted as vectors, scaled to fit the page with
// its aspect kept, in a frame that always carries a scale (ticks at round
// values chosen for the page's font, numbers as text outside the frame, a
// base for offset numbers; a grid drawn with the plot's scale moves to the
// frame's ticks), and under it the caption (CaptionLines) a reader can take
// on its own: each curve's function text in its colour with its angle unit,
// the bounds, and the date.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QRectF>
#include <QString>

#include <optional>

#include "plot_caption.h"
#include "plot_mapping.h"
#include "plot_overlay.h"
#include "plot_record.h"

class QPainter;
class QPagedPaintDevice;

namespace plotnik {

// Paints the page into painter's device over page (device units); a
// tangent shown over the plot goes over its curves.
void PaintPlotPage(QPainter& painter, const QRectF& page, const PlotRecord& record, const Bounds& bounds,
                   const QDateTime& when, const std::optional<PlotTangent>& tangent = std::nullopt);

// The page on a printer or a PDF writer, within its margins. False when the
// device could not be painted on.
bool PrintPlotOn(QPagedPaintDevice& device, const PlotRecord& record, const Bounds& bounds,
                 const QDateTime& when, const std::optional<PlotTangent>& tangent = std::nullopt);

// A one-page PDF document (A4, portrait) of the plot.
QByteArray PdfOfPlot(const PlotRecord& record, const Bounds& bounds, const QDateTime& when,
                     const std::optional<PlotTangent>& tangent = std::nullopt);

} // namespace plotnik
