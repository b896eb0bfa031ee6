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

// Rounds an extended value to double; a finite value beyond the double range
// is the overflow fault. Defined in operators.cpp.
double ToDouble(Extended v);

} // namespace plotnik
