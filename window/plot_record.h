// What the plot's picture holds since it was last filled, kept beside it:
// the background and every axes and curve drawing in order, with the points
// they were drawn through. Small and exact, so that the picture can be
// written out again as vectors at the same pixel places.
#pragma once

#include <QPoint>
#include <QPointF>
#include <QRectF>
#include <QRgb>
#include <QSize>
#include <QString>

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "axis_scale.h"
#include "plot_mapping.h"

namespace plotnik {

// A straight line from one plot pixel to another, both drawn.
struct PixelLine {
    QPoint from;
    QPoint to;
};

// One number of the scale as it was written, in plot pixels.
struct ScaleText {
    enum class Role {
        X,     // a tick's number on the x axis
        Y,     // on the y axis
        XBase, // the number the x labels are offsets from, in a corner
        YBase, //                    y
    };
    Role role = Role::X;
    QString text;
    double value = 0; // the tick's value (X and Y)
    QRectF box;       // the text's box: its advance by the font's height
    // The box's edge the text is anchored to where another font lays it
    // out (SVG): Qt::AlignLeft, Qt::AlignHCenter or Qt::AlignRight.
    Qt::AlignmentFlag anchor = Qt::AlignLeft;
    double baseline = 0; // the baseline's row
};

// The scale drawn with the axes: grid lines at the ticks, the ticks across
// their axis (or at the plot's edge where the axis is out of sight) and
// their numbers; x steps of xFamily.
struct ScaleDrawn {
    StepFamily xFamily = StepFamily::Decimal;
    QRgb gridColour = 0;
    QRgb textColour = 0;
    int fontPixels = 0;
    std::vector<PixelLine> grid;
    std::vector<PixelLine> ticks;
    std::vector<ScaleText> texts;
    std::string xStep; // the steps' texts ("2", "π/2"); empty for no ticks
    std::string yStep;
};

// One drawing of the axes: the places of the lines that were drawn (an axis
// outside the picture has none), the bounds they were drawn for, and the
// scale when one was drawn with them.
struct AxesDrawn {
    QRgb colour = 0;
    std::optional<std::int32_t> column; // the vertical axis, x = 0
    std::optional<std::int32_t> row;    // the horizontal axis, y = 0
    Bounds bounds;
    std::optional<ScaleDrawn> scale;
};

// A pen-down run of a curve: one row for each column from `column` on. A
// run of one point draws nothing, as on the picture.
struct CurveRun {
    int column = 0;
    std::vector<std::int32_t> rows;
};

// What a curve shows of its function text.
enum class CurveKind {
    Function,   // f itself
    Derivative, // f′, exact at each column, broken where it does not exist
};

// One curve as it was drawn; the runs end where a fault ended the drawing.
struct CurveDrawn {
    std::string function; // the text drawn, Windows-1250
    Bounds bounds;
    int angleUnit = 0; // TrybKata at the drawing
    QRgb colour = 0;
    std::vector<CurveRun> runs;
    CurveKind kind = CurveKind::Function;
};

struct PlotRecord {
    QSize size;          // of the picture at the last fill
    QRgb background = 0; // the fill's colour
    bool filled = false;
    std::vector<std::variant<AxesDrawn, CurveDrawn>> layers;
};

} // namespace plotnik
