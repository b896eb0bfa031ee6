/*
 * Turns the record of what was drawn into layers of strokes and texts, and paints such layers with
 * a QPainter. GeometryOf walks the record and has a builder make each layer; PaintGeometry hands
 * them to PaintLayer in vector order, so the order of insertion decides what covers what. Strokes
 * keep whole pixel coordinates for either medium: the shift to pixel centres is made only while
 * painting strokes for Medium::Vector. Nothing is kept between calls.
 */
#include "plot_geometry.h"

#include <QPainter>
#include <QPolygonF>

#include <variant>

#include "plot_caption.h"
#include "plot_scale.h"

namespace plotnik {

QPointF PixelCentre(QPoint p) {
    return {p.x() + 0.5, p.y() + 0.5};
}

PlotLayer AxesLayer(const AxesDrawn& axes, QSize size) {
    PlotLayer layer;
    layer.kind = LayerKind::Axes;
    layer.pen.colour = axes.colour;
    layer.lines = true;
    // An axis without a place gets no stroke, so the layer may be empty. In a plot 100 high the
    // vertical stroke runs from row 0 to row 100.
    if (axes.column) layer.strokes.push_back({{{*axes.column, 0}, {*axes.column, size.height()}}});
    if (axes.row) layer.strokes.push_back({{{0, *axes.row}, {size.width(), *axes.row}}});
    return layer;
}

namespace {

PlotLayer LinesLayer(LayerKind kind, QRgb colour, const std::vector<PixelLine>& lines) {
    PlotLayer layer;
    layer.kind = kind;
    layer.pen.colour = colour;
    layer.lines = true;
    for (const PixelLine& line : lines)
        layer.strokes.push_back({{line.from, line.to}});
    return layer;
}

} // namespace

PlotLayer GridLayer(const ScaleDrawn& scale) {
    return LinesLayer(LayerKind::Grid, scale.gridColour, scale.grid);
}

PlotLayer TicksLayer(const ScaleDrawn& scale, QRgb axes) {
    return LinesLayer(LayerKind::Ticks, axes, scale.ticks);
}

PlotLayer LabelsLayer(const ScaleDrawn& scale) {
    PlotLayer layer;
    layer.kind = LayerKind::Labels;
    layer.pen.colour = scale.textColour;
    layer.texts = scale.texts;
    layer.fontPixels = scale.fontPixels;
    return layer;
}

PlotLayer CurveLayer(const CurveDrawn& curve) {
    PlotLayer layer;
    layer.kind = LayerKind::Curve;
    layer.pen.colour = curve.colour;
    for (const CurveRun& run : curve.runs) {
        // This drops empty runs too, so each stroke made here has a first and a last pixel.
        if (run.rows.size() < 2) continue;
        Stroke& stroke = layer.strokes.emplace_back();
        stroke.pixels.reserve(run.rows.size());
        // A run stores only rows, so the column is counted up beside them: column 5 with rows 7,
        // 8, 8 gives (5, 7), (6, 8), (7, 8).
        int column = run.column;
        for (const std::int32_t row : run.rows)
            stroke.pixels.emplace_back(column++, row);
    }
    return layer;
}

PlotGeometry GeometryOf(const PlotRecord& record) {
    PlotGeometry geometry;
    geometry.size = record.size;
    if (record.filled) geometry.background = record.background;
    for (const auto& drawn : record.layers) {
        if (const auto* axes = std::get_if<AxesDrawn>(&drawn)) {
            // The grid must go in before the axes, or it would be painted over them.
            if (axes->scale) geometry.layers.push_back(GridLayer(*axes->scale));
            geometry.layers.push_back(AxesLayer(*axes, record.size));
            if (axes->scale) {
                geometry.layers.push_back(TicksLayer(*axes->scale, axes->colour));
                geometry.layers.push_back(LabelsLayer(*axes->scale));
            }
        } else {
            // The variant has two alternatives, so what is not axes is a curve; with a third
            // added, std::get would throw here.
            const auto& curve = std::get<CurveDrawn>(drawn);
            PlotLayer& layer = geometry.layers.emplace_back(CurveLayer(curve));
            layer.title = CurveTitle(curve);
        }
    }
    return geometry;
}

QPen PenFor(const PlotPen& pen, Medium medium) {
    const QColor colour = QColor::fromRgb(pen.colour);
    if (medium == Medium::Raster) {
        // Width 0: the hairline, one device pixel at any ratio.
        QPen hairline(colour, 0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
        hairline.setCosmetic(true);
        return hairline;
    }
    return QPen(colour, 1.0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
}

void PaintLayer(QPainter& painter, const PlotLayer& layer, Medium medium) {
    // Pen and font stay set on the painter afterwards; a caller who needs the old ones has to save
    // them.
    painter.setPen(PenFor(layer.pen, medium));
    if (!layer.texts.empty()) painter.setFont(ScaleFont(layer.fontPixels));
    for (const ScaleText& text : layer.texts)
        painter.drawText(QPointF(text.box.left(), text.baseline), text.text);
    for (const Stroke& stroke : layer.strokes) {
        const auto n = static_cast<int>(stroke.pixels.size());
        if (medium == Medium::Raster) {
            // The aliased raster lights pixel p for the point p itself.
            if (layer.lines) {
                painter.drawLine(stroke.pixels.front(), stroke.pixels.back());
            } else {
                painter.drawPolyline(stroke.pixels.data(), n);
            }
        } else if (layer.lines) {
            // With the shift, a line from (0, 5) to (100, 5) runs from (0.5, 5.5) to (100.5, 5.5).
            painter.drawLine(PixelCentre(stroke.pixels.front()), PixelCentre(stroke.pixels.back()));
        } else {
            QPolygonF line;
            line.reserve(n);
            for (const QPoint p : stroke.pixels)
                line << PixelCentre(p);
            painter.drawPolyline(line);
        }
    }
}

void PaintGeometry(QPainter& painter, const PlotGeometry& geometry, Medium medium) {
    if (geometry.background)
        painter.fillRect(QRectF(QPointF(0, 0), QSizeF(geometry.size)), QColor::fromRgb(*geometry.background));
    for (const PlotLayer& layer : geometry.layers)
        PaintLayer(painter, layer, medium);
}

} // namespace plotnik
