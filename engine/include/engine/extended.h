// The engine computes in the x87 80-bit extended type and stores doubles.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace plotnik {

using Extended = long double;

static_assert(std::numeric_limits<Extended>::digits == 64,
              "the engine's arithmetic needs the x87 extended type (64-bit significand)");
static_assert(std::numeric_limits<double>::digits == 53);

// The quiet NaN with the sign bit set: the result of every tested domain failure.
inline double EngineNan() {
    return -std::numeric_limits<double>::quiet_NaN();
}

inline constexpr double kInf = std::numeric_limits<double>::infinity();

// Throws EOverflow; out of line so that ToDouble stays small.
[[noreturn]] void RaiseOverflow();

// Rounds an extended value to double; a finite value beyond the double range
// is the overflow fault. From 2^1024 - 2^970 on, rounding to nearest gives
// infinity (the fault); just below it the value rounds down to the largest
// double, which is the result.
inline double ToDouble(Extended v) {
    const double d = static_cast<double>(v);
    if (std::isinf(d) && std::isfinite(v)) [[unlikely]]
        RaiseOverflow();
    return d;
}

} // namespace plotnik
