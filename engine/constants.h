// The engine's two constants, each written once.
#pragma once

#include "engine/extended.h"

namespace plotnik {

// pi and e rounded to nearest in the extended type (as the x87 holds
// 3.14159265358979323846264338327950288L and 2.71828182845904523536028747135266250L).
inline constexpr Extended kPi = ExtendedFromBits(0x4000, 0xc90fdaa22168c235);
inline constexpr Extended kE = ExtendedFromBits(0x4000, 0xadf85458a2bb4a9b);

// "pi" and "le" in a text, and the base of "ln": the doubles nearest them.
inline constexpr double kPiDouble = 3.141592653589793;
inline constexpr double kEDouble = 2.718281828459045;

// log of kEDouble, the divisor of ln, as Log computes it (a test holds the
// two equal): a constant, so that nothing runs for it at start-up.
inline constexpr Extended kLogOfE = ExtendedFromBits(0x3ffe, 0xfffffffffffffc2b);

#if !PLOTNIK_PORTABLE_ENGINE
static_assert(kPi == 3.14159265358979323846264338327950288L && kE == 2.71828182845904523536028747135266250L);
static_assert(kPiDouble == static_cast<double>(kPi) && kEDouble == static_cast<double>(kE));
#endif

} // namespace plotnik
