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
inline double EngineNan() { return -std::numeric_limits<double>::quiet_NaN(); }

inline constexpr double kInf = std::numeric_limits<double>::infinity();

// Throws EOverflow; out of line so that ToDouble stays small.
[[noreturn]] void RaiseOverflow();

// Rounds an extended value to double; a finite value beyond the double range
// is the overflow fault. From 2^1024 - 2^970 on, rounding to nearest gives
// infinity; just below it the value rounds down to the largest double.
inline double ToDouble(Extended v) {
    constexpr double kMax = std::numeric_limits<double>::max();
    if (std::fabs(v) > kMax && std::isfinite(v)) [[unlikely]] {
        if (std::fabs(v) >= 0x1p1024L - 0x1p970L) RaiseOverflow();
        return v > 0 ? kMax : -kMax;
    }
    return static_cast<double>(v);
}

} // namespace plotnik
