// The engine's two constants, each written once.
#pragma once

#include "engine/extended.h"

namespace plotnik {

inline constexpr Extended kPi = 3.14159265358979323846264338327950288L;
inline constexpr Extended kE = 2.71828182845904523536028747135266250L;

// "pi" and "le" in a text, and the base of "ln": the doubles nearest them.
inline constexpr double kPiDouble = static_cast<double>(kPi);
inline constexpr double kEDouble = static_cast<double>(kE);
static_assert(kPiDouble == 3.141592653589793 && kEDouble == 2.718281828459045);

} // namespace plotnik
