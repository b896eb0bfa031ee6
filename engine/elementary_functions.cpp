// The exponential, the logarithm, the hyperbolic functions and their
// inverses, and the arc functions, computed in software in both backends, so
// that their results are a function of the argument alone: the x87's
// transcendental instructions (fyl2x, fyl2xp1, f2xm1, fpatan), which the C
// library's long double functions execute on x86-64, give different last bits
// on different processor models.
//
// The model: the C library's published sequences for these functions on
// x86-64 (expl, expm1l, logl, log1pl, and the ldbl-96 sinhl, coshl, tanhl,
// asinhl, atanhl over them), step by step in the extended arithmetic, with
// each instruction's step correctly rounded to 64 bits: f2xm1 as 2^f - 1,
// fyl2x and fyl2xp1 (after fldln2) as ln2 rounded to 64 bits times log2 x
// (or log2(1 + x)), rounded once. Arc tangent, arc sine and arc cosine are
// correctly rounded to 64 bits. A quicker fixed-point way gives the same
// value where it is sure (elementary_shortcuts.cpp), MPFR otherwise.
// A NaN argument comes back quiet; an argument outside the domain gives the
// default NaN.
#include "elementary_functions.h"
#if !PLOTNIK_PORTABLE_ENGINE
#include "x87_quick_paths.h"
#endif

#include <bit>
#include <cmath>

#include "engine/faults.h"

namespace plotnik {

using namespace extended_detail;

namespace {

// ln 2 rounded to 64 bits, as fldln2 loads it.
constexpr Extended kLn2 = ExtendedFromBits(0x3ffe, 0xb17217f7d1cf79ac);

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
    return RoundedFromMpfr(y, 0);
}

Extended F2xm1(Extended f) {
    Extended r;
    if (F2xm1FromTable(f, r)) return r;
#if !PLOTNIK_PORTABLE_ENGINE
    if (X87F2xm1(f, r)) return r;
#endif
    if (F2xm1Shortcut(f, r)) return r;
    return F2xm1ByMpfr(f);
}

// round64(ln2_64 * log2 v): log2 at 256 bits, the product at 256 bits (a
// double rounding only within 2^-250 of a 64-bit midpoint, which a
// logarithm of a non-power of two does not come near), then to 64 bits.
Extended LibraryLog(Extended v) {
    if (IsNan(v)) [[unlikely]]
        return Quiet(v);
    EnsureX87Range();
    const MpfrValue x(v), ln2(kLn2);
    MPFR_DECL_INIT(log2, 256);
    mpfr_log2(log2, x.x, MPFR_RNDN);
    mpfr_mul(log2, log2, ln2.x, MPFR_RNDN);
    return RoundedFromMpfr(log2, 0);
}

} // namespace

namespace extended_detail {

Extended CorrectlyRounded(ElementaryFunction f, Extended v) {
    switch (f) {
    case ElementaryFunction::F2xm1:
        return F2xm1ByMpfr(v);
    case ElementaryFunction::Log:
        return LibraryLog(v);
    case ElementaryFunction::Log1p:
        return Log1pByMpfr(v);
    }
    return kDefaultNan;
}

} // namespace extended_detail

