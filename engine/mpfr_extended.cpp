#include "mpfr_extended.h"

#include <bit>

namespace plotnik::extended_detail {

void SetX87Range() {
    mpfr_set_emin(kMpfrEmin);
    mpfr_set_emax(kMpfrEmax);
}

MpfrValue::MpfrValue(Extended v) {
    const ExtendedBits b = BitsOf(v);
    const int sign = (b.signExponent & 0x8000) != 0 ? -1 : 1;
    const int e = b.signExponent & 0x7fff;
    std::uint64_t s = b.significand;
    if (e == 0x7fff) {
        limb = kIntegerBit;
        mpfr_custom_init_set(x, ((s << 1) == 0 ? MPFR_INF_KIND : MPFR_NAN_KIND) * sign, 0, 64, &limb);
        return;
    }
    if (s == 0) {
        limb = kIntegerBit;
        mpfr_custom_init_set(x, MPFR_ZERO_KIND * sign, 0, 64, &limb);
        return;
    }
    mpfr_exp_t exponent = e - (kBias - 1);
    if (e == 0) { // subnormal: normalised for MPFR
        const int shift = std::countl_zero(s);
        s <<= shift;
        exponent = -(kBias - 2) - shift;
    }
    limb = static_cast<mp_limb_t>(s);
    mpfr_custom_init_set(x, MPFR_REGULAR_KIND * sign, exponent, 64, &limb);
}

MpfrValue::MpfrValue() {
    limb = kIntegerBit;
    mpfr_custom_init_set(x, MPFR_ZERO_KIND, 0, 64, &limb);
}

Extended FromMpfr(const mpfr_t x) {
    if (mpfr_nan_p(x)) return kDefaultNan;
    const std::uint16_t sign = mpfr_signbit(x) ? 0x8000 : 0;
    if (mpfr_inf_p(x)) return ExtendedFromBits(sign | 0x7fff, kIntegerBit);
    if (mpfr_zero_p(x)) return ExtendedFromBits(sign, 0);
    // A regular number: 64 bits or fewer, the exponent within the range.
    const mpfr_exp_t exponent = mpfr_get_exp(x);
    const mpfr_prec_t precision = mpfr_get_prec(x);
    const mp_limb_t* limbs = static_cast<const mp_limb_t*>(mpfr_custom_get_significand(x));
    // The top limb holds the 64 leading bits (every precision here is a
    // multiple of 64 or below it, and the value is already rounded to 64 bits).
    const std::uint64_t s = limbs[(precision - 1) / 64];
    if (exponent >= -(kBias - 2))
        return ExtendedFromBits(static_cast<std::uint16_t>(sign | (exponent + kBias - 1)), s);
    const int shift = static_cast<int>(-(kBias - 2) - exponent);
    return ExtendedFromBits(sign, s >> shift);
}

Extended RoundedFromMpfr(const mpfr_t x, int t) {
    MpfrValue r;
    const int narrowed = mpfr_set(r.x, x, MPFR_RNDN);
    // A wider x is rounded here (its own ternary value no longer counts).
    if (mpfr_get_prec(x) > 64) t = narrowed;
    t = mpfr_subnormalize(r.x, t, MPFR_RNDN);
    return FromMpfr(r.x);
}

} // namespace plotnik::extended_detail
