// What is painted over the plot's picture, never into it: the rings of the
// points found, a tangent, and the cross of the traced point. A value the plot view
// holds; it paints onto any painter with the bounds and the plot size it is
// given, so it needs no widget. Each layer is a member and one painting
// step, in the order paint() lays them.
#pragma once

#include <QColor>
#include <QLineF>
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

// The tangent at a point of a curve: the line through (x, y) with this
// slope, dashed in the curve's colour.
struct PlotTangent {
    double x;
    double y;
    double slope;
    QRgb colour;
};

// The part of a tangent inside a plot of size (logical pixels) showing
// bounds, in the painter's coordinates: x's column centre as the rings take
// it, and the row a value has before the curve truncates it, so that the
// line runs through the curve's pixels. None when it misses the plot.
std::optional<QLineF> TangentSegment(const PlotTangent& tangent, const Bounds& bounds, QSize size);

// The tangent dashed in its colour over a plot of size showing bounds, in
// plot pixels: one device pixel wide on a picture, one plot pixel wide on
// a page or in a drawing that scales (the painter's transform places it).
void PaintTangent(QPainter& p, const PlotTangent& tangent, const Bounds& bounds, QSize size, bool vector);

class PlotOverlay {
  public:
    // --- Rings of the points found ---

    // Each ring sits where the curve places its point: the centre of x's
    // column and the row the curve gives y. A tangent found goes with them
    // and is cleared with them; the stretches go on the x axis (on the
    // plot's middle row when the axis is not in view), each at least a few
    // pixels wide.
    void setMarks(std::vector<PlotMark> marks, std::optional<PlotTangent> tangent = std::nullopt,
                  std::vector<AxisStretch> stretches = {}) {
        marks_ = std::move(marks);
        tangent_ = tangent;
        stretches_ = std::move(stretches);
    }
    // True when there were rings, a tangent or stretches to remove.
    bool clearMarks();
    const std::vector<AxisStretch>& stretches() const { return stretches_; }
    const std::vector<PlotMark>& marks() const { return marks_; }
    const std::optional<PlotTangent>& tangent() const { return tangent_; }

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
    // bounds: the tangent, the rings, then, with a column, the cross at
    // that column.
    void paint(QPainter& p, const Bounds& bounds, QSize size, std::optional<int> crossColumn) const;

  private:
    void paintStretches(QPainter& p, const Bounds& b, QSize size) const;
    struct ToldPoint {
        double value;
        Bounds bounds;
        QSize size;
    };

    void paintTangent(QPainter& p, const Bounds& bounds, QSize size) const;
    void paintMarks(QPainter& p, const Bounds& bounds, QSize size) const;
    void paintCross(QPainter& p, const Bounds& bounds, QSize size, int column) const;

    std::vector<PlotMark> marks_;
    std::optional<PlotTangent> tangent_;
    std::vector<AxisStretch> stretches_;
    std::optional<ToldPoint> point_;
};

} // namespace plotnik
