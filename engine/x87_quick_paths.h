// The x87 backend's quickest paths to the model's values (x87_quick_paths.cpp):
// evaluations in the hardware's extended arithmetic, whose + - * / are
// exact IEEE operations on every processor, carried to some 80 bits by
// exact sums and products (two extended values for one), with a bounded
// error. Each answers only when every value within that error rounds alike,
// so its answer is the model's value; false leaves it to the fixed-point
// quick paths and MPFR.
#pragma once

#include "engine/extended.h"

namespace plotnik::extended_detail {

// 2^f - 1 for 2^-64 <= |f| < 1, correctly rounded to 64 bits.
bool X87F2xm1(Extended f, Extended& result);
// The library's log x (ln2 to 64 bits times log2 x, rounded once), x normal
// and positive.
bool X87Log(Extended x, Extended& result);
// The correctly rounded 64-bit arc tangent, arc sine or arc cosine rounded
// to double.
bool X87AtanToDouble(Extended v, double& result);
bool X87ArcSineToDouble(Extended v, bool cosine, double& result);

} // namespace plotnik::extended_detail
