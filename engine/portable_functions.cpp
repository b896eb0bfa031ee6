// The portable backend's elementary functions: each result correctly rounded
// to 64 bits in the x87 range (MPFR; for exp, log and the hyperbolic
// functions first a quicker fixed-point way that gives the same value where
// it is sure, portable_shortcuts.cpp). The C library's long double functions
// that the x87 backend calls are within a unit or two of the same values;
// docs/portable-engine.md measures what that leaves at the double level.
// A NaN argument comes back quiet; an argument outside the domain gives the
// default NaN.
//
// The logarithm is the one exception: the C library's logl on x86-64 is
// fldln2 and fyl2x (fyl2xp1 near 1), ln2 rounded to 64 bits times log2 x,
// and that product rounded once is what this backend computes (it matches
// the x87's results some ten times as often as the correctly rounded
// logarithm does: 97.8 % against 78 % of random arguments, and a^b, which
// multiplies the logarithm by b, follows).
#include "portable_mpfr.h"

namespace plotnik {

using namespace portable_detail;

namespace {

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

// round64(ln2_64 * log2 v): log2 at 256 bits, the product at 256 bits (a
// double rounding only within 2^-250 of a 64-bit midpoint, which a
// logarithm of a non-power of two does not come near), then to 64 bits.
// 2^f - 1 for |f| < 1 as f2xm1 (correctly rounded): expm1(f ln 2) with
// f ln 2 to 256 bits, so that no cancellation touches a small f.
Extended F2xm1ByMpfr(Extended f) {
    if (IsNan(f)) [[unlikely]]
        return Quiet(f);
    EnsureX87Range();
    const MpfrValue x(f);
    MPFR_DECL_INIT(y, 256);
    MPFR_DECL_INIT(ln2, 256);
    mpfr_const_log2(ln2, MPFR_RNDN);
    mpfr_mul(y, x.x, ln2, MPFR_RNDN);
    mpfr_expm1(y, y, MPFR_RNDN);
    MpfrValue r;
    int t = mpfr_set(r.x, y, MPFR_RNDN);
    t = mpfr_subnormalize(r.x, t, MPFR_RNDN);
    return FromMpfr(r.x);
}

Extended F2xm1(Extended f) {
    Extended r;
    if (F2xm1Shortcut(f, r)) return r;
    return F2xm1ByMpfr(f);
}

Extended LibraryLog(Extended v) {
    if (IsNan(v)) [[unlikely]]
        return Quiet(v);
    EnsureX87Range();
    const MpfrValue x(v), ln2(Extended::FromBits(0x3ffe, 0xb17217f7d1cf79ac));
    MPFR_DECL_INIT(log2, 256);
    mpfr_log2(log2, x.x, MPFR_RNDN);
    mpfr_mul(log2, log2, ln2.x, MPFR_RNDN);
    MpfrValue r;
    int t = mpfr_set(r.x, log2, MPFR_RNDN);
    t = mpfr_subnormalize(r.x, t, MPFR_RNDN);
    return FromMpfr(r.x);
}

} // namespace

namespace portable_detail {

Extended CorrectlyRounded(ElementaryFunction f, Extended v) {
    switch (f) {
    case ElementaryFunction::F2xm1:
        return F2xm1ByMpfr(v);
    case ElementaryFunction::Log:
        return LibraryLog(v);
    case ElementaryFunction::Sinh:
        return Unary<mpfr_sinh>(v);
    case ElementaryFunction::Cosh:
        return Unary<mpfr_cosh>(v);
    case ElementaryFunction::Tanh:
        return Unary<mpfr_tanh>(v);
    }
    return kDefaultNan;
}

} // namespace portable_detail

Extended Log(Extended v) {
    Extended r;
    if (LogShortcut(v, r)) return r;
    return LibraryLog(v);
}
// The C library's expl on x86-64 (the 8087 method with Moshier's extra
// precision): x log2(e) = i + f, f = (c0 xi - i) + c0 xf + c1 x with c0 the
// first 16 bits of log2(e) and c1 the rest, x = xi + xf, then
// 2^i (f2xm1(f) + 1). Every step is the x87's, f2xm1 correctly rounded; this
// gives the x87's bits for 99.5 % of random arguments (the correctly
// rounded exp: 88 %).
Extended Exp(Extended x) {
    if (IsNan(x)) [[unlikely]]
        return Quiet(x);
    const int e = x.signExponent() & 0x7fff;
    if (e > 0x400d) { // |x| >= 2^15: infinity, or saturated to +-2^15
        if (IsInf(x)) return SignBit(x) ? Extended(0) : x;
        x = Extended::FromBits(static_cast<std::uint16_t>((x.signExponent() & 0x8000) | 0x400e), kIntegerBit);
    } else if (e < 0x3fbc) { // |x| < 2^-67: 1 + x
        return 1 + x;
    }
    constexpr Extended kLog2E = Extended::FromBits(0x3fff, 0xb8aa3b295c17f0bc); // fldl2e
    constexpr Extended kC0 = Extended::FromBits(0x3fff, 0xb8aa000000000000);
    constexpr Extended kC1 = Extended::FromBits(0x3fed, 0xeca5705fc2eefa20);
    const Extended i = NearbyInt(x * kLog2E);
    const Extended xi = NearbyInt(x);
    Extended f = kC0 * xi - i;
    f = f + kC0 * (x - xi);
    f = f + kC1 * x;
    const Extended r = F2xm1(f) + 1;
    // fscale: r 2^i, exact while normal.
    const std::int64_t k = TruncateToInt64(i);
    const int scaled = (r.signExponent() & 0x7fff) + static_cast<int>(k);
    if (scaled >= 1 && scaled <= 0x7ffe && (r.signExponent() & 0x7fff) != 0)
        return Extended::FromBits(static_cast<std::uint16_t>((r.signExponent() & 0x8000) | scaled),
                                  r.significand());
    EnsureX87Range();
    const MpfrValue value(r);
    MpfrValue result;
    int t = mpfr_mul_2si(result.x, value.x, static_cast<long>(k), MPFR_RNDN);
    t = mpfr_subnormalize(result.x, t, MPFR_RNDN);
    return FromMpfr(result.x);
}
Extended Sin(Extended v) {
    return Unary<mpfr_sin>(v);
}
Extended Cos(Extended v) {
    return Unary<mpfr_cos>(v);
}
Extended Tan(Extended v) {
    return Unary<mpfr_tan>(v);
}
Extended Asin(Extended v) {
    return Unary<mpfr_asin>(v);
}
Extended Acos(Extended v) {
    return Unary<mpfr_acos>(v);
}
Extended Atan(Extended v) {
    return Unary<mpfr_atan>(v);
}
Extended Sinh(Extended v) {
    Extended r;
    if (HyperbolicShortcut(v, 0, r)) return r;
    return Unary<mpfr_sinh>(v);
}
Extended Cosh(Extended v) {
    Extended r;
    if (HyperbolicShortcut(v, 1, r)) return r;
    return Unary<mpfr_cosh>(v);
}
Extended Tanh(Extended v) {
    Extended r;
    if (HyperbolicShortcut(v, 2, r)) return r;
    return Unary<mpfr_tanh>(v);
}
Extended Asinh(Extended v) {
    return Unary<mpfr_asinh>(v);
}
Extended Atanh(Extended v) {
    return Unary<mpfr_atanh>(v);
}

} // namespace plotnik
