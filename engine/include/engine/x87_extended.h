// The x87 backend of Extended: the processor's own 80-bit long double. Its
// arithmetic, sqrt, fmod and roundings are exact in the hardware; sine,
// cosine and tangent are the C library's (arithmetic alone on x86-64); the
// rest of the elementary functions are computed in software, the same model
// in both backends, so that no result depends on the processor model.
// Included by engine/extended.h only; see there.
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace plotnik {

using Extended = long double;

static_assert(
    std::numeric_limits<Extended>::digits == 64 && std::numeric_limits<Extended>::max_exponent == 16384,
    "the x87 backend needs the x87 extended type as long double (build with PLOTNIK_PORTABLE_ENGINE=ON)");
static_assert(sizeof(Extended) == 16);

// Constants of the extended type: compile-time ones here.
#define PLOTNIK_EXTENDED_CONSTEXPR constexpr
#define PLOTNIK_EXTENDED_CONSTEXPR_FUNCTION constexpr

// The value's two fields in the x87 layout: the 64-bit significand with its
// explicit integer bit, and the sign with the 15-bit biased exponent.
struct ExtendedBits {
    std::uint64_t significand;
    std::uint16_t signExponent;
};

namespace x87_detail {
struct Layout {
    std::uint64_t significand;
    std::uint16_t signExponent;
    std::uint16_t padding[3];
};
} // namespace x87_detail

constexpr Extended ExtendedFromBits(std::uint16_t signExponent, std::uint64_t significand) {
    return std::bit_cast<Extended>(x87_detail::Layout{significand, signExponent, {0, 0, 0}});
}

inline ExtendedBits BitsOf(Extended v) {
    ExtendedBits b;
    std::memcpy(&b.significand, &v, sizeof b.significand);
    std::memcpy(&b.signExponent, reinterpret_cast<const char*>(&v) + 8, sizeof b.signExponent);
    return b;
}

inline bool IsNan(Extended v) {
    return std::isnan(v);
}
inline bool IsInf(Extended v) {
    return std::isinf(v);
}
inline bool IsFinite(Extended v) {
    return std::isfinite(v);
}
inline bool SignBit(Extended v) {
    return std::signbit(v);
}
inline Extended Fabs(Extended v) {
    return std::fabs(v);
}
inline Extended Trunc(Extended v) {
    return std::trunc(v);
}
// frndint in the default rounding (to nearest, ties to even): nearbyintl's
// value, without its saving and restoring of the floating-point environment.
inline Extended NearbyInt(Extended v) {
    return __builtin_rintl(v);
}
// An integral v within the 64-bit range as an integer (fistp, without the
// change of rounding that truncation asks for).
inline std::int64_t IntegralToInt64(Extended v) {
    return __builtin_llrintl(v);
}
inline Extended Sqrt(Extended v) {
    return std::sqrt(v);
}
inline Extended Fmod(Extended a, Extended b) {
    return std::fmod(a, b);
}

// Computed in software (engine/elementary_functions.cpp), as the portable
// backend computes them: the C library's long double versions execute the
// x87's transcendental instructions, whose last bits differ between
// processor models.
Extended Log(Extended v);
Extended Exp(Extended v);
Extended Asin(Extended v);
Extended Acos(Extended v);
Extended Atan(Extended v);
Extended Sinh(Extended v);
Extended Cosh(Extended v);
Extended Tanh(Extended v);
Extended Asinh(Extended v);
Extended Atanh(Extended v);
// The same for a double argument, which a call passes in a register: the
// console tool's usual case, quicker, the same value.
Extended SinhOfDouble(double v);
Extended CoshOfDouble(double v);
Extended TanhOfDouble(double v);
// b^e = exp(e log b) for doubles b, e (b > 0 or NaN) as Exp(e * Log(b))
// gives it; a finite e log b whose exponential overflows is the fault.
Extended PowerByLogarithm(double b, double e);

// The C library's sine, cosine and tangent are arithmetic alone on x86-64.
inline Extended Sin(Extended v) {
    return std::sin(v);
}
inline Extended Cos(Extended v) {
    return std::cos(v);
}
inline Extended Tan(Extended v) {
    return std::tan(v);
}

// The function's value rounded to double (what the engine keeps of these).
inline double TanToDouble(double r) {
    return static_cast<double>(std::tan(static_cast<Extended>(r)));
}
double AtanToDouble(Extended v);
double AsinToDouble(Extended v);
double AcosToDouble(Extended v);

// |v| (finite, not zero) as "%.17e" writes it, d.ddddddddddddddddde±XX,
// correctly rounded, ties to even; returns the end of the text (buf holds 64).
char* ScientificText17(Extended magnitude, char* buf);

// A text in the C syntax ([-]digits.digits e[-]digits), correctly rounded to
// the extended type whatever the process locale; beyond the range, infinity.
Extended ParseDecimalText(const char* text);

} // namespace plotnik
