// The portable backend's elementary functions: each result correctly rounded
// to 64 bits in the x87 range (MPFR; for exp, log and the hyperbolic
// functions first a quicker fixed-point way that gives the same value where
// it is sure, portable_shortcuts.cpp). The C library's long double functions
// that the x87 backend calls are within a unit or two of the same values;
// docs/portable-engine.md measures what that leaves at the double level.
// A NaN argument comes back quiet; an argument outside the domain gives the
// default NaN.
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

} // namespace

namespace portable_detail {

Extended CorrectlyRounded(ElementaryFunction f, Extended v) {
    switch (f) {
    case ElementaryFunction::Exp:
        return Unary<mpfr_exp>(v);
    case ElementaryFunction::Log:
        return Unary<mpfr_log>(v);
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
    return Unary<mpfr_log>(v);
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