Extended Log(Extended v) {
    // A power of two 2^k: log2 is k exactly, so the model's value is ln2_64
    // times k rounded once, which one multiplication gives (2^x's base).
    const ExtendedBits b = BitsOf(v);
    if (b.significand == 0x8000000000000000 && b.signExponent >= 1 && b.signExponent <= 0x7ffe) {
        return kLn2 * static_cast<Extended>(b.signExponent - 16383);
    }
    Extended r;
    if (LogOfDoubleFromTable(v, r)) return r;
#if !PLOTNIK_PORTABLE_ENGINE
    if (X87Log(v, r)) return r;
#endif
    if (LogShortcut(v, r)) return r;
    return LibraryLog(v);
}
namespace extended_detail {

// The library's expl and expm1l (the 8087 method with Moshier's extra
// precision): x log2(e) = i + f, f = (c0 xi - i) + c0 xf + c1 x with c0 the
// first 16 bits of log2(e) and c1 the rest, x = xi + xf; i the integer.
namespace {
// v to the nearest integer, ties to even, for |v| <= 2^62: adding 1.5 2^63
// leaves no bits below the point. frndint's value but for a zero's sign,
// which changes nothing below, and quicker.
PLOTNIK_EXTENDED_CONSTEXPR Extended kRoundingShifter = 0x1.8p63;
Extended NearestIntegral(Extended v) {
    return (v + kRoundingShifter) - kRoundingShifter;
}

// |x| <= 2^15.
Extended ReduceForExp(Extended x, Extended& i) {
    constexpr Extended kLog2E = ExtendedFromBits(0x3fff, 0xb8aa3b295c17f0bc); // fldl2e
    constexpr Extended kC0 = ExtendedFromBits(0x3fff, 0xb8aa000000000000);
    constexpr Extended kC1 = ExtendedFromBits(0x3fed, 0xeca5705fc2eefa20);
    i = NearestIntegral(x * kLog2E);
    const Extended xi = NearestIntegral(x);
    Extended f = kC0 * xi - i;
    f = f + kC0 * (x - xi);
    return f + kC1 * x;
}
} // namespace

// fscale: r 2^k, exact while normal, rounded once otherwise.
Extended Scale(Extended r, std::int64_t k) {
#if !PLOTNIK_PORTABLE_ENGINE
    // One multiplication by 2^k as a double: exact, or rounded once; a
    // subnormal or infinite result, or |k| beyond the double's exponents,
    // goes the long way.
    if (k > -1023 && k < 1024) {
        const Extended p = r * std::bit_cast<double>(static_cast<std::uint64_t>(k + 1023) << 52);
        if (Fabs(p) >= 0x1p-16382L && IsFinite(p)) return p;
    }
#endif
    const int e = BitsOf(r).signExponent & 0x7fff;
    if (e != 0 && e != 0x7fff && k > -0x8000 && k < 0x8000) {
        const int scaled = e + static_cast<int>(k);
        if (scaled >= 1 && scaled <= 0x7ffe)
            return ExtendedFromBits(static_cast<std::uint16_t>((BitsOf(r).signExponent & 0x8000) | scaled),
                                    BitsOf(r).significand);
    }
    if (IsNan(r)) return Quiet(r);
    EnsureX87Range();
    const MpfrValue value(r);
    MpfrValue result;
    const int t = mpfr_mul_2si(result.x, value.x, static_cast<long>(k), MPFR_RNDN);
    return RoundedFromMpfr(result.x, t);
}

namespace {

// Scale with its quick case in place: an extended value passed to a
// function goes through memory, which costs more than the multiplication.
[[gnu::always_inline]] inline Extended ScaleInPlace(Extended r, std::int64_t k) {
#if !PLOTNIK_PORTABLE_ENGINE
    if (k > -1023 && k < 1024) {
        const Extended p = r * std::bit_cast<double>(static_cast<std::uint64_t>(k + 1023) << 52);
        if (Fabs(p) >= 0x1p-16382L && IsFinite(p)) return p;
    }
#endif
    return Scale(r, k);
}

// LibraryExpM1 in place in the hyperbolic functions, for the same reason.
[[gnu::always_inline]] inline Extended ExpM1InPlace(Extended x) {
    if (IsNan(x)) [[unlikely]]
        return Quiet(x);
    if (Fabs(x) < 0x1p-64) return x; // zeros too
    if (x >= 128) return Exp(x);
    if (x <= -64) return -1;
    Extended i;
    const Extended f = ReduceForExp(x, i);
    const std::int64_t k = IntegralToInt64(i);
    // -93 <= k <= 185 here: 2^k exactly as a double, as fscale makes it.
    const Extended power = std::bit_cast<double>(static_cast<std::uint64_t>(k + 1023) << 52);
    return ScaleInPlace(F2xm1(f), k) + (power - 1);
}

} // namespace

// The library's expl: 2^i (f2xm1(f) + 1), f2xm1 correctly rounded. In place
// where the argument is at hand in a register.
[[gnu::always_inline]] inline Extended ExpInPlace(Extended x) {
    if (IsNan(x)) [[unlikely]]
        return Quiet(x);
    const Extended a = Fabs(x);
    if (a >= 0x1p15) { // infinity, or saturated to +-2^15
        if (IsInf(x)) return SignBit(x) ? Extended(0) : x;
        x = SignBit(x) ? -0x1p15 : 0x1p15;
    } else if (a < 0x1p-67) {
        return 1 + x;
    }
    Extended i;
    const Extended f = ReduceForExp(x, i);
    return ScaleInPlace(F2xm1(f) + 1, IntegralToInt64(i));
}

// The library's expm1l on x86-64: the same reduction as expl, then
// 2^i (2^f - 1) + (2^i - 1); |x| < 2^-64 is x itself, x >= 128 is expl,
// x <= -64 is -1.
Extended LibraryExpM1(Extended x) {
    return ExpM1InPlace(x);
}

// The library's thresholds, which test the exponent and the top 32 bits of
// the significand, as magnitudes: |x| below the bound.
constexpr Extended kSinhExpM1Bound = ExtendedFromBits(0x4003, 0xc800000100000000); // <= 25
constexpr Extended kSinhExpBound = ExtendedFromBits(0x400c, 0xb17217f700000000);
constexpr Extended kCoshExpBound = ExtendedFromBits(0x4003, 0xb000000000000000);   // 22
constexpr Extended kCoshExpM1Bound = ExtendedFromBits(0x3ffd, 0xb17217f700000000); // ln2/2
constexpr Extended kCoshHalfExpBound = ExtendedFromBits(0x400c, 0xb170000000000000);
constexpr Extended kTanhBound = ExtendedFromBits(0x4003, 0xb800000000000000); // 23

namespace {

// The library's sinhl (ldbl-96): sign(x) (E + E/(E + 1)) / 2 with
// E = expm1l(|x|) below 25 (2E - E^2/(E + 1) below 1), expl(|x|)/2 above.
// negative is x's sign bit, which the caller may have in a quicker place than
// the x87's status word.
[[gnu::always_inline]] inline Extended SinhInPlace(Extended x, bool negative) {
    if (!IsFinite(x)) return x + x;
    const Extended h = negative ? -0.5 : 0.5;
    const Extended a = Fabs(x);
    if (a < kSinhExpM1Bound) {
        if (a < 0x1p-32) return x;
        const Extended t = ExpM1InPlace(a);
        if (a < 1) return h * (2 * t - t * t / (t + 1));
        return h * (t + t / (t + 1));
    }
    if (a < kSinhExpBound) return h * Exp(a);
    const Extended w = Exp(0.5 * a);
    const Extended t = h * w;
    return t * w;
}

// The library's coshl (ldbl-96): 1 + E^2/(2(1 + E)) below ln2/2,
// E = expm1l(|x|); (e + 1/e)/2 below 22, e = expl(|x|); e/2 above.
[[gnu::always_inline]] inline Extended CoshInPlace(Extended x) {
    if (!IsFinite(x)) return x * x;
    const Extended a = Fabs(x);
    if (a < kCoshExpBound) {
        if (a < kCoshExpM1Bound) {
            const Extended t = ExpM1InPlace(a);
            const Extended w = 1 + t;
            if (a < 0x1p-67) return w;
            return 1 + (t * t) / (w + w);
        }
        const Extended t = Exp(a);
        return 0.5 * t + 0.5 / t;
    }
    if (a < kCoshHalfExpBound) return 0.5 * Exp(a);
    const Extended w = Exp(0.5 * a);
    const Extended t = 0.5 * w;
    return t * w;
}

// The library's tanhl (ldbl-96): 1 - 2/(E + 2), E = expm1l(2|x|), from 1;
// -E/(E + 2), E = expm1l(-2|x|), below; 1 from 23 on.
[[gnu::always_inline]] inline Extended TanhInPlace(Extended x, bool negative) {
    if (!IsFinite(x)) return negative ? 1 / x - 1 : 1 / x + 1;
    Extended z;
    const Extended a = Fabs(x);
    if (a < kTanhBound) {
        if (x == 0) return x;
        if (a < 0x1p-55) return x; // x (1 + tiny) rounds to x
        if (a >= 1) {
            const Extended t = ExpM1InPlace(2 * Fabs(x));
            z = 1 - 2 / (t + 2);
        } else {
            const Extended t = ExpM1InPlace(-2 * Fabs(x));
            z = -t / (t + 2);
        }
    } else {
        z = 1;
    }
    return negative ? -z : z;
}

} // namespace

Extended LibrarySinh(Extended x) {
    return SinhInPlace(x, SignBit(x));
}
Extended LibraryCosh(Extended x) {
    return CoshInPlace(x);
}
Extended LibraryTanh(Extended x) {
    return TanhInPlace(x, SignBit(x));
}

// The library's log1pl on x86-64: fldln2 and fyl2xp1 (ln2_64 log2(1 + x),
// 1 + x exact) below 0.29, fyl2x of 1 + x rounded above: our Log.
Extended Log1pByMpfr(Extended x) {
    EnsureX87Range();
    const MpfrValue v(x), ln2x87(kLn2);
    MPFR_DECL_INIT(t, 256);
    MPFR_DECL_INIT(ln2, 256);
    mpfr_log1p(t, v.x, MPFR_RNDN);
    mpfr_const_log2(ln2, MPFR_RNDN);
    mpfr_div(t, t, ln2, MPFR_RNDN);
    mpfr_mul(t, t, ln2x87.x, MPFR_RNDN);
    return RoundedFromMpfr(t, 0);
}

Extended LibraryLog1p(Extended x) {
    if (IsNan(x)) [[unlikely]]
        return Quiet(x);
    if (Fabs(x) < Extended(0.29)) {
        Extended r;
        if (Log1pShortcut(x, r)) return r;
        return Log1pByMpfr(x);
    }
    return Log(x + 1);
}

// The library's asinhl (ldbl-96): x below 2^-34; log|x| + ln2 above 2^34;
// log(2|x| + 1/(sqrt(x^2 + 1) + |x|)) from 4; log1p(|x| + x^2/(1 +
// sqrt(1 + x^2))) below; the sign of x.
Extended LibraryAsinh(Extended x) {
    const int ix = BitsOf(x).signExponent & 0x7fff;
    if (ix < 0x3fde) return x;
    Extended w;
    const Extended a = Fabs(x);
    if (ix > 0x4020) {
        if (ix == 0x7fff) return x + x;
        w = Log(a) + kLn2;
    } else if (ix > 0x4000) {
        w = Log(2 * a + 1 / (Sqrt(a * a + 1) + a));
    } else {
        const Extended t = a * a;
        w = LibraryLog1p(a + t / (1 + Sqrt(1 + t)));
    }
    return SignBit(x) ? -w : w;
}

// The library's atanhl (ldbl-96) for |x| < 1: x below 2^-28;
// log1p(2x + 2x x/(1 - x))/2 below 1/2; log1p(2x/(1 - x))/2 above.
Extended LibraryAtanh(Extended x) {
    const int ix = BitsOf(x).signExponent & 0x7fff;
    if (IsNan(x) || !(Fabs(x) < 1)) return Unary<mpfr_atanh>(x); // +-1, beyond, NaN: the engine never asks
    if (ix < 0x3fe3) return x;
    const Extended a = Fabs(x);
    Extended t;
    if (ix < 0x3ffe) {
        t = a + a;
        t = 0.5 * LibraryLog1p(t + t * a / (1 - a));
    } else {
        t = 0.5 * LibraryLog1p((a + a) / (1 - a));
    }
    return SignBit(x) ? -t : t;
}

} // namespace extended_detail

