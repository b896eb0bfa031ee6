// Quick paths for the elementary functions whose value both backends compute
// in software: the correctly rounded 64-bit f2xm1 and the library's log and
// log1p (whose 64-bit values the engine uses), and arc tangent, arc sine and
// arc cosine rounded to double (all the engine keeps of them). In 128-bit
// fixed point (fixed_point.h): the argument reduced (by a table of arc
// tangents, or to (m-1)/(m+1)), the series of the rest, every truncation
// counted. When both ends of that interval round to the same result, every
// value inside does too, so it is the one MPFR's correctly rounded value
// gives; otherwise (a few arguments in a thousand, and every argument outside
// the ranges handled) MPFR computes it.
#include <array>
#include <cmath>
#include <cstdint>

#include "elementary_functions.h"
#include "fixed_point.h"
#include "mpfr_extended.h"
#if !PLOTNIK_PORTABLE_ENGINE
#include "x87_quick_paths.h"
#endif

namespace plotnik {

using namespace fixed_point;

namespace {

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

// 1/3 at scale 2^-127, rounded down.
constexpr U128 kThird = kOne / 3;
// 1/(2j + 1) in double, j = 0..10.
constexpr auto kOddDouble = [] {
    struct Table {
        double v[11];
    } t{};
    for (int j = 0; j < 11; ++j)
        t.v[j] = 1.0 / (2 * j + 1);
    return t;
}();

// atan u for 0 <= u <= 1 (scale 2^-127): atan(k/64) + atan(w) with
// w = (u - k/64) / (1 + u k/64), |w| <= 1/128: w - w^3/3 in fixed point,
// the rest w^5 (1/5 - w^2 (1/7 - ... w^2/21)) in double (below 2^-37; its
// rounding within a relative 2^-46, the truncation below 2^-160). The
// error, in units, is added to error: the table 1, the quotient's, the
// fixed terms 4, the rest's.
U128 ArcTangentCore(U128 u, U128& error) {
    const std::size_t k = static_cast<std::size_t>((u + (static_cast<U128>(1) << 120)) >> 121);
    const U128 c = static_cast<U128>(k) << 121;
    const bool below = u < c;
    const U128 difference = below ? c - u : u - c;
    U128 w = 0;
    if (difference != 0) w = DivideFixed(difference, kOne + MultiplyHigh(u, c), error);
    const U128 cube = MultiplyHigh(MultiplyHigh(w, w), w);
    const double d = static_cast<double>(w) * 0x1p-127, square = d * d;
    double p = kOddDouble.v[10];
    for (int j = 9; j >= 2; --j)
        p = kOddDouble.v[j] - square * p;
    const double rest = square * square * d * p;
    const I128 tail = static_cast<I128>(w - MultiplyHigh(cube, kThird)) + FixedFromDouble(rest);
    error += 6 + static_cast<U128>(static_cast<std::uint64_t>(rest * 0x1p81));
    const U128 base = ArcTangents()[k];
    return below ? base - static_cast<U128>(tail) : base + static_cast<U128>(tail);
}

// atan |v| at scale 2^-127 for 2^-40 <= |v| < 2^63, its error in units
// added to error.
bool ArcTangentFixed(Extended v, U128& result, U128& error) {
    const Extended a = Fabs(v);
    if (!(a >= 0x1p-40 && a < 0x1p63)) return false;
    const ExtendedBits b = BitsOf(a);
    const int exponent = (b.signExponent & 0x7fff) - 16383; // -40 .. 62
    if (a <= 1) {
        // Exact at this scale: the last of its 64 bits is at least 2^-103.
        result = ArcTangentCore(static_cast<U128>(b.significand) << (64 + exponent), error);
        return true;
    }
    // atan a = pi/2 - atan(1/a), 1/a = (1/A) 2^-exponent, A in [1, 2).
    U128 inverseError = 0;
    const U128 inverse = DivideFixed(kOne, static_cast<U128>(b.significand) << 64, inverseError);
    error += (inverseError >> exponent) + 2;
    result = kHalfPi - ArcTangentCore(inverse >> exponent, error);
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

// ln 2 at scale 2^-127, rounded down.
constexpr U128 kLn2 = (kLn2High << 14) | (kLn2Low >> 50);

// expm1(+-y) / y = 1 +- y/2 + y^2/6 +- y^3/24 (1 +- y/5 (1 +- y/6 (1 +- y/7
// (1 +- y/8)))) for y below 2^-9 at scale 2^-127: the first three terms in
// fixed point, the rest (below 2^-33) in double, whose rounding errors (a
// relative 2^-50), the series' truncation (a relative 2^-61 of the rest) and
// its cut at 2^-94 leave the whole within 2^-83 of the true value, 2^44
// units.
U128 Expm1Factor(U128 y, bool negative) {
    const U128 half = y >> 1;
    const U128 square = MultiplyHigh(MultiplyHigh(y, y), kReciprocal.v[6]);
    const double d = static_cast<double>(y) * 0x1p-127, s = negative ? -d : d;
    const double rest = d * d * d / 24 * (1 + s / 5 * (1 + s / 6 * (1 + s / 7 * (1 + s / 8))));
    const U128 tail = static_cast<U128>(static_cast<std::uint64_t>(rest * 0x1p94)) << 33;
    return negative ? kOne - half + square - tail : kOne + half + square + tail;
}

// Expm1Factor's error, in units of 2^-127.
constexpr U128 kExpm1FactorError = static_cast<U128>(1) << 44;

// 2^(k/256) for k = -256..256 at scale 2^-126, rounded down (MPFR at 192
// bits, once).
[[gnu::noinline]] std::array<U128, 513> BuildPowersOfTwo() {
    std::array<U128, 513> t{};
    mpfr_t a, b;
    mpfr_init2(a, 192);
    mpfr_init2(b, 192);
    for (int k = -256; k <= 256; ++k) {
        mpfr_set_si(a, k, MPFR_RNDN);
        mpfr_div_2ui(a, a, 8, MPFR_RNDN);
        mpfr_exp2(a, a, MPFR_RNDZ);
        mpfr_mul_2ui(a, a, 62, MPFR_RNDN); // below 2^63
        const unsigned long high = mpfr_get_ui(a, MPFR_RNDZ);
        mpfr_sub_ui(b, a, high, MPFR_RNDN);
        mpfr_mul_2ui(b, b, 64, MPFR_RNDN);
        const unsigned long low = mpfr_get_ui(b, MPFR_RNDZ);
        t[static_cast<std::size_t>(k + 256)] = (static_cast<U128>(high) << 64) | low;
    }
    mpfr_clear(a);
    mpfr_clear(b);
    return t;
}

// The table's accessor in place: the building once, out of the way.
const std::array<U128, 513>& PowersOfTwo() {
    static const std::array<U128, 513> table = BuildPowersOfTwo();
    return table;
}

// The series of 2^r - 1 = c1 r + c2 r^2 + ... (cn = ln(2)^n / n!) for
// |r| <= 2^-9: c1 and c2 at scale 2^-128 and c3 at 2^-68, rounded down;
// c4..c8 in double, times 2^(105 - 72 n), for r given as a 2^-72 and the
// sum wanted at scale 2^-105 (MPFR at 192 bits, once).
struct PowerSeries {
    U128 c1, c2;
    std::uint64_t c3;
    double c4, c5, c6, c7, c8;
};

const PowerSeries& PowerSeriesCoefficients() {
    static const PowerSeries series = [] {
        PowerSeries p{};
        mpfr_t c, high;
        mpfr_init2(c, 192);
        mpfr_init2(high, 192);
        // ln(2)^n / n! times 2^scale as an integer, rounded down; in two words
        // when it needs them.
        auto coefficient = [&](int n, int scale) {
            mpfr_const_log2(c, MPFR_RNDN);
            mpfr_pow_ui(c, c, static_cast<unsigned long>(n), MPFR_RNDN);
            for (int m = 2; m <= n; ++m)
                mpfr_div_ui(c, c, static_cast<unsigned long>(m), MPFR_RNDN);
            mpfr_mul_2si(c, c, scale - 64, MPFR_RNDN);
            const unsigned long top = mpfr_get_ui(c, MPFR_RNDZ);
            mpfr_sub_ui(high, c, top, MPFR_RNDN);
            mpfr_mul_2ui(high, high, 64, MPFR_RNDN);
            return (static_cast<U128>(top) << 64) | mpfr_get_ui(high, MPFR_RNDZ);
        };
        p.c1 = coefficient(1, 128);
        p.c2 = coefficient(2, 128);
        p.c3 = static_cast<std::uint64_t>(coefficient(3, 68));
        double* rest[] = {&p.c4, &p.c5, &p.c6, &p.c7, &p.c8};
        for (int n = 4; n <= 8; ++n) {
            mpfr_const_log2(c, MPFR_RNDN);
            mpfr_pow_ui(c, c, static_cast<unsigned long>(n), MPFR_RNDN);
            for (int m = 2; m <= n; ++m)
                mpfr_div_ui(c, c, static_cast<unsigned long>(m), MPFR_RNDN);
            mpfr_mul_2si(c, c, 105 - 72 * n, MPFR_RNDN);
            *rest[n - 4] = mpfr_get_d(c, MPFR_RNDN);
        }
        mpfr_clear(c);
        mpfr_clear(high);
        return p;
    }();
    return series;
}

// log m = log(1/K) + log1p(m K - 1) for m in [j/256, (j + 1)/256): K with
// 11 bits (K/2048 near 256/(j + 1/2), exactly 1 for j = 255 and 256, so that
// m K is exact beside 1), and -log(K/2048) at scale 2^-127 to the nearest
// (MPFR at 192 bits, once), for j = 181..362 (m in [sqrt(1/2), sqrt(2)]).
struct LogStep {
    U128 inverse; // K
    I128 minusLog;
};

[[gnu::noinline]] std::array<LogStep, 363> BuildLogSteps() {
    std::array<LogStep, 363> t{};
    mpfr_t a, b;
    mpfr_init2(a, 192);
    mpfr_init2(b, 192);
    for (int j = 181; j <= 362; ++j) {
        const long k = j == 255 || j == 256 ? 2048 : std::lround(2048 * 256 / (j + 0.5));
        mpfr_set_si(a, k, MPFR_RNDN);
        mpfr_div_2ui(a, a, 11, MPFR_RNDN);
        mpfr_log(a, a, MPFR_RNDN);
        const bool negative = mpfr_sgn(a) > 0; // -log(K/2048) < 0
        mpfr_abs(a, a, MPFR_RNDN);
        mpfr_mul_2ui(a, a, 63, MPFR_RNDN); // below 2^62
        const unsigned long high = mpfr_get_ui(a, MPFR_RNDZ);
        mpfr_sub_ui(b, a, high, MPFR_RNDN);
        mpfr_mul_2ui(b, b, 64, MPFR_RNDN);
        const unsigned long low = mpfr_get_ui(b, MPFR_RNDN);
        const I128 magnitude = static_cast<I128>((static_cast<U128>(high) << 64) + low);
        t[static_cast<std::size_t>(j)] = {static_cast<U128>(k), negative ? -magnitude : magnitude};
    }
    mpfr_clear(a);
    mpfr_clear(b);
    return t;
}

const std::array<LogStep, 363>& LogSteps() {
    static const std::array<LogStep, 363> table = BuildLogSteps();
    return table;
}

// 1/n in double, n = 0..16.
constexpr auto kInverseDouble = [] {
    struct Table {
        double v[17];
    } t{};
    for (int n = 1; n <= 16; ++n)
        t.v[n] = 1.0 / n;
    return t;
}();

// log1p(r) for |r| <= 2^-8 at scale 2^-127: r - r^2/2 + r^3/3 - r^4/4 in
// fixed point (within 8 units), the rest r^5 (1/5 - r (1/6 - ... r/16)) in
// double (below 2^-42; its rounding errors within a relative 2^-46, the
// series' truncation far below a unit), whose bound error grows by.
I128 LogOnePlusFixed(I128 r, U128& error) {
    const bool negative = r < 0;
    const U128 magnitude = static_cast<U128>(negative ? -r : r);
    const U128 r2 = MultiplyHigh(magnitude, magnitude);
    const U128 r3 = MultiplyHigh(r2, magnitude);
    const U128 r4 = MultiplyHigh(r3, magnitude);
    const I128 third = static_cast<I128>(MultiplyHigh(r3, kReciprocal.v[3]));
    I128 sum = r - static_cast<I128>(r2 >> 1) + (negative ? -third : third) - static_cast<I128>(r4 >> 2);
    const double d = static_cast<double>(r) * 0x1p-127;
    double p = kInverseDouble.v[16];
    for (int n = 15; n >= 5; --n)
        p = kInverseDouble.v[n] - d * p;
    const double rest = d * d * d * d * d * p;
    sum += FixedFromDouble(rest);
    error += 10 + static_cast<U128>(static_cast<std::uint64_t>(std::fabs(rest) * 0x1p81));
    return sum;
}

// The 64-bit rounding of v 2^-scale (v at least 2^64), when every value
// within error units of it rounds alike, that is when the bits below the
// 64 kept are farther than the error from half a unit. The error times 2^z,
// z the leading zeros of v, must stay below 2^62.
bool RoundedIfDecided(U128 v, int scale, std::uint64_t error, bool negative, Extended& out) {
    const int shift = std::countl_zero(static_cast<std::uint64_t>(v >> 64));
    const U128 normal = v << shift;
    const std::uint64_t rest = static_cast<std::uint64_t>(normal);
    const std::uint64_t spread = error << shift;
    constexpr std::uint64_t kHalf = std::uint64_t{1} << 63;
    if (rest - (kHalf - spread) <= 2 * spread) return false; // within the error of the midpoint
    std::uint64_t significand = static_cast<std::uint64_t>(normal >> 64);
    int exponent = 16383 + 127 - shift - scale;
    if (rest > kHalf && ++significand == 0) {
        significand = kHalf;
        ++exponent;
    }
    if (exponent < 1 || exponent > 0x7ffe) return false;
    out = ExtendedFromBits(static_cast<std::uint16_t>((negative ? 0x8000 : 0) | exponent), significand);
    return true;
}

} // namespace

namespace extended_detail {

bool F2xm1Shortcut(Extended f, Extended& result) {
    if (IsNan(f)) return false;
    const ExtendedBits b = BitsOf(f);
    const int ef = (b.signExponent & 0x7fff) - 16383;
    if (ef < -64 || ef > -1 || (b.significand >> 63) == 0) return false; // 2^-64 <= |f| < 1
    const bool negative = SignBit(f);
    if (ef < -9) {
        // f = F 2^ef, F in [1, 2): 2^f - 1 = expm1(y), y = f ln 2 = Y 2^ef
        // with Y = F ln 2 to a relative 2^-126 (at least 2^126 units), and
        // y itself at scale 2^-127 for the series: Y times the factor within
        // a relative 2^-83, 2^44 units, and a few more.
        const U128 big = MultiplyHigh(static_cast<U128>(b.significand) << 64, kLn2);
        const U128 y = big >> -ef;
        return DecidedExtended(MultiplyHigh(big, Expm1Factor(y, negative)), 127 - ef, kExpm1FactorError << 1,
                               negative, result);
    }
    // |f| >= 2^-9: f = k/256 + r with |r| <= 1/512, 2^f - 1 =
    // (T - 1) + T expm1(r ln 2), T = 2^(k/256) from the table. |f| at scale
    // 2^-127 is exact; the result is at least 2^-9.6 in magnitude (2^116
    // units of 2^-126) and within 2^36 units of it: y (below 2^-9.5) times
    // the factor's relative 2^-83, times T below 2, and a few more.
    const U128 magnitude = static_cast<U128>(b.significand) << (64 + ef);
    const U128 k = (magnitude + (static_cast<U128>(1) << 118)) >> 119; // 1 .. 256
    // Differences in unsigned (modular) arithmetic: k/256 and T may be 2,
    // beyond the signed range, while the differences are far inside it.
    const I128 rest = static_cast<I128>(magnitude - (k << 119));
    const bool restNegative = (rest < 0) != negative;
    const U128 y = MultiplyHigh(static_cast<U128>(rest < 0 ? -rest : rest), kLn2); // below 2^118
    const U128 e = MultiplyHigh(y, Expm1Factor(y, restNegative));
    const U128 t = PowersOfTwo()[static_cast<std::size_t>(
        256 + (negative ? -static_cast<int>(k) : static_cast<int>(k)))];
    const U128 te = MultiplyHigh(t, e); // scale 2^-126
    const I128 total = static_cast<I128>(t - (static_cast<U128>(1) << 126) + (restNegative ? -te : te));
    return DecidedExtended(static_cast<U128>(total < 0 ? -total : total), 126, static_cast<U128>(1) << 36,
                           total < 0, result);
}

// 2^f - 1 for 2^-9 <= |f| < 1, the quickest way: f = k/256 + r exactly with
// |r| <= 2^-9 (r = a 2^-72, a a 64-bit integer),
// 2^f - 1 = (T - 1) + T (2^r - 1), T = 2^(k/256) from the table.
// 2^r - 1 by its series: the odd terms c1 r and c3 r^3 and the even c2 r^2 in
// integers, c4 r^4 + ... + c8 r^8 (below 2^-42.6) in double. The error, at
// most: c1 r and c2 r^2 a few units of 2^-127; c3 r^3 2^-92.6 (r^2 cut to
// 2^-81 and r^3 to 2^-89); the double part 2^-92.1 (a relative 11 2^-53: r
// rounded to double, the powers, the products and sums), its cut after r^8
// 2^-104; so 2^r - 1 within 2^-91.3, and T (at most 2, itself within 2^-126)
// times it within 2^-90.3. That bound is taken as 2^-89, 2^37 units of
// 2^-126, against a result of at least 2^-9.6, whose 64-bit rounding is
// decided unless it lies within 2^-16 of a midpoint.
bool F2xm1FromTable(Extended f, Extended& result) {
    const ExtendedBits b = BitsOf(f);
    const int ef = (b.signExponent & 0x7fff) - 16383;
    if (ef < -9 || ef > -1 || (b.significand >> 63) == 0) return false;
    const bool negative = (b.signExponent & 0x8000) != 0;
    // |f| at scale 2^-72: k/256 in the top word and r in the bottom one,
    // read as signed (negated first for a negative f) so that |r| <= 2^-9;
    // k is one higher where that reading borrowed from it.
    const U128 scaled = static_cast<U128>(b.significand) << (ef + 9);
    const std::uint64_t bottom = static_cast<std::uint64_t>(scaled);
    const auto r = static_cast<std::int64_t>(negative ? 0 - bottom : bottom);
    const int k = static_cast<int>(scaled >> 64) + ((negative ? r > 0 : r < 0) ? 1 : 0);
    const U128 t = PowersOfTwo()[static_cast<std::size_t>(256 + (negative ? -k : k))];
    const std::uint64_t a = r < 0 ? 0 - static_cast<std::uint64_t>(r) : static_cast<std::uint64_t>(r);

    const PowerSeries& c = PowerSeriesCoefficients();
    // c4 r^4 + ... + c8 r^8 at scale 2^-105, in pairs (Estrin's scheme: a
    // short chain of dependent operations); the scales are in the
    // coefficients, powers of two that change no rounding.
    const double rd = static_cast<double>(r), square = rd * rd, fourth = square * square;
    const double q = (c.c4 + rd * c.c5) + square * (c.c6 + rd * c.c7) + fourth * c.c8;
    const double tail = fourth * q; // 0 <= tail < 2^62.4
    // At scale 2^-127: c1 a 2^-200, c2 a^2 2^-272, c3 a^3 2^-284.
    const U128 odd1 = (static_cast<U128>(a) * static_cast<std::uint64_t>(c.c1 >> 64) +
                       ((static_cast<U128>(a) * static_cast<std::uint64_t>(c.c1)) >> 64)) >>
                      9;
    const U128 aa = static_cast<U128>(a) * a; // at most 2^126
    const U128 even2 = MultiplyHigh(aa, c.c2) >> 18;
    const U128 cube = (static_cast<U128>(static_cast<std::uint64_t>(aa >> 63)) * a) >> 64; // scale 2^-89
    const U128 odd3 = (cube * c.c3) >> 30;
    const U128 evenSum = even2 + (static_cast<U128>(static_cast<std::int64_t>(tail)) << 22);
    const U128 m = r < 0 ? odd1 + odd3 - evenSum : odd1 + odd3 + evenSum; // |2^r - 1|
    const U128 tm = MultiplyHigh(t, m);                                   // scale 2^-126
    const U128 one = static_cast<U128>(1) << 126;
    const I128 total = static_cast<I128>(t - one) + (r < 0 ? -static_cast<I128>(tm) : static_cast<I128>(tm));
    const bool below = total < 0;
    const U128 v = static_cast<U128>(below ? -total : total); // 2^-9.6 .. 1 at scale 2^-126
    return RoundedIfDecided(v, 126, std::uint64_t{1} << 37, below, result);
}

// The library's log of m 2^e, m at scale 2^-127 within [sqrt(1/2), sqrt(2)]
// with its lowest bit clear. m = c (1 + r) with c = 1/K from the table,
// |r| <= 2^-8: log m = log c + log1p(r), log1p(r) = r - r^2/2 + r^3/3 -
// r^4/4 in fixed point and the rest in double (LogOnePlusFixed).
bool LogOfFixed(U128 m, int e, Extended& result) {
    if (m == kOne && e == 0) return false; // log 1 = 0: MPFR's zero
    const std::size_t j = static_cast<std::size_t>(m >> 119);
    const LogStep& step = LogSteps()[j];
    // r exactly beside 1 (K = 1); elsewhere m's last 11 bits are dropped
    // (2^11 units) and the result is at least 2^-8.
    I128 r;
    U128 error;
    if (step.inverse == 2048) {
        r = static_cast<I128>(m - kOne);
        error = 0;
    } else {
        r = static_cast<I128>((m >> 11) * step.inverse - kOne);
        error = static_cast<U128>(1) << 12;
    }
    I128 total = step.minusLog + LogOnePlusFixed(r, error);
    error += 1;
    // The library's log is ln2_64 * log2 x: ln x times ln2_64 / ln 2.
    if (e == 0) {
        const bool negative = total < 0;
        return DecidedExtended(TimesX87Ln2Ratio(static_cast<U128>(negative ? -total : total)), 127, error + 3,
                               negative, result);
    }
    // e ln 2 + log m at scale 2^-113 (below 2^127).
    const std::uint64_t absE = static_cast<std::uint64_t>(e < 0 ? -e : e);
    const I128 eLn2 = static_cast<I128>(absE * kLn2High + ((static_cast<U128>(absE) * kLn2Low) >> 64));
    total = (e < 0 ? -eLn2 : eLn2) + (total >> 14);
    const bool negative = total < 0;
    return DecidedExtended(TimesX87Ln2Ratio(static_cast<U128>(negative ? -total : total)), 113,
                           (error >> 14) + 8, negative, result);
}

// (-1)^(n+1)/n 2^(96 - 64 n) for n = 4..10: log1p's series from r^4 on,
// for r given as a 2^-64 and the sum wanted at scale 2^-96.
constexpr double kLogSeriesTail[] = {-0x1p-160 / 4, 0x1p-224 / 5, -0x1p-288 / 6, 0x1p-352 / 7,
                                     -0x1p-416 / 8, 0x1p-480 / 9, -0x1p-544 / 10};

// The library's log of x with a 53-bit significand (a double's), the quickest
// way: x = m 2^e with m in [sqrt(1/2), sqrt(2)], m K = 1 + r with K from the
// table (11 bits), so r is exact at scale 2^-64 (|r| <= 2^-8, below 2^-8.44
// where K is not 1); log x = e ln 2 - log K + log1p(r), log1p(r) = r - r^2/2
// + r^3/3 in integers (r^2 exact, r^3/3 within a few units of 2^-150) and the
// rest r^4 (-1/4 + r/5 - ... - r^6/10) in double, below 2^-34 (2^-35.76) and
// within a relative 12 2^-53 of its value (r rounded to double, the powers,
// the products and sums), its cut after r^10 below 2^-91.5. So within 2^-83.3
// with the table's, ln 2's and the shifts' last units, taken as 2^-83 against
// a result of at least ln(2)/2; and within 2^-85.1 for e = 0, taken as 2^-84,
// where K is not 1 and log m is at least 2^-8. Beside 1 (K = 1 and e = 0) the
// result can be small and wants a relative bound: false, as for other
// arguments.
bool LogOfDoubleFromTable(Extended x, Extended& result) {
    const ExtendedBits b = BitsOf(x);
    if (b.signExponent < 1 || b.signExponent > 0x7ffe || (b.significand & 0x7ff) != 0 ||
        (b.significand >> 63) == 0)
        return false; // not a positive normal with 53 bits
    const bool halve = b.significand > 0xb504f333f9de6484;
    const int e = b.signExponent - 16383 + (halve ? 1 : 0);
    const std::uint64_t s = b.significand >> 11; // m = s 2^-52, or 2^-53 halved
    const LogStep& step = LogSteps()[static_cast<std::size_t>(s >> (halve ? 45 : 44))];
    if (e == 0 && step.inverse == 2048) return false;
    // m K/2048 = s K 2^-64 (halved; twice that otherwise) is within 2^-8
    // of 1, so the product modulo 2^64, taken as signed, is r 2^64.
    const auto r =
        static_cast<std::int64_t>(s * (static_cast<std::uint64_t>(step.inverse) << (halve ? 0 : 1)));
    const std::uint64_t a = r < 0 ? 0 - static_cast<std::uint64_t>(r) : static_cast<std::uint64_t>(r);
    // The rest at scale 2^-96, in pairs; the scales in the coefficients.
    const double rd = static_cast<double>(r), square = rd * rd, fourth = square * square;
    const double p = (rd * kLogSeriesTail[1] + kLogSeriesTail[0]) +
                     square * (rd * kLogSeriesTail[3] + kLogSeriesTail[2]) +
                     fourth * ((rd * kLogSeriesTail[5] + kLogSeriesTail[4]) + square * kLogSeriesTail[6]);
    const double tail = fourth * p;           // |tail| < 2^62
    const U128 r2 = static_cast<U128>(a) * a; // r^2 at scale 2^-128
    const U128 cube = ((static_cast<U128>(static_cast<std::uint64_t>(r2 >> 64)) * a) << 22) +
                      ((static_cast<U128>(static_cast<std::uint64_t>(r2)) * a) >> 42); // |r|^3 at 2^-150
    const auto third = static_cast<I128>(MultiplyHigh(cube, kReciprocal.v[3]) >> 23);
    // log m at scale 2^-127.
    I128 total = step.minusLog + (static_cast<I128>(r) << 63) - static_cast<I128>(r2 >> 2) +
                 (r < 0 ? -third : third) + (static_cast<I128>(static_cast<std::int64_t>(tail)) << 31);
    int scale = 127;
    std::uint64_t error = std::uint64_t{1} << 43; // 2^-84
    if (e != 0) {
        // e ln 2 + log m at scale 2^-113.
        const std::uint64_t absE = static_cast<std::uint64_t>(e < 0 ? -e : e);
        const I128 eLn2 = static_cast<I128>(absE * kLn2High + ((static_cast<U128>(absE) * kLn2Low) >> 64));
        total = (e < 0 ? -eLn2 : eLn2) + (total >> 14);
        scale = 113;
        error = std::uint64_t{1} << 30; // 2^-83
    }
    // The library's log is ln2_64 * log2 x: ln x times ln2_64 / ln 2.
    const bool negative = total < 0;
    return RoundedIfDecided(TimesX87Ln2Ratio(static_cast<U128>(negative ? -total : total)), scale, error,
                            negative, result);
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

} // namespace extended_detail

double AtanToDouble(Extended v) {
    U128 a, error = 0;
    double d;
#if !PLOTNIK_PORTABLE_ENGINE
    if (extended_detail::X87AtanToDouble(v, d)) return d;
#endif
    if (!IsNan(v) && ArcTangentFixed(v, a, error) && Decided(a, error, d)) return SignBit(v) ? -d : d;
    return static_cast<double>(Atan(v));
}

// asin x = atan(x / sqrt(1 - x^2)), or pi/2 - atan(sqrt(1 - x^2) / x) above
// sqrt(1/2); acos x = pi/2 - asin x.
namespace {

bool ArcSineFixed(Extended v, U128& result, U128& error) {
    const Extended a = Fabs(v);
    if (!(a >= 0x1p-40 && a < 1)) return false;
    const ExtendedBits b = BitsOf(a);
    const int exponent = (b.signExponent & 0x7fff) - 16383;             // -40 .. -1
    const U128 x = static_cast<U128>(b.significand) << (64 + exponent); // exact
    // 1 - x^2 >= 2^-64 (x <= 1 - 2^-64), within a unit.
    U128 rootError = 0;
    const U128 root = SqrtFixed(kOne - MultiplyHigh(x, x), rootError);
    // The root's error reaches the quotient at most doubled (the divisor at
    // least sqrt(1/2)).
    error += 2 * rootError;
    if (x <= root) {
        result = ArcTangentCore(DivideFixed(x, root, error), error);
    } else {
        result = kHalfPi - ArcTangentCore(DivideFixed(root, x, error), error);
        error += 1;
    }
    return true;
}

} // namespace

double AsinToDouble(Extended v) {
    U128 a, error = 0;
    double d;
#if !PLOTNIK_PORTABLE_ENGINE
    if (extended_detail::X87ArcSineToDouble(v, false, d)) return d;
#endif
    if (!IsNan(v) && ArcSineFixed(v, a, error) && Decided(a, error, d)) return SignBit(v) ? -d : d;
    return static_cast<double>(Asin(v));
}

double AcosToDouble(Extended v) {
    U128 a, error = 0;
    double d;
#if !PLOTNIK_PORTABLE_ENGINE
    if (extended_detail::X87ArcSineToDouble(v, true, d)) return d;
#endif
    // For 0 < x < 1 only: pi/2 - asin x, within one unit more.
    if (!IsNan(v) && !SignBit(v) && ArcSineFixed(v, a, error) && Decided(kHalfPi - a, error + 1, d)) return d;
    return static_cast<double>(Acos(v));
}

} // namespace plotnik
