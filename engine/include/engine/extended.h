// The engine computes in the x87 80-bit extended type and stores doubles.
//
// Extended is the engine's own type with the x87's semantics: a 64-bit
// significand with an explicit integer bit, a 15-bit exponent (subnormals
// included), rounding to nearest even after every operation. One of two
// backends gives it, chosen when the engine is built (the CMake option
// PLOTNIK_PORTABLE_ENGINE):
//   - x87_extended.h: the processor's own long double on x86-64;
//   - portable_extended.h: a value in the x87 layout whose operations are
//     computed in software (MPFR), bit for bit as the x87 does them, on any
//     processor.
// Engine code uses only the operations both backends declare: the
// arithmetic and comparison operators, the conversions, and the functions
// IsNan, IsInf, IsFinite, SignBit, Fabs, Trunc, NearbyInt, IntegralToInt64,
// Sqrt, Fmod, Log, Exp, Sin, Cos, Tan, Asin, Acos, Atan, Sinh, Cosh, Tanh,
// Asinh, Atanh, TanToDouble, AtanToDouble, AsinToDouble, AcosToDouble (the
// value rounded to double, which is all the engine keeps of these),
// ExtendedFromBits and BitsOf, ScientificText17 and ParseDecimalText.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

#if !defined(PLOTNIK_PORTABLE_ENGINE)
#error "PLOTNIK_PORTABLE_ENGINE must be 0 or 1 (the engine's CMake target defines it for its users)"
#endif

#if PLOTNIK_PORTABLE_ENGINE
#include "engine/portable_extended.h"
#else
#include "engine/x87_extended.h"
#endif

namespace plotnik {

static_assert(std::numeric_limits<double>::digits == 53);

// 2^1024 - 2^970: from here on a value rounds to the double infinity.
inline constexpr Extended kDoubleOverflowBound = ExtendedFromBits(0x43fe, 0xfffffffffffffc00);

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
    if (std::isinf(d) && IsFinite(v)) [[unlikely]]
        RaiseOverflow();
    return d;
}

} // namespace plotnik
