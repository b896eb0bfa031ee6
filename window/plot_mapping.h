// The plot's coordinate mapping: pixel columns to x, rows to y, values to
// rows, the axes' places. Intermediate results are extended, so that every
// pixel lands where the x87's arithmetic puts it; conversions to pixels
// truncate toward zero and keep the low 32 bits, as the x87 stores them
// (TruncLow32).
#pragma once

#include <cstdint>
#include <optional>

#include "engine/extended.h"

namespace plotnik {

struct Bounds {
    double Xmin = -10;
    double Xmax = 10;
    double Ymin = -10;
    double Ymax = 10;

    bool operator==(const Bounds&) const = default;
};

// x of pixel column c (readout and click): Xmin + c * (Xmax - Xmin) / W.
Extended XOfColumn(const Bounds& p, int W, int c);
// The column of x, unrounded, in doubles: (x - Xmin) * W / (Xmax - Xmin); a
// column's centre lies at half past it. None for equal bounds or a result
// beyond the double range.
std::optional<double> ColumnOfX(const Bounds& p, int W, double x);
// y of pixel row r (readout): ((H - 1 - r) * (Ymax - Ymin) + H * Ymin) / H.
Extended YOfRow(const Bounds& p, int H, int r);
// Row of a curve value y: trunc(H - 0.5 - (y - Ymin) * scale), scale = H / (Ymax - Ymin).
std::int32_t RowOfValue(double y, double Ymin, double scale, int H);
// The row of each curve value for bounds p in a plot H rows high, as the
// curve places it: values beyond the band half a height outside the view
// are clamped to its edges, infinities included. The band and the scale are
// rounded to double once (the overflow fault when they leave its range).
class ValueRows {
  public:
    ValueRows(const Bounds& p, int H);
    // y must not be NaN.
    std::int32_t row(double y) const;

  private:
    double ymin_, low_, high_, scale_;
    int H_;
};

// Column of the vertical axis, trunc(W * -Xmin / (Xmax - Xmin) + 0.5); none
// for equal bounds.
std::optional<std::int32_t> YAxisColumn(const Bounds& p, int W);
// Row of the horizontal axis, trunc(H - 0.5 - H * -Ymin / (Ymax - Ymin));
// none for equal bounds.
std::optional<std::int32_t> XAxisRow(const Bounds& p, int H);

} // namespace plotnik
