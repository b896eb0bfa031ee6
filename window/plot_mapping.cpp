/*
 * Maps pixels to plane values and back. Rows count downwards while y grows upwards, so the row
 * formulas subtract from the height. ValueRows fixes its band and scale once, then clamps each
 * value and passes it to RowOfValue.
 */
#include "plot_mapping.h"

#include <cmath>

#include "engine/extended.h"
#include "engine/x87_integers.h"

namespace plotnik {

Extended XOfColumn(const Bounds& p, int W, int c) {
    return p.Xmin + static_cast<Extended>(c) * (static_cast<Extended>(p.Xmax) - p.Xmin) / W;
}

std::optional<double> ColumnOfX(const Bounds& p, int W, double x) {
    if (p.Xmax == p.Xmin) return std::nullopt;
    const double column = (x - p.Xmin) * W / (p.Xmax - p.Xmin);
    if (!std::isfinite(column)) return std::nullopt;
    return column;
}

Extended YOfRow(const Bounds& p, int H, int r) {
    return (static_cast<Extended>(H - 1 - r) * (static_cast<Extended>(p.Ymax) - p.Ymin) +
            static_cast<Extended>(H) * p.Ymin) /
           H;
}

std::int32_t RowOfValue(double y, double Ymin, double scale, int H) {
    // For H = 200 and y from -10 to 10 the scale is 10, so y = 0 gives 199.5 - 100 = 99.5, row 99.
    return TruncLow32(H - 0.5 - (static_cast<Extended>(y) - Ymin) * scale);
}

ValueRows::ValueRows(const Bounds& p, int H) : ymin_(p.Ymin), H_(H) {
    const double r = ToDouble(static_cast<Extended>(p.Ymax) - p.Ymin);
    low_ = ToDouble(p.Ymin - static_cast<Extended>(r) / 2);
    high_ = ToDouble(p.Ymax + static_cast<Extended>(r) / 2);
    scale_ = ToDouble(static_cast<Extended>(H) / r);
}

std::int32_t ValueRows::row(double y) const {
    double yc = y;
    // Clamped rows can still lie outside the plot: in that same view the band is -20 to 20, and y
    // = 1000 gives row -100.
    if (yc > high_ || yc == kInf) yc = high_;
    if (yc < low_ || y == -kInf) yc = low_;
    return RowOfValue(yc, ymin_, scale_, H_);
}

std::optional<std::int32_t> YAxisColumn(const Bounds& p, int W) {
    const Extended range = static_cast<Extended>(p.Xmax) - p.Xmin;
    if (range == 0) return std::nullopt;
    // The column may be out of view: W = 400 and x from 5 to 10 give -399.
    return TruncLow32(static_cast<Extended>(W) * -static_cast<Extended>(p.Xmin) / range + 0.5);
}

std::optional<std::int32_t> XAxisRow(const Bounds& p, int H) {
    const Extended range = static_cast<Extended>(p.Ymax) - p.Ymin;
    if (range == 0) return std::nullopt;
    return TruncLow32(H - 0.5 - static_cast<Extended>(H) * -static_cast<Extended>(p.Ymin) / range);
}

} // namespace plotnik