Extended Exp(Extended x) {
    return extended_detail::ExpInPlace(x);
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
    return LibrarySinh(v);
}
Extended Cosh(Extended v) {
    return LibraryCosh(v);
}
Extended Tanh(Extended v) {
    return LibraryTanh(v);
}
Extended Asinh(Extended v) {
    return LibraryAsinh(v);
}
Extended Atanh(Extended v) {
    return LibraryAtanh(v);
}

Extended SinhOfDouble(double v) {
    return extended_detail::SinhInPlace(v, std::signbit(v));
}
Extended CoshOfDouble(double v) {
    return extended_detail::CoshInPlace(v);
}
Extended TanhOfDouble(double v) {
    return extended_detail::TanhInPlace(v, std::signbit(v));
}

Extended PowerByLogarithm(double b, double e) {
    // Log's power of two in place, from the double's bits: 2^x's base.
    const auto bits = std::bit_cast<std::uint64_t>(b);
    const int biased = static_cast<int>(bits >> 52); // b > 0 or NaN: no sign bit, or NaN's
    const Extended logB = (bits << 12) == 0 && biased >= 1 && biased <= 0x7fe
                              ? kLn2 * static_cast<Extended>(biased - 1023)
                              : Log(static_cast<Extended>(b));
    const Extended exponent = static_cast<Extended>(e) * logB;
    const Extended v = extended_detail::ExpInPlace(exponent);
    if (IsInf(v) && IsFinite(exponent)) throw EOverflow();
    return v;
}

} // namespace plotnik
