// The portable backend's elementary functions: each result correctly rounded
// to 64 bits in the x87 range (MPFR). The C library's long double functions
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

Extended Log(Extended v) {
    return Unary<mpfr_log>(v);
}
Extended Exp(Extended v) {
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
    return Unary<mpfr_sinh>(v);
}
Extended Cosh(Extended v) {
    return Unary<mpfr_cosh>(v);
}
Extended Tanh(Extended v) {
    return Unary<mpfr_tanh>(v);
}
Extended Asinh(Extended v) {
    return Unary<mpfr_asinh>(v);
}
Extended Atanh(Extended v) {
    return Unary<mpfr_atanh>(v);
}

} // namespace plotnik
