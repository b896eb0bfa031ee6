#include "plot_document.h"

#include <QBuffer>
#include <QFont>
#include <QFontMetricsF>
#include <QLocale>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QPolygonF>

#include <algorithm>

#include "engine/functions.h"
#include "engine/number_text.h"
#include "text_codec.h"

namespace plotnik {
namespace {

QString Number(double v) {
    return QString::fromLatin1(FloatToStr(v));
}

// Lines as the picture has them, one plot pixel wide, square ends.
QPen PlotPen(QRgb colour) {
    QPen pen(QColor::fromRgb(colour), 1.0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
    return pen;
}

QFont CaptionFont() {
    QFont font;
    font.setFamilies(
        {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans"), QStringLiteral("Arial")});
    font.setPointSizeF(10);
    return font;
}

// The drawings in plot pixels: each coordinate a pixel's centre.
void PaintRecord(QPainter& painter, const PlotRecord& record) {
    const QSizeF size = record.size;
    if (record.filled) painter.fillRect(QRectF(QPointF(0, 0), size), QColor::fromRgb(record.background));
    for (const auto& layer : record.layers) {
        if (const auto* axes = std::get_if<AxesDrawn>(&layer)) {
            painter.setPen(PlotPen(axes->colour));
            if (axes->column)
                painter.drawLine(QPointF(*axes->column + 0.5, 0.5),
                                 QPointF(*axes->column + 0.5, size.height() + 0.5));
            if (axes->row)
                painter.drawLine(QPointF(0.5, *axes->row + 0.5),
                                 QPointF(size.width() + 0.5, *axes->row + 0.5));
            continue;
        }
        const auto& curve = std::get<CurveDrawn>(layer);
        painter.setPen(PlotPen(curve.colour));
        for (const CurveRun& run : curve.runs) {
            // A lone point draws nothing on the picture either.
            if (run.rows.size() < 2) continue;
            QPolygonF line;
            line.reserve(static_cast<qsizetype>(run.rows.size()));
            for (std::size_t i = 0; i < run.rows.size(); ++i)
                line << QPointF(run.column + static_cast<double>(i) + 0.5, run.rows[i] + 0.5);
            painter.drawPolyline(line);
        }
    }
}

} // namespace

QString UnitName(int unit) {
    if (unit < 0 || unit >= static_cast<int>(kAngleUnits.size())) return QString::number(unit);
    const std::string_view name = kAngleUnits[static_cast<std::size_t>(unit)].name;
    return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}

QStringList CaptionLines(const PlotRecord& record, const Bounds& bounds, const QDateTime& when) {
    QStringList lines;
    for (const auto& layer : record.layers)
        if (const auto* curve = std::get_if<CurveDrawn>(&layer))
            lines << QStringLiteral("f(x) = %1 (%2)")
                         .arg(FromCp1250(curve->function), UnitName(curve->angleUnit));
    lines << QString::fromUtf8("x ∈ [%1; %2], y ∈ [%3; %4]")
                 .arg(Number(bounds.Xmin), Number(bounds.Xmax), Number(bounds.Ymin), Number(bounds.Ymax));
    lines << QStringLiteral("Plotnik, ") + QLocale(QLocale::Polish, QLocale::Poland)
                                               .toString(when, QStringLiteral("d MMMM yyyy, HH:mm"));
    return lines;
}

void PaintPlotPage(QPainter& painter, const QRectF& page, const PlotRecord& record, const Bounds& bounds,
                   const QDateTime& when) {
    const QStringList lines = CaptionLines(record, bounds, when);
    painter.save();
    painter.setFont(CaptionFont());
    const QFontMetricsF metrics(painter.font(), painter.device());
    const double line = metrics.lineSpacing();
    const double captionHeight = line * (static_cast<double>(lines.size()) + 1);

    // The plot as large as the page leaves room for, its aspect kept.
    const QSizeF size = record.size.isEmpty() ? QSizeF(1, 1) : QSizeF(record.size);
    const QSizeF room(page.width(), std::max(page.height() - captionHeight, 1.0));
    const double scale = std::min(room.width() / size.width(), room.height() / size.height());
    const QRectF plot(page.left() + (page.width() - size.width() * scale) / 2, page.top(),
                      size.width() * scale, size.height() * scale);

    painter.save();
    painter.setClipRect(plot);
    painter.translate(plot.topLeft());
    painter.scale(scale, scale);
    PaintRecord(painter, record);
    painter.restore();
    painter.setPen(QPen(Qt::gray, 0));
    painter.drawRect(plot);

    // The caption under the plot: each curve's line in its colour.
    std::vector<QRgb> colours;
    for (const auto& layer : record.layers)
        if (const auto* curve = std::get_if<CurveDrawn>(&layer)) colours.push_back(curve->colour);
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
