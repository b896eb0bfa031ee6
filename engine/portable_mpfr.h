// Inside the portable backend: Extended values as MPFR numbers of 64 bits
// (MPFR's custom interface, the significand in one limb on the stack), and
// the x87 exponent range that every computation runs in.
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include <gmp.h>
#include <mpfr.h>

#include "engine/extended.h"

namespace plotnik::portable_detail {

static_assert(GMP_NUMB_BITS == 64 && sizeof(mp_limb_t) == 8,
              "the portable backend keeps a 64-bit significand in one GMP limb");

// MPFR writes x = 0.1b...b * 2^e: the x87's least normal 2^-16382 has
// e = -16381, its least subnormal 2^-16445 e = -16444, its largest finite
// value (1 - 2^-64) * 2^16384 e = 16384.
inline constexpr mpfr_exp_t kMpfrEmin = -16444;
inline constexpr mpfr_exp_t kMpfrEmax = 16384;

// The x87's default NaN ("real indefinite"): sign set, quiet, no payload.
inline constexpr Extended kDefaultNan = Extended::FromBits(0xffff, 0xC000000000000000);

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

// Shortcuts (portable_shortcuts.cpp): the correctly rounded 64-bit value of
// 2^f - 1 (|f| < 1, the x87's f2xm1) or of the library's log x (see Log),
// when a fixed-point evaluation with a bounded error decides it; false
// leaves it to MPFR.
bool F2xm1Shortcut(Extended f, Extended& result);
bool LogShortcut(Extended x, Extended& result);

// MPFR's value alone, without the shortcut (for the tests that hold the
// shortcuts to it); Log is the library's log as Log computes it.
enum class ElementaryFunction { F2xm1, Log, Log1p };
Extended CorrectlyRounded(ElementaryFunction f, Extended v);

// The C library's algorithms over this arithmetic (portable_functions.cpp).
Extended Scale(Extended r, std::int64_t k);
Extended LibraryExpM1(Extended x);
Extended LibrarySinh(Extended x);
Extended LibraryCosh(Extended x);
Extended LibraryTanh(Extended x);
Extended LibraryLog1p(Extended x);
Extended Log1pByMpfr(Extended x);
Extended LibraryAsinh(Extended x);
Extended LibraryAtanh(Extended x);
bool Log1pShortcut(Extended x, Extended& result);

// The NaN as the x87 makes it quiet.
Extended Quiet(Extended v);
// The NaN result of a binary operation with at least one NaN operand.
Extended NanOf(Extended a, Extended b);

// A one-operand MPFR function at 64 bits in the x87 range, rounded as the
// x87 rounds; a NaN comes back quiet.
template <int (*function)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t)> Extended Unary(Extended v) {
    if (IsNan(v)) [[unlikely]]
        return Quiet(v);
    EnsureX87Range();
    const MpfrValue x(v);
    MpfrValue r;
    int t = function(r.x, x.x, MPFR_RNDN);
    t = mpfr_subnormalize(r.x, t, MPFR_RNDN);
    return FromMpfr(r.x);
}

} // namespace plotnik::portable_detail
