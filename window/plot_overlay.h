// What is painted over the plot's picture, never into it: the rings of the
// points found and the cross of the traced point. A value the plot view
// holds; it paints onto any painter with the bounds and the plot size it is
// given, so it needs no widget. Each layer is a member and one painting
// step, in the order paint() lays them.
#pragma once

#include <QColor>
#include <QSize>

#include <optional>
#include <utility>
#include <vector>

#include "plot_mapping.h"

class QPainter;

namespace plotnik {

// A point found on a curve, marked by a small ring in the curve's colour.
struct PlotMark {
    double x;
    double y;
    QRgb colour;
    bool filled = false; // a proven answer; a ring otherwise
};

// A stretch of x left undecided by a proof, marked on the x axis.
struct AxisStretch {
    double lo, hi;
};

class PlotOverlay {
  public:
    // --- Rings of the points found ---

    // Each ring sits where the curve places its point: the centre of x's
    // column and the row the curve gives y.
    // The stretches go on the x axis (on the plot's middle row when the axis
    // is not in view), each at least a few pixels wide.
    void setMarks(std::vector<PlotMark> marks, std::vector<AxisStretch> stretches = {}) {
        marks_ = std::move(marks);
        stretches_ = std::move(stretches);
    }
    // True when there were rings or stretches to remove.
    bool clearMarks();
    const std::vector<AxisStretch>& stretches() const { return stretches_; }
    const std::vector<PlotMark>& marks() const { return marks_; }

    // --- The point told for the traced column ---

    // The function's value at the traced column (NaN when there is none),
    // told for these bounds and this plot size: other bounds or another
    // size hide the cross until the next point.
    void tellPoint(double value, const Bounds& bounds, QSize size);
    // Unknown until told again: no cross.
    void forgetPoint() { point_.reset(); }
    bool pointKnown() const { return point_.has_value(); }
    // The value told; NaN when none is known.
    double pointValue() const;

    // --- Painting ---

    // Paints the layers over a plot of size (logical pixels) showing
    // bounds: the rings, then, with a column, the cross at that column.
    void paint(QPainter& p, const Bounds& bounds, QSize size, std::optional<int> crossColumn) const;

  private:
    void paintStretches(QPainter& p, const Bounds& b, QSize size) const;
    struct ToldPoint {
        double value;
        Bounds bounds;
        QSize size;
    };

    void paintMarks(QPainter& p, const Bounds& bounds, QSize size) const;
    void paintCross(QPainter& p, const Bounds& bounds, QSize size, int column) const;

    std::vector<PlotMark> marks_;
    std::vector<AxisStretch> stretches_;
    std::optional<ToldPoint> point_;
};

} // namespace plotnik
