// The scale the plot shows on request ("Podziałka i siatka"): ticks at
// round values on both axes, a light grid at them and each tick's number
// beside its axis, laid out once in plot pixels. The raster, the SVG and
// the record take this layout as it is; the page lays its own out along
// its frame (plot_document) from the same ticks.
#pragma once

#include <QFont>
#include <QRgb>
#include <QSize>
#include <QString>

#include <optional>
#include <vector>

#include "axis_scale.h"
#include "plot_mapping.h"
#include "plot_record.h"

namespace plotnik {

// The font of the scale's numbers, `pixels` high (the window's size when 0).
QFont ScaleFont(int pixels = 0);

// The grid a light shade of the axes' colour over the background; the
// numbers in the axes' colour, or a shade of it (darker on a light
// background, lighter on a dark one) where that colour would not read.
struct ScaleColours {
    QRgb grid;
    QRgb text;
};
ScaleColours ScaleColoursFor(QRgb axes, QRgb background);

// How far two colours stand apart to the eye: 1 (the same) to 21 (black
// and white), from their relative luminances.
double ContrastRatio(QRgb a, QRgb b);

// The x steps for a plot of these bounds: the angle unit's steps when one
// of the record's curves takes an angle (the last such curve's unit
// decides), decimal otherwise.
StepFamily XFamilyOf(const PlotRecord& record, const Bounds& bounds);

// Where a tick for a value stands: the column whose x the curve samples
// nearest to x, the row the curve puts y in. None outside the plot.
std::optional<int> TickColumn(const Bounds& p, int W, double x);
std::optional<int> TickRow(const Bounds& p, int H, double y);

// One axis' ticks at their pixels, in increasing value; none when the
// mapping cannot tell two of them apart.
struct PlacedTick {
    double value;
    QString label;
    int pixel;
};
struct AxisTicks {
    std::vector<PlacedTick> ticks;
    QString base; // the number offset labels count from; empty if none
    std::string step;
};
AxisTicks XTicks(const Bounds& p, int W, StepFamily family, const LabelExtent& extent, double gap);
AxisTicks YTicks(const Bounds& p, int H, const LabelExtent& extent, double gap);

// The scale of axes drawn over bounds p in a plot of `size` logical pixels.
// Numbers stand beside their axis and never cover either axis, along the
// plot's edge where the axis is out of sight; the origin's "0" once; a
// base in a corner; none outside the plot or over another.
ScaleDrawn LayOutScale(const Bounds& p, QSize size, StepFamily xFamily, QRgb axes, QRgb background);

// The scale in words for assistive tools: "x od -10 do 10 co 2, y od -10
// do 10 co 2", from the last axes drawn with a scale; empty when there is
// none.
QString ScaleDescription(const PlotRecord& record);

} // namespace plotnik
