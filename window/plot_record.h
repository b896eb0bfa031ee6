// What the plot's picture holds since it was last filled, kept beside it:
// the background and every axes and curve drawing in order, with the points
// they were drawn through. Small and exact, so that the picture can be
// written out again as vectors at the same pixel places.
#pragma once

#include <QRgb>
#include <QSize>

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "plot_mapping.h"

namespace plotnik {

// One drawing of the axes: the places of the lines that were drawn (an axis
// outside the picture has none).
struct AxesDrawn {
    QRgb colour = 0;
    std::optional<std::int32_t> column; // the vertical axis, x = 0
    std::optional<std::int32_t> row;    // the horizontal axis, y = 0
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
