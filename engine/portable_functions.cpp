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
    case ElementaryFunction::Exp:
        return Unary<mpfr_exp>(v);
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
Extended Exp(Extended v) {
    Extended r;
    if (ExpShortcut(v, r)) return r;
    return Unary<mpfr_exp>(v);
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
