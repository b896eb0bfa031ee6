// The portable backend's shortcuts for functions whose value the engine
// rounds to double at once (sine, cosine, tangent, arc tangent, arc sine, arc
// cosine): the correctly rounded 64-bit value rounded to double is decided,
// for most arguments, long before MPFR has finished. In 128-bit fixed point
// (scale 2^-127): the argument reduced (by pi/2 to 2^-100, or by a table of
// arc tangents), the Taylor series of the rest, the whole error bounded.
// When the 64-bit roundings of the two ends of that interval, one rounded
// down and one up, round to the same double, every value inside it does too
// (both roundings are monotonic), so that double is the one the correctly
// rounded path gives; otherwise (once in some thousands of arguments) the
// correctly rounded path (MPFR) gives it.
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>

#include "portable_mpfr.h"

namespace plotnik {

namespace {

using U128 = unsigned __int128;
using I128 = __int128;

constexpr U128 kOne = static_cast<U128>(1) << 127; // 1 at the series' scale 2^-127

// pi/2 rounded down at 2^-100, and its next 64 bits at 2^-164.
constexpr U128 kHalfPiHigh = (static_cast<U128>(0x1921fb5444) << 64) | 0x2d18469898cc5170;
constexpr std::uint64_t kHalfPiLow = 0x1b839a252049c111;

// The high half of a * b at scale 2^-127, rounded down (a, b < 2).
U128 MultiplyHigh(U128 a, U128 b) {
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

// 1 / (k (k + 1)) at scale 2^-127, rounded down, for k = 1 .. 30.
constexpr auto kInverse = [] {
    struct Table {
        U128 v[32];
    } t{};
    for (int k = 1; k <= 30; ++k)
        t.v[k] = kOne / static_cast<U128>(k * (k + 1));
    return t;
}();

// sin t (odd = false: t times the series) or cos t for 0 <= t < 0.8 at
// scale 2^-127, 15 terms: the rest is below 2^-117, each of the 31 products
// and 15 constants loses below 2^-127, and no step grows an error (every
// factor is below 1).
U128 Series(U128 t, bool cosine) {
    const U128 z = MultiplyHigh(t, t);
    U128 inner = kOne;
    for (int j = 15; j >= 1; --j) {
        const int k = cosine ? 2 * j - 1 : 2 * j; // 1/(k(k+1)): 1/2, 1/12 ... or 1/6, 1/20 ...
        inner = kOne - MultiplyHigh(MultiplyHigh(z, kInverse.v[k]), inner);
    }
    return cosine ? inner : MultiplyHigh(t, inner);
}

// v * 2^-127 (v > 0) rounded to 64 bits toward zero, or away from it.
Extended FixedToExtended(U128 v, bool up) {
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

// v * 2^-127 (v > 0) as an MPFR number of 128 bits, exactly.
struct Wide {
    Wide() { mpfr_custom_init_set(x, MPFR_ZERO_KIND, 0, 128, limbs); }
    explicit Wide(U128 v) {
        int shift = std::countl_zero(static_cast<std::uint64_t>(v >> 64));
        if (shift == 64) shift += std::countl_zero(static_cast<std::uint64_t>(v));
        const U128 normal = v << shift;
        limbs[1] = static_cast<mp_limb_t>(normal >> 64);
        limbs[0] = static_cast<mp_limb_t>(normal);
        mpfr_custom_init_set(x, MPFR_REGULAR_KIND, 1 - shift, 128, limbs);
    }
    explicit Wide(Extended v) { // finite, not zero, positive
        const portable_detail::MpfrValue narrow(v);
        mpfr_custom_init_set(x, MPFR_ZERO_KIND, 0, 128, limbs);
        mpfr_set(x, narrow.x, MPFR_RNDN); // exact
    }
    Wide(const Wide&) = delete;
    Wide& operator=(const Wide&) = delete;
    // The value (below 2) at scale 2^-127, rounded down.
    U128 Fixed() const {
        if (!mpfr_regular_p(x)) return 0;
        const mpfr_exp_t e = mpfr_get_exp(x);
        const U128 w = (static_cast<U128>(limbs[1]) << 64) | limbs[0];
        if (e > 1) return ~static_cast<U128>(0);
        if (1 - e >= 128) return 0;
        return w >> (1 - e);
    }
    mp_limb_t limbs[2];
    mpfr_t x;
};

// The double that v * 2^-127 rounds to (first to 64 bits, then to double)
// whatever its error up to error units, if that is sure.
bool Decided(U128 v, U128 error, double& result) {
    if (v <= error || v >= ~static_cast<U128>(0) - error) return false;
    const Extended low = FixedToExtended(v - error, false), high = FixedToExtended(v + error, true);
    const double a = static_cast<double>(low), b = static_cast<double>(high);
    if (a != b) return false;
    result = a;
    return true;
}

// y = r - n pi/2 for 2^-40 <= |r| < 2^20 at scale 2^-100 within 2^-99, with
// n (the quadrant is n mod 4).
bool Reduce(double r, I128& y, std::int64_t& count) {
    const double magnitude = std::fabs(r);
    if (!(magnitude >= 0x1p-40 && magnitude < 0x1p20)) return false;
    // n: r * 2/pi to the nearest integer, give or take one (the remainder
    // then stays below 0.8 in magnitude).
    count = static_cast<std::int64_t>(std::nearbyint(r * 0.63661977236758134));
    // r at scale 2^-100, exactly: its last bit is at least 2^-92.
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(magnitude);
    const int e = static_cast<int>(bits >> 52) - 1075;
    const std::uint64_t m = (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
    I128 x = static_cast<I128>(static_cast<U128>(m) << (e + 100));
    if (r < 0) x = -x;
    const std::uint64_t absCount = static_cast<std::uint64_t>(count < 0 ? -count : count);
    const I128 product =
        static_cast<I128>(absCount * kHalfPiHigh + ((static_cast<U128>(absCount) * kHalfPiLow) >> 64));
    y = count < 0 ? x + product : x - product;
    return true;
}

// The reduction (2^-99, 2^28 units) and the series (below 2^11 units),
// with room: 2^-97.
constexpr U128 kTrigError = static_cast<U128>(1) << 30;

// pi/2 at scale 2^-127, rounded down.
constexpr U128 kHalfPi = (kHalfPiHigh << 27) | (kHalfPiLow >> 37);

// atan(k/64) for k = 0..64 at scale 2^-127, rounded down (MPFR at 192
// bits, once).
const std::array<U128, 65>& ArcTangents() {
    static const std::array<U128, 65> table = [] {
        std::array<U128, 65> t{};
        mpfr_t a, b;
        mpfr_init2(a, 192);
        mpfr_init2(b, 192);
        for (int k = 0; k <= 64; ++k) {
            mpfr_set_ui(a, static_cast<unsigned long>(k), MPFR_RNDN);
            mpfr_div_2ui(a, a, 6, MPFR_RNDN);
            mpfr_atan(a, a, MPFR_RNDZ);
            mpfr_mul_2ui(a, a, 63, MPFR_RNDN); // below 2^63
            const unsigned long high = mpfr_get_ui(a, MPFR_RNDZ);
            mpfr_sub_ui(b, a, high, MPFR_RNDN);
            mpfr_mul_2ui(b, b, 64, MPFR_RNDN);
            const unsigned long low = mpfr_get_ui(b, MPFR_RNDZ);
            t[static_cast<std::size_t>(k)] = (static_cast<U128>(high) << 64) | low;
        }
        mpfr_clear(a);
        mpfr_clear(b);
        return t;
    }();
    return table;
}

// 1/(2j + 1) at scale 2^-127, rounded down.
constexpr auto kOdd = [] {
    struct Table {
        U128 v[12];
    } t{};
    for (int j = 0; j < 12; ++j)
        t.v[j] = j == 0 ? kOne : kOne / static_cast<U128>(2 * j + 1);
    return t;
}();

// atan u for 0 <= u <= 1 (scale 2^-127): atan(k/64) + atan(w) with
// w = (u - k/64) / (1 + u k/64), |w| <= 1/128, by its series to w^21 (the
// rest below 2^-150). Within 2^6 units: the product and the quotient 2
// each, the table 1, the series 11 terms of 3.
U128 ArcTangentCore(U128 u) {
    const std::size_t k = static_cast<std::size_t>((u + (static_cast<U128>(1) << 120)) >> 121);
    const U128 c = static_cast<U128>(k) << 121;
    const bool below = u < c;
    const U128 difference = below ? c - u : u - c;
    U128 w = 0;
    if (difference != 0) {
        const U128 denominator = kOne + MultiplyHigh(u, c);
        const Wide n(difference), d(denominator);
        Wide q;
        mpfr_div(q.x, n.x, d.x, MPFR_RNDZ);
        w = q.Fixed();
    }
    const U128 z = MultiplyHigh(w, w);
    U128 p = kOdd.v[10];
    for (int j = 9; j >= 0; --j)
        p = kOdd.v[j] - MultiplyHigh(z, p);
    const U128 tail = MultiplyHigh(w, p);
    const U128 base = ArcTangents()[k];
    return below ? base - tail : base + tail;
}

constexpr U128 kArcError = static_cast<U128>(1) << 8;

// atan |v| at scale 2^-127 for 2^-40 <= |v| < 2^63, within 2^8 units.
bool ArcTangentFixed(Extended v, U128& result) {
    const Extended a = Fabs(v);
    if (!(a >= 0x1p-40 && a < 0x1p63)) return false;
    if (a <= 1) {
        // Exact at this scale: the last of its 64 bits is at least 2^-103.
        const ExtendedBits b = BitsOf(a);
        const int exponent = (b.signExponent & 0x7fff) - 16383; // -40 .. 0
        result = ArcTangentCore(static_cast<U128>(b.significand) << (64 + exponent));
        return true;
    }
    // atan a = pi/2 - atan(1/a), 1/a within a unit and a relative 2^-128.
    const Wide x(a);
    Wide inverse;
    mpfr_ui_div(inverse.x, 1, x.x, MPFR_RNDZ);
    result = kHalfPi - ArcTangentCore(inverse.Fixed());
    return true;
}

// v * 2^-scale (v > 0) rounded to nearest (ties to even) at 64 bits, when
// the result is a normal extended value.
bool FixedToNearestExtended(U128 v, int scale, Extended& out) {
    int shift = std::countl_zero(static_cast<std::uint64_t>(v >> 64));
    if (shift == 64) shift += std::countl_zero(static_cast<std::uint64_t>(v));
    const U128 normal = v << shift;
    std::uint64_t significand = static_cast<std::uint64_t>(normal >> 64);
    const std::uint64_t rest = static_cast<std::uint64_t>(normal);
    int exponent = 16383 + (127 - shift) - scale;
    constexpr std::uint64_t kHalf = std::uint64_t{1} << 63;
    if (rest > kHalf || (rest == kHalf && (significand & 1) != 0)) {
        if (++significand == 0) {
            significand = kHalf;
            ++exponent;
        }
    }
    if (exponent < 1 || exponent > 0x7ffe) return false;
    out = ExtendedFromBits(static_cast<std::uint16_t>(exponent), significand);
    return true;
}

// The correctly rounded 64-bit value of something known as v * 2^-scale
// within error units, if every value in that interval rounds the same.
bool DecidedExtended(U128 v, int scale, U128 error, bool negative, Extended& out) {
    if (v <= error || v >= ~static_cast<U128>(0) - error) return false;
    Extended low, high;
    if (!FixedToNearestExtended(v - error, scale, low) || !FixedToNearestExtended(v + error, scale, high))
        return false;
    const ExtendedBits a = BitsOf(low), b = BitsOf(high);
    if (a.significand != b.significand || a.signExponent != b.signExponent) return false;
    out = negative ? -low : low;
    return true;
}

// ln 2 at scale 2^-113 rounded down, and its next 64 bits (2^-177).
constexpr U128 kLn2High = (static_cast<U128>(0x162e42fefa39e) << 64) | 0xf35793c7673007e5;
constexpr std::uint64_t kLn2Low = 0xed5e81e6864ce531;

// 1/n at scale 2^-127, rounded down, n = 1..25.
constexpr auto kReciprocal = [] {
    struct Table {
        U128 v[26];
    } t{};
    for (int n = 1; n <= 25; ++n)
        t.v[n] = n == 1 ? kOne : kOne / static_cast<U128>(n);
    return t;
}();

// The x87's ln 2 (its 64-bit rounding, as fldln2 loads it) over the true
// one, 1 + delta: delta * 2^187, rounded down.
constexpr U128 kLn2RatioDelta = (static_cast<U128>(0x27085236bdd22df) << 64) | 0xb0aab806c18c2674;

// v (1 + delta): within 2 units more.
U128 TimesX87Ln2Ratio(U128 v) {
    return v + (MultiplyHigh(v, kLn2RatioDelta) >> 60);
}

// log m for 2^-64 < |m - 1|, m in [sqrt(1/2), sqrt(2)] (scale 2^-127):
// 2 atanh(s), s = (m - 1)/(m + 1), |s| <= 0.172, by the series to s^47 (the
// rest below 2^-125), within 2^7 units.
constexpr U128 kLogError = static_cast<U128>(1) << 7;

// 1/(2j + 1) at scale 2^-127, rounded down, j = 0..23.
constexpr auto kOddLong = [] {
    struct Table {
        U128 v[24];
    } t{};
    for (int j = 0; j < 24; ++j)
        t.v[j] = j == 0 ? kOne : kOne / static_cast<U128>(2 * j + 1);
    return t;
}();

} // namespace

namespace portable_detail {

bool F2xm1Shortcut(Extended f, Extended& result) {
    // f = F 2^ef, F in [1, 2): 2^f - 1 = expm1(y), y = f ln 2 = Y 2^ef with
    // Y = F ln 2 to a relative 2^-126, and y itself at scale 2^-127 for the
    // series, expm1(y) = y (1 + y/2 (1 + y/3 (...))) to y^25/25! (the rest
    // below 2^-122 of it), each factor near 1 and within 2^6 units.
    if (IsNan(f)) return false;
    const ExtendedBits b = BitsOf(f);
    const int ef = (b.signExponent & 0x7fff) - 16383;
    if (ef < -64 || ef > -1 || (b.significand >> 63) == 0) return false; // 2^-64 <= |f| < 1
    constexpr U128 kLn2 = (kLn2High << 14) | (kLn2Low >> 50);            // scale 2^-127
    const U128 big = MultiplyHigh(static_cast<U128>(b.significand) << 64, kLn2);
    const U128 y = big >> -ef;
    const bool negative = SignBit(f);
    U128 inner = kOne;
    for (int n = 25; n >= 2; --n) {
        const U128 step = MultiplyHigh(MultiplyHigh(y, inner), kReciprocal.v[n]);
        inner = negative ? kOne - step : kOne + step;
    }
    return DecidedExtended(MultiplyHigh(big, inner), 127 - ef, static_cast<U128>(1) << 8, negative, result);
}

// The library's log of m 2^e, m at scale 2^-127 within [sqrt(1/2), sqrt(2)]
// with its lowest bit clear.
bool LogOfFixed(U128 m, int e, Extended& result) {
    if (m == kOne) {
        if (e == 0) return false; // log 1 = 0: MPFR's zero
    }
    const bool below = m < kOne;
    const U128 difference = below ? kOne - m : m - kOne;
    U128 logM = 0;
    if (difference != 0) {
        // s = (m - 1)/(m + 1), both halved (exactly) to stay below 2.
        const Wide n(difference >> 1), d((m >> 1) + (kOne >> 1));
        Wide q;
        mpfr_div(q.x, n.x, d.x, MPFR_RNDZ);
        const U128 s = q.Fixed();
        const U128 z = MultiplyHigh(s, s);
        U128 p = kOddLong.v[23];
        for (int j = 22; j >= 0; --j)
            p = kOddLong.v[j] + MultiplyHigh(z, p);
        logM = MultiplyHigh(s, p) << 1;
    }
    // The library's log is ln2_64 * log2 x: ln x times ln2_64 / ln 2.
    if (e == 0) return DecidedExtended(TimesX87Ln2Ratio(logM), 127, kLogError + 2, below, result);
    // e ln 2 + log m at scale 2^-113 (below 2^127): within 4 units.
    const std::uint64_t absE = static_cast<std::uint64_t>(e < 0 ? -e : e);
    const I128 eLn2 = static_cast<I128>(absE * kLn2High + ((static_cast<U128>(absE) * kLn2Low) >> 64));
    const I128 tail = static_cast<I128>(logM >> 14);
    I128 total = (e < 0 ? -eLn2 : eLn2) + (below ? -tail : tail);
    const bool negative = total < 0;
    return DecidedExtended(TimesX87Ln2Ratio(static_cast<U128>(negative ? -total : total)), 113, 6, negative,
                           result);
}

bool LogShortcut(Extended x, Extended& result) {
    const ExtendedBits b = BitsOf(x);
    const int biased = b.signExponent; // the sign bit too: negative numbers are out
    if (biased < 1 || biased > 0x7ffe) return false;
    std::uint64_t significand = b.significand;
    int e = biased - 16383;
    // m = significand * 2^-63, or half of it above sqrt 2; at scale 2^-127.
    U128 m = static_cast<U128>(significand) << 64;
    if (significand > 0xb504f333f9de6484) {
        m >>= 1;
        ++e;
    }
    return LogOfFixed(m, e, result);
}

// The library's log1p x for 2^-63 <= |x| < 0.29 (fyl2xp1: 1 + x exact).
bool Log1pShortcut(Extended x, Extended& result) {
    const ExtendedBits b = BitsOf(x);
    const int exponent = (b.signExponent & 0x7fff) - 16383;
    if (exponent < -63 || exponent > -2 || IsNan(x) || (b.significand >> 63) == 0) return false;
    if (Fabs(x) >= Extended(0.29)) return false; // the library's limit, a double
    const U128 magnitude = static_cast<U128>(b.significand) << (64 + exponent);
    return LogOfFixed(SignBit(x) ? kOne - magnitude : kOne + magnitude, 0, result);
}

} // namespace portable_detail

namespace {} // namespace

bool SinCosToDouble(double r, bool cosine, double& result) {
    I128 y;
    std::int64_t count;
    if (!Reduce(r, y, count)) return false;
    const bool negativeY = y < 0;
    const U128 t = static_cast<U128>(negativeY ? -y : y) << 27; // scale 2^-127
    // sin(r) is sin, cos, -sin, -cos of y for n mod 4 = 0..3; cos(r) one quarter on.
    const unsigned quadrant = (static_cast<unsigned>(count & 3) + (cosine ? 1u : 0u)) & 3u;
    const bool useCosine = (quadrant & 1u) != 0;
    const U128 s = Series(t, useCosine);
    // The sign: the sine is odd, the cosine even; quadrants 2 and 3 negate.
    const bool negative = ((quadrant & 2u) != 0) != (!useCosine && negativeY);
    double d;
    if (!Decided(s, kTrigError, d)) return false;
    result = negative ? -d : d;
    return true;
}

double TanToDouble(double r) {
    I128 y;
    std::int64_t count;
    if (Reduce(r, y, count)) {
        // tan(y + n pi/2) is tan y for even n, -1/tan y for odd n.
        const bool negativeY = y < 0;
        const U128 t = static_cast<U128>(negativeY ? -y : y) << 27;
        const U128 s = Series(t, false), c = Series(t, true);
        const bool odd = (count & 1) != 0;
        const U128 numerator = odd ? c : s, denominator = odd ? s : c;
        if (numerator > kTrigError && denominator > 2 * kTrigError) {
            // The quotient's ends, each rounded outward to 128 bits and then to 64.
            const Wide nLow(numerator - kTrigError), nHigh(numerator + kTrigError);
            const Wide dLow(denominator - kTrigError), dHigh(denominator + kTrigError);
            Wide qLow, qHigh;
            mpfr_div(qLow.x, nLow.x, dHigh.x, MPFR_RNDD);
            mpfr_div(qHigh.x, nHigh.x, dLow.x, MPFR_RNDU);
            portable_detail::MpfrValue low, high;
            mpfr_set(low.x, qLow.x, MPFR_RNDD);
            mpfr_set(high.x, qHigh.x, MPFR_RNDU);
            const double a = static_cast<double>(portable_detail::FromMpfr(low.x));
            const double b = static_cast<double>(portable_detail::FromMpfr(high.x));
            if (a == b) return odd != negativeY ? -a : a;
        }
    }
    return static_cast<double>(Tan(Extended(r)));
}

double AtanToDouble(Extended v) {
    U128 a;
    double d;
    if (!IsNan(v) && ArcTangentFixed(v, a) && Decided(a, kArcError, d)) return SignBit(v) ? -d : d;
    return static_cast<double>(Atan(v));
}

// asin x = atan(x / sqrt(1 - x^2)), the quotient within a relative 2^-126
// (MPFR at 128 bits); acos x = pi/2 - asin x.
namespace {

bool ArcSineFixed(Extended v, U128& result) {
    const Extended a = Fabs(v);
    if (!(a >= 0x1p-40 && a < 1)) return false;
    const Wide x(a);
    Wide square, rest, root, quotient;
    mpfr_sqr(square.x, x.x, MPFR_RNDN); // exact
    mpfr_ui_sub(rest.x, 1, square.x, MPFR_RNDN);
    mpfr_sqrt(root.x, rest.x, MPFR_RNDN);
    if (mpfr_cmp(x.x, root.x) <= 0) {
        mpfr_div(quotient.x, x.x, root.x, MPFR_RNDN);
        result = ArcTangentCore(quotient.Fixed());
    } else {
        mpfr_div(quotient.x, root.x, x.x, MPFR_RNDN);
        result = kHalfPi - ArcTangentCore(quotient.Fixed());
    }
    return true;
}

// The quotient's relative 2^-126 adds at most 2^1 units to the arc tangent's.
constexpr U128 kArcSineError = kArcError + 4;

} // namespace

double AsinToDouble(Extended v) {
    U128 a;
    double d;
    if (!IsNan(v) && ArcSineFixed(v, a) && Decided(a, kArcSineError, d)) return SignBit(v) ? -d : d;
    return static_cast<double>(Asin(v));
}

double AcosToDouble(Extended v) {
    U128 a;
    double d;
    // For 0 < x < 1 only: pi/2 - asin x, within one unit more.
    if (!IsNan(v) && !SignBit(v) && ArcSineFixed(v, a) && Decided(kHalfPi - a, kArcSineError + 1, d))
        return d;
    return static_cast<double>(Acos(v));
}

} // namespace plotnik
