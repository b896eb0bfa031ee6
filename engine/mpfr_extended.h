// Extended values as MPFR numbers of 64 bits (MPFR's custom interface, the
// significand in one limb on the stack) and the x87 exponent range every such
// computation runs in. Both backends compute the elementary functions through
// it; the portable one its arithmetic too.
#pragma once

#include <cstdint>

#include <gmp.h>
#include <mpfr.h>

// The backend's header itself, not extended.h, whose helpers stand above
// this file.
#if PLOTNIK_PORTABLE_ENGINE
#include "engine/portable_extended.h"
#else
#include "engine/x87_extended.h"
#endif

namespace plotnik::extended_detail {

static_assert(GMP_NUMB_BITS == 64 && sizeof(mp_limb_t) == 8,
              "an extended value's 64-bit significand is kept in one GMP limb");

inline constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << 63;
inline constexpr std::uint64_t kQuietBit = std::uint64_t{1} << 62;
inline constexpr int kBias = 16383;

// MPFR writes x = 0.1b...b * 2^e: the x87's least normal 2^-16382 has
// e = -16381, its least subnormal 2^-16445 e = -16444, its largest finite
// value (1 - 2^-64) * 2^16384 e = 16384.
inline constexpr mpfr_exp_t kMpfrEmin = -16444;
inline constexpr mpfr_exp_t kMpfrEmax = 16384;

// The x87's default NaN ("real indefinite"): sign set, quiet, no payload.
inline constexpr Extended kDefaultNan = ExtendedFromBits(0xffff, 0xC000000000000000);

void SetX87Range();

// MPFR's exponent range is per thread: set to the x87's once in each.
inline void EnsureX87Range() {
    if (mpfr_get_emin() != kMpfrEmin || mpfr_get_emax() != kMpfrEmax) [[unlikely]]
        SetX87Range();
}

// An Extended value (not a NaN, for the operations) as a 64-bit MPFR number,
// or a 64-bit result variable (zero).
struct MpfrValue {
    explicit MpfrValue(Extended v);
    MpfrValue();
    MpfrValue(const MpfrValue&) = delete;
    MpfrValue& operator=(const MpfrValue&) = delete;
    mp_limb_t limb;
    mpfr_t x;
};

// A 64-bit MPFR number already rounded to the x87 format; NaN gives the
// default NaN.
Extended FromMpfr(const mpfr_t x);

// x rounded to 64 bits in the x87 range, subnormals included: the result of
// an operation whose ternary value was t (a wider x is rounded here first).
Extended RoundedFromMpfr(const mpfr_t x, int t);

// The NaN as the x87 makes it quiet.
inline Extended Quiet(Extended v) {
    const ExtendedBits b = BitsOf(v);
    return ExtendedFromBits(b.signExponent, b.significand | kQuietBit);
}

// A one-operand MPFR function at 64 bits in the x87 range, rounded as the
// x87 rounds; a NaN comes back quiet.
template <int (*function)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t)> Extended Unary(Extended v) {
    if (IsNan(v)) [[unlikely]]
        return Quiet(v);
    EnsureX87Range();
    const MpfrValue x(v);
    MpfrValue r;
    const int t = function(r.x, x.x, MPFR_RNDN);
    return RoundedFromMpfr(r.x, t);
}

} // namespace plotnik::extended_detail
