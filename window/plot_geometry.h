// What the plot shows, described once for every medium: its size, its
// background, and layer by layer in the order drawn the strokes through
// pixel centres with the pen of each. The raster paints it at its pixels,
// the page paints it scaled into its frame as vectors, the SVG writer
// writes it as paths; none of them decides again where a line goes.
//
// A layer is one drawing: the axes, a curve, and with the axes their scale
// (grid lines under them, ticks and numbers over them). A line laid over
// the plot such as a tangent would be a layer of a kind of its own.
#pragma once

#include <QPen>
#include <QPoint>
#include <QPointF>
#include <QRgb>
#include <QSize>
#include <QString>

#include <optional>
#include <vector>

#include "plot_record.h"

class QPainter;

namespace plotnik {

enum class LayerKind { Grid, Axes, Ticks, Labels, Curve };

// Every line of the plot: one plot pixel wide, square ends (both end
// pixels drawn), bevelled joins.
struct PlotPen {
    QRgb colour = 0;
};

// A polyline through the centres of these plot pixels (column, row), two
// of them at least: the layers below never make a shorter one.
struct Stroke {
    std::vector<QPoint> pixels;
};

struct PlotLayer {
    LayerKind kind = LayerKind::Curve;
    PlotPen pen;
    // Each stroke a straight line between its two pixels (the axes; ticks,
    // grid lines, a tangent), drawn and written as a line; else a polyline
    // through every pixel.
    bool lines = false;
    std::vector<Stroke> strokes;
    QString title; // what the layer shows, in words; none for the axes
    // The numbers of a Labels layer, in the pen's colour, in ScaleFont of
    // fontPixels.
    std::vector<ScaleText> texts;
    int fontPixels = 0;
};

struct PlotGeometry {
    QSize size; // in plot pixels
    std::optional<QRgb> background;
    std::vector<PlotLayer> layers;
};

// The centre of plot pixel p, where a vector medium draws it.
QPointF PixelCentre(QPoint p);

// The axes across a plot of size: each from its first row or column to one
// past the last, as far as the square end reaches.
PlotLayer AxesLayer(const AxesDrawn& axes, QSize size);

// The scale drawn with the axes, as the layers it is painted in: the grid
// (under the axes), the ticks in the axes' colour and the numbers (over
// them).
PlotLayer GridLayer(const ScaleDrawn& scale);
PlotLayer TicksLayer(const ScaleDrawn& scale, QRgb axes);
PlotLayer LabelsLayer(const ScaleDrawn& scale);

// A curve's runs as strokes, one column apart. A run of one point draws
// nothing.
PlotLayer CurveLayer(const CurveDrawn& curve);

// The whole record, each curve titled (CurveTitle).
PlotGeometry GeometryOf(const PlotRecord& record);

enum class Medium {
    Raster, // a picture: every line one device pixel wide, whatever its ratio
    Vector, // a page or a drawing that scales: lines as wide as a plot pixel
};

QPen PenFor(const PlotPen& pen, Medium medium);

// The layer's strokes (or texts) with its pen, in plot pixels (the painter's transform
// places and scales them).
void PaintLayer(QPainter& painter, const PlotLayer& layer, Medium medium);

// The background over the plot's rectangle, then every layer.
void PaintGeometry(QPainter& painter, const PlotGeometry& geometry, Medium medium);

} // namespace plotnik
