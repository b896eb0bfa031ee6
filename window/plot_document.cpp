#include "plot_document.h"

#include <QBuffer>
#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>
#include <vector>

#include "plot_geometry.h"

namespace plotnik {
namespace {

QFont CaptionFont() {
    QFont font;
    font.setFamilies(
        {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans"), QStringLiteral("Arial")});
    font.setPointSizeF(10);
    return font;
}

} // namespace

void PaintPlotPage(QPainter& painter, const QRectF& page, const PlotRecord& record, const Bounds& bounds,
                   const QDateTime& when) {
    const PlotGeometry geometry = GeometryOf(record);
    const QStringList lines = CaptionLines(record, bounds, when);
    painter.save();
    painter.setFont(CaptionFont());
    const QFontMetricsF metrics(painter.font(), painter.device());
    const double line = metrics.lineSpacing();
    const double captionHeight = line * (static_cast<double>(lines.size()) + 1);

    // The plot as large as the page leaves room for, its aspect kept.
    const QSizeF size = geometry.size.isEmpty() ? QSizeF(1, 1) : QSizeF(geometry.size);
    const QSizeF room(page.width(), std::max(page.height() - captionHeight, 1.0));
    const double scale = std::min(room.width() / size.width(), room.height() / size.height());
    const QRectF plot(page.left() + (page.width() - size.width() * scale) / 2, page.top(),
                      size.width() * scale, size.height() * scale);

    painter.save();
    painter.setClipRect(plot);
    painter.translate(plot.topLeft());
    painter.scale(scale, scale);
    PaintGeometry(painter, geometry, Medium::Vector);
    painter.restore();
    painter.setPen(QPen(Qt::gray, 0));
    painter.drawRect(plot);

    // The caption under the plot: each curve's line in its colour.
    std::vector<QRgb> colours;
    for (const PlotLayer& layer : geometry.layers)
        if (layer.kind == LayerKind::Curve) colours.push_back(layer.pen.colour);
    double y = plot.bottom() + line;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const auto k = static_cast<std::size_t>(i);
        painter.setPen(k < colours.size() ? QColor::fromRgb(colours[k]) : QColor(Qt::black));
        painter.drawText(QPointF(plot.left(), y + metrics.ascent()), lines[i]);
        y += line;
    }
    painter.restore();
}

bool PrintPlotOn(QPagedPaintDevice& device, const PlotRecord& record, const Bounds& bounds,
                 const QDateTime& when) {
    QPainter painter;
    if (!painter.begin(&device)) return false;
    const QRectF page = device.pageLayout().paintRectPixels(device.logicalDpiX());
    // The painter's origin is the corner of the printable area.
    PaintPlotPage(painter, QRectF(QPointF(0, 0), page.size()), record, bounds, when);
    return painter.end();
}

QByteArray PdfOfPlot(const PlotRecord& record, const Bounds& bounds, const QDateTime& when) {
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter pdf(&buffer);
        pdf.setTitle(QStringLiteral("Plotnik"));
        pdf.setCreator(QStringLiteral("Plotnik"));
        pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                      QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter));
        PrintPlotOn(pdf, record, bounds, when);
    }
    return data;
}

} // namespace plotnik
