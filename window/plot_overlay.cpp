#include "plot_overlay.h"

#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/faults.h"

namespace plotnik {

bool PlotOverlay::clearMarks() {
    if (marks_.empty() && !tangent_ && stretches_.empty()) return false;
    marks_.clear();
    tangent_.reset();
    stretches_.clear();
    return true;
}

std::optional<QLineF> TangentSegment(const PlotTangent& t, const Bounds& b, QSize size) {
    const double W = size.width(), H = size.height();
    if (W <= 0 || H <= 0 || b.Xmax == b.Xmin || b.Ymax == b.Ymin) return std::nullopt;
    // The point and the slope in pixels: rows grow downwards.
    const double rowScale = H / (b.Ymax - b.Ymin);
    const double px = (t.x - b.Xmin) * W / (b.Xmax - b.Xmin) + 0.5;
    const double py = H - 0.5 - (t.y - b.Ymin) * rowScale;
    const double m = -t.slope * rowScale * (b.Xmax - b.Xmin) / W;
    if (!std::isfinite(px) || !std::isfinite(py) || !std::isfinite(m)) return std::nullopt;
    // The columns where the line is inside the rows 0..H, within 0..W.
    double from = 0, to = W;
    if (m != 0) {
        const double u0 = px + (0 - py) / m, u1 = px + (H - py) / m;
        from = std::max(from, std::min(u0, u1));
        to = std::min(to, std::max(u0, u1));
    } else if (py < 0 || py > H) {
        return std::nullopt;
    }
    if (!(from < to)) return std::nullopt;
    return QLineF(from, py + (from - px) * m, to, py + (to - px) * m);
}

void PlotOverlay::tellPoint(double value, const Bounds& bounds, QSize size) {
    point_ = ToldPoint{value, bounds, size};
}

double PlotOverlay::pointValue() const {
    return point_ ? point_->value : std::numeric_limits<double>::quiet_NaN();
}

void PlotOverlay::paint(QPainter& p, const Bounds& bounds, QSize size, std::optional<int> crossColumn) const {
    if (size.width() <= 0 || size.height() <= 0) return;
    paintTangent(p, bounds, size);
    paintStretches(p, bounds, size);
    paintMarks(p, bounds, size);
    if (crossColumn) paintCross(p, bounds, size, *crossColumn);
}

void PaintTangent(QPainter& p, const PlotTangent& tangent, const Bounds& b, QSize size, bool vector) {
    const std::optional<QLineF> line = TangentSegment(tangent, b, size);
    if (!line) return;
    // Dashed: beside the curve's own solid line, in its colour.
    QPen pen(QColor::fromRgb(tangent.colour), vector ? 1 : 0, Qt::DashLine);
    pen.setCosmetic(!vector);
    p.save();
    p.setPen(pen);
    p.drawLine(*line);
    p.restore();
}

void PlotOverlay::paintTangent(QPainter& p, const Bounds& b, QSize size) const {
    if (tangent_) PaintTangent(p, *tangent_, b, size, false);
}

void PlotOverlay::paintMarks(QPainter& p, const Bounds& b, QSize size) const {
    if (marks_.empty() || b.Xmax == b.Xmin || b.Ymax == b.Ymin) return;
    std::optional<ValueRows> rows;
    try {
        rows.emplace(b, size.height());
    } catch (const Exception&) {
        return; // bounds the curve cannot map either
    }
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    constexpr double radius = 4.5;
    for (const PlotMark& m : marks_) {
        const std::optional<double> column = ColumnOfX(b, size.width(), m.x);
        if (!column || !std::isfinite(m.y) || *column < -radius || *column > size.width() + radius) continue;
        const double row = rows->row(m.y) + 0.5;
        p.setPen(QPen(QColor::fromRgb(m.colour), 1.5));
        if (m.filled) {
            p.setBrush(QColor::fromRgb(m.colour));
        } else {
            p.setBrush(Qt::NoBrush);
        }
        p.drawEllipse(QPointF(*column + 0.5, row), radius, radius);
    }
    p.restore();
}

void PlotOverlay::paintStretches(QPainter& p, const Bounds& b, QSize size) const {
    if (stretches_.empty() || b.Xmax == b.Xmin) return;
    int row = size.height() / 2;
    try {
        if (b.Ymax != b.Ymin) row = XAxisRow(b, size.height()).value_or(row);
    } catch (const Exception&) {
    }
    row = std::clamp(row, 0, size.height() - 1);
    p.save();
    p.setPen(QPen(QColor(220, 0, 0), 3, Qt::SolidLine, Qt::FlatCap));
    constexpr double least = 4; // pixels: a stretch of one grid step still shows
    for (const AxisStretch& s : stretches_) {
        const std::optional<double> from = ColumnOfX(b, size.width(), s.lo);
        const std::optional<double> to = ColumnOfX(b, size.width(), s.hi);
        if (!from || !to) continue;
        double a = std::max(*from, -least), z = std::min(*to, size.width() + least);
        if (z < a) continue;
        const double middle = (a + z) / 2;
        if (z - a < least) {
            a = middle - least / 2;
            z = middle + least / 2;
        }
        p.drawLine(QPointF(a + 0.5, row + 0.5), QPointF(z + 0.5, row + 0.5));
    }
    p.restore();
}

void PlotOverlay::paintCross(QPainter& p, const Bounds& b, QSize size, int column) const {
    if (!point_ || point_->bounds != b || point_->size != size) return;
    const int W = size.width();
    const int H = size.height();
    const int c = std::clamp(column, 0, W - 1);
    // The value's row as the curve places it (one mapping for both), kept
    // inside the plot; without a value, or bounds the curve cannot map
    // (whose drawing faulted), the cross sits on the horizontal axis (or
    // mid-height).
    std::optional<int> r;
    if (!std::isnan(point_->value) && b.Ymax != b.Ymin) {
        try {
            r = ValueRows(b, H).row(point_->value);
        } catch (const Exception&) {
        }
    }
    if (!r) r = XAxisRow(b, H).value_or(H / 2);
    const int row = std::clamp(*r, 0, H - 1);
    // Inverted pixels show on any colour; the centre is left as it is, so
    // that the two strokes do not cancel there.
    constexpr int arm = 5;
    QPen pen(Qt::white, 0);
    pen.setCosmetic(true);
    p.save();
    p.setPen(pen);
    p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    p.drawLine(c - arm, row, c - 1, row);
    p.drawLine(c + 1, row, c + arm, row);
    p.drawLine(c, row - arm, c, row - 1);
    p.drawLine(c, row + 1, c, row + arm);
    p.restore();
}

} // namespace plotnik
