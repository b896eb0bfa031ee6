/*
 * Lays a recorded plot out on a page and paints it there as vectors. PaintPlotPage turns the
 * record into geometry, lets LayOutFrame find the frame and its ticks, replaces the screen's scale
 * in the geometry with the frame's, then paints plot, scale and caption from top to bottom.
 * PrintPlotOn wraps that in a painter for a paged device, and PdfOfPlot runs PrintPlotOn on a
 * writer that fills a byte array. The font metrics and the FrameScale are shared by layout and
 * painting, so the room reserved and the room used must change together.
 */
#include "plot_document.h"

#include <QBuffer>
#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>
#include <optional>
#include <vector>

#include "plot_geometry.h"
#include "plot_scale.h"

namespace plotnik {
namespace {

QFont CaptionFont() {
    QFont font;
    font.setFamilies(
        {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans"), QStringLiteral("Arial")});
    font.setPointSizeF(10);
    return font;
}

// The page's own scale: the frame the plot is scaled into, and the ticks
// and numbers along its bottom and left edges, outside it.
struct FrameScale {
    // In page units, as are tick, gap and xTop; the ticks in xs and ys keep their positions in
    // plot pixels.
    QRectF frame;
    double scale = 1; // page units per plot pixel
    AxisTicks xs, ys;
    double tick = 0, gap = 0, xTop = 0; // the x numbers' top
};

// The frame as large as the page leaves room for beside the numbers, its
// aspect kept. The numbers' room depends on the ticks, and the ticks on
// the frame's size: a few rounds settle both.
FrameScale LayOutFrame(const QRectF& page, double captionHeight, QSizeF size, const Bounds& bounds,
                       StepFamily family, const QFontMetricsF& metrics) {
    FrameScale f;
    const double h = metrics.height();
    f.tick = 0.4 * h;
    f.gap = 0.25 * h;
    // The lowest y number can reach h / 2 below the frame, so the x numbers start a gap under
    // that. With h = 20 the tick is 8 and the gap 5, giving max(13, 15) = 15.
    const double xOffset = std::max(f.tick + f.gap, h / 2 + f.gap);
    double left = 0, right = 0, top = 0, bottom = 0;
    // Each round places the frame with the margins measured in the round before, starting from
    // none.
    for (int round = 0; round < 3; ++round) {
        // At least one unit each way keeps the scale positive when the margins and the caption use
        // up the page.
        const QSizeF room(std::max(page.width() - left - right, 1.0),
                          std::max(page.height() - captionHeight - top - bottom, 1.0));
        // The tighter direction decides. A plot of 400 by 300 in a room of 500 by 600 gets
        // min(1.25, 2) = 1.25, so a frame of 500 by 375.
        f.scale = std::min(room.width() / size.width(), room.height() / size.height());
        // Centred across the room but set at its top, so that spare height is left below the
        // caption.
        f.frame = QRectF(page.left() + left + (room.width() - size.width() * f.scale) / 2, page.top() + top,
                         size.width() * f.scale, size.height() * f.scale);
        const double scale = f.scale;
        // Ticks are chosen in plot pixels while the font is measured in page units, hence the
        // division: a number 50 units wide takes 40 pixels at scale 1.25.
        f.xs = XTicks(
            bounds, static_cast<int>(size.width()), family,
            [&](const std::string& t) { return metrics.horizontalAdvance(QString::fromUtf8(t)) / scale; },
            h / scale);
        f.ys = YTicks(
            bounds, static_cast<int>(size.height()), [&](const std::string&) { return h / scale; },
            f.gap / scale);
        double xWidest = 0, yWidest = 0;
        for (const PlacedTick& t : f.xs.ticks)
            xWidest = std::max(xWidest, metrics.horizontalAdvance(t.label));
        for (const PlacedTick& t : f.ys.ticks)
            yWidest = std::max(yWidest, metrics.horizontalAdvance(t.label));
        // The left margin holds a tick, a gap and the widest y number, or half an x number centred
        // on the frame's corner if that is wider.
        left = std::max(f.tick + f.gap + yWidest, xWidest / 2);
        right = xWidest / 2;
        // Half a y number may stand above the frame's top edge; a base adds its own line and a
        // gap, the same sum PaintFrameScale uses to place it.
        top = h / 2 + (f.ys.base.isEmpty() ? 0 : h + f.gap);
        bottom = xOffset + h + (f.xs.base.isEmpty() ? 0 : h);
    }
    f.xTop = f.frame.bottom() + xOffset;
    return f;
}

// The pixel's centre on the page.
double OnPage(double origin, int pixel, double scale) {
    // The half pixel is added before scaling: pixel 0 at scale 1.25 lies 0.625 units from the
    // origin.
    return origin + (pixel + 0.5) * scale;
}

// The screen's ticks and numbers give way to the frame's; a grid drawn
// with them stands at the frame's ticks.
void FitGeometryToFrame(PlotGeometry& geometry, const FrameScale& f, const Bounds& bounds) {
    const int W = geometry.size.width(), H = geometry.size.height();
    // Grid lines that would fall on an axis are left out. An empty optional differs from any
    // pixel, so without an axis no line is dropped.
    const std::optional<int> column = YAxisColumn(bounds, W), row = XAxisRow(bounds, H);
    std::vector<Stroke> grid;
    for (const PlacedTick& t : f.xs.ticks)
        if (t.pixel != column) grid.push_back({{{t.pixel, 0}, {t.pixel, H}}});
    for (const PlacedTick& t : f.ys.ticks)
        if (t.pixel != row) grid.push_back({{{0, t.pixel}, {W, t.pixel}}});
    std::erase_if(geometry.layers, [](const PlotLayer& layer) {
        return layer.kind == LayerKind::Ticks || layer.kind == LayerKind::Labels;
    });
    // Only grid layers already present get the new lines; a plot drawn without a grid stays
    // without one.
    for (PlotLayer& layer : geometry.layers)
        if (layer.kind == LayerKind::Grid) layer.strokes = grid;
}

void PaintFrameScale(QPainter& painter, const FrameScale& f, const QFontMetricsF& metrics) {
    const QRectF& frame = f.frame;
    const double h = metrics.height();
    // Width 0 makes a cosmetic pen, one device pixel wide whatever the resolution.
    painter.setPen(QPen(Qt::gray, 0));
    for (const PlacedTick& t : f.xs.ticks) {
        const double x = OnPage(frame.left(), t.pixel, f.scale);
        painter.drawLine(QPointF(x, frame.bottom()), QPointF(x, frame.bottom() + f.tick));
    }
    for (const PlacedTick& t : f.ys.ticks) {
        const double y = OnPage(frame.top(), t.pixel, f.scale);
        painter.drawLine(QPointF(frame.left() - f.tick, y), QPointF(frame.left(), y));
    }
    painter.setPen(Qt::black);
    for (const PlacedTick& t : f.xs.ticks) {
        const double x = OnPage(frame.left(), t.pixel, f.scale);
        // drawText takes the baseline, so the ascent is added to the top of the text, here and for
        // the other texts.
        painter.drawText(QPointF(x - metrics.horizontalAdvance(t.label) / 2, f.xTop + metrics.ascent()),
                         t.label);
    }
    for (const PlacedTick& t : f.ys.ticks) {
        const double y = OnPage(frame.top(), t.pixel, f.scale);
        // Numbers end at the same distance from the frame, aligned right, and are centred on their
        // tick in height.
        painter.drawText(QPointF(frame.left() - f.tick - f.gap - metrics.horizontalAdvance(t.label),
                                 y - h / 2 + metrics.ascent()),
                         t.label);
    }
    // The numbers offset labels count from: x's under them at the right,
    // y's over the frame at the left.
    if (!f.xs.base.isEmpty()) {
        const QString base = QStringLiteral("x: ") + f.xs.base;
        painter.drawText(
            QPointF(frame.right() - metrics.horizontalAdvance(base), f.xTop + h + metrics.ascent()), base);
    }
    if (!f.ys.base.isEmpty())
        painter.drawText(QPointF(frame.left(), frame.top() - h / 2 - f.gap - h + metrics.ascent()),
                         QStringLiteral("y: ") + f.ys.base);
}

} // namespace

void PaintPlotPage(QPainter& painter, const QRectF& page, const PlotRecord& record, const Bounds& bounds,
                   const QDateTime& when, const std::optional<PlotTangent>& tangent) {
    PlotGeometry geometry = GeometryOf(record);
    const QStringList lines = CaptionLines(record, bounds, when);
    painter.save();
    painter.setFont(CaptionFont());
    // Measured for the painter's own device, so that text widths come out in the units of page.
    const QFontMetricsF metrics(painter.font(), painter.device());
    const double line = metrics.lineSpacing();
    // One line more than the caption has: the blank one between the numbers and the caption.
    const double captionHeight = line * (static_cast<double>(lines.size()) + 1);

    // The x steps of the scale the plot shows, else those its curves ask for.
    StepFamily family = XFamilyOf(record, bounds);
    // When several axes layers carry a scale, the last one decides.
    for (const auto& drawn : record.layers)
        if (const auto* axes = std::get_if<AxesDrawn>(&drawn); axes && axes->scale)
            family = axes->scale->xFamily;
    // LayOutFrame divides by the width and the height, so an empty plot is laid out as 1 by 1.
    const QSizeF size = geometry.size.isEmpty() ? QSizeF(1, 1) : QSizeF(geometry.size);
    const FrameScale f = LayOutFrame(page, captionHeight, size, bounds, family, metrics);
    FitGeometryToFrame(geometry, f, bounds);
    const QRectF& plot = f.frame;

    // The inner save confines the clip and the transform to the plot. The outline, the ticks and
    // the numbers are painted after the restore, in page units, as they lie on the frame's edge or
    // outside it.
    painter.save();
    painter.setClipRect(plot);
    painter.translate(plot.topLeft());
    painter.scale(f.scale, f.scale);
    PaintGeometry(painter, geometry, Medium::Vector);
    if (tangent) PaintTangent(painter, *tangent, bounds, geometry.size, true);
    painter.restore();
    painter.setPen(QPen(Qt::gray, 0));
    painter.drawRect(plot);
    PaintFrameScale(painter, f, metrics);

    // The caption under the plot and its numbers: each curve's line in its
    // colour.
    std::vector<QRgb> colours;
    // Colours pair with caption lines by index, which holds as long as the geometry has one curve
    // layer per recorded curve, in the same order.
    for (const PlotLayer& layer : geometry.layers)
        if (layer.kind == LayerKind::Curve) colours.push_back(layer.pen.colour);
    // Starts below the x numbers, and below their base when there is one, after the blank line
    // counted in captionHeight.
    double y = f.xTop + metrics.height() * (f.xs.base.isEmpty() ? 1 : 2) + line;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const auto k = static_cast<std::size_t>(i);
        // Lines past the last curve, the bounds and the date, are black.
        painter.setPen(k < colours.size() ? QColor::fromRgb(colours[k]) : QColor(Qt::black));
        painter.drawText(QPointF(plot.left(), y + metrics.ascent()), lines[i]);
        y += line;
    }
    painter.restore();
}

bool PrintPlotOn(QPagedPaintDevice& device, const PlotRecord& record, const Bounds& bounds,
                 const QDateTime& when, const std::optional<PlotTangent>& tangent) {
    QPainter painter;
    if (!painter.begin(&device)) return false;
    // The printable area in device pixels, with one resolution taken for both directions.
    const QRectF page = device.pageLayout().paintRectPixels(device.logicalDpiX());
    // The painter's origin is the corner of the printable area.
    PaintPlotPage(painter, QRectF(QPointF(0, 0), page.size()), record, bounds, when, tangent);
    return painter.end();
}

QByteArray PdfOfPlot(const PlotRecord& record, const Bounds& bounds, const QDateTime& when,
                     const std::optional<PlotTangent>& tangent) {
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    {
        // The writer only borrows the buffer; the inner scope destroys it before the buffer and
        // before data is returned.
        QPdfWriter pdf(&buffer);
        pdf.setTitle(QStringLiteral("Plotnik"));
        pdf.setCreator(QStringLiteral("Plotnik"));
        pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                      QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter));
        PrintPlotOn(pdf, record, bounds, when, tangent);
    }
    return data;
}

} // namespace plotnik
