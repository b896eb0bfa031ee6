// 128-bit fixed-point arithmetic for the elementary functions' quick paths:
// a value v stands for v * 2^-127 (below 2), products are rounded down, and
// an interval [v - error, v + error] decides a rounding when both its ends
// round alike (every rounding used is monotonic).
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>

#include "engine/extended.h"

namespace plotnik::fixed_point {

using U128 = unsigned __int128;
using I128 = __int128;

inline constexpr U128 kOne = static_cast<U128>(1) << 127; // 1 at the series' scale 2^-127

// pi/2 rounded down at 2^-100, and its next 64 bits at 2^-164.
inline constexpr U128 kHalfPiHigh = (static_cast<U128>(0x1921fb5444) << 64) | 0x2d18469898cc5170;
inline constexpr std::uint64_t kHalfPiLow = 0x1b839a252049c111;

// The high half of a * b at scale 2^-127, rounded down (a, b < 2).
inline U128 MultiplyHigh(U128 a, U128 b) {
    const std::uint64_t a1 = static_cast<std::uint64_t>(a >> 64), a0 = static_cast<std::uint64_t>(a);
    const std::uint64_t b1 = static_cast<std::uint64_t>(b >> 64), b0 = static_cast<std::uint64_t>(b);
    const U128 low = static_cast<U128>(a0) * b0;
    const U128 middle1 = static_cast<U128>(a1) * b0;
    const U128 middle2 = static_cast<U128>(a0) * b1;
    const U128 high = static_cast<U128>(a1) * b1;
    // (high << 128) + (middle << 64) + low, shifted right by 127.
    const U128 middle =
        (low >> 64) + static_cast<std::uint64_t>(middle1) + static_cast<std::uint64_t>(middle2);
    const U128 top = high + (middle1 >> 64) + (middle2 >> 64) + (middle >> 64); // bits 128 and up
    const std::uint64_t bit127 = static_cast<std::uint64_t>(middle >> 63) & 1;  // bit 127 of the product
    return (top << 1) | bit127;
}

// v * 2^-127 (v > 0) rounded to 64 bits toward zero, or away from it.
inline Extended FixedToExtended(U128 v, bool up) {
    int shift = std::countl_zero(static_cast<std::uint64_t>(v >> 64));
    if (shift == 64) shift += std::countl_zero(static_cast<std::uint64_t>(v));
    const U128 normal = v << shift;
    std::uint64_t significand = static_cast<std::uint64_t>(normal >> 64);
    int exponent = 16383 - shift; // the leading bit is 2^-shift
    if (up && static_cast<std::uint64_t>(normal) != 0 && ++significand == 0) {
        significand = std::uint64_t{1} << 63;
        ++exponent;
    }
    return ExtendedFromBits(static_cast<std::uint16_t>(exponent), significand);
}

// The double that v * 2^-127 rounds to (first to 64 bits, then to double)
// whatever its error up to error units, if that is sure.
inline bool Decided(U128 v, U128 error, double& result) {
    if (v <= error || v >= ~static_cast<U128>(0) - error) return false;
    const Extended low = FixedToExtended(v - error, false), high = FixedToExtended(v + error, true);
    const double a = static_cast<double>(low), b = static_cast<double>(high);
    if (a != b) return false;
    result = a;
    return true;
}

// pi/2 at scale 2^-127, rounded down.
inline constexpr U128 kHalfPi = (kHalfPiHigh << 27) | (kHalfPiLow >> 37);

// v * 2^127 (|v| < 2^-37) to the nearest unit below or above: its top at
// 2^-100, then what is left of it, both exact in double.
inline I128 FixedFromDouble(double v) {
    const double top = std::trunc(v * 0x1p100);
    const double bottom = std::trunc((v * 0x1p100 - top) * 0x1p27);
    return static_cast<I128>(static_cast<std::int64_t>(top)) * (static_cast<I128>(1) << 27) +
           static_cast<I128>(static_cast<std::int64_t>(bottom));
}

// n / d for n <= d, d at least 1/2: a double quotient, then its residual
// n - q d in fixed point divided in double. Within (q >> 100) + 8 units,
// added to error: the double quotient's relative 2^-51 leaves a residual
// below 2^-51 q whose own quotient is within a relative 2^-51; the product
// and the conversions a unit each.
inline U128 DivideFixed(U128 n, U128 d, U128& error) {
    const double dd = static_cast<double>(d);
    const double q0 = static_cast<double>(n) / dd; // at most 1
    const U128 first = static_cast<U128>(q0 * 0x1p127);
    const I128 residual = static_cast<I128>(n - MultiplyHigh(first, d));
    const U128 q = first + static_cast<U128>(static_cast<I128>(static_cast<double>(residual) / dd * 0x1p127));
    error += (q >> 100) + 8;
    return q;
}

// sqrt t for 2^-64 <= t <= 1: the double root, then one Newton step on its
// residual in fixed point. Within (s >> 100) + 1/s + 8 units, added to error:
// Newton's square term and the correction's rounding below 2^-102 s, the
// residual's unit (and one of t's own) divided by 2s.
inline U128 SqrtFixed(U128 t, U128& error) {
    const double s0 = std::sqrt(static_cast<double>(t) * 0x1p-127);
    const U128 first = static_cast<U128>(s0 * 0x1p127);
    const I128 residual = static_cast<I128>(t - MultiplyHigh(first, first));
    const U128 s = first + static_cast<U128>(static_cast<I128>(static_cast<double>(residual) / (2 * s0)));
    error += (s >> 100) + static_cast<U128>(1 / s0) + 8;
    return s;
}

} // namespace plotnik::fixed_point
