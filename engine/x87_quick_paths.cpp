#include "x87_quick_paths.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>

#include <mpfr.h>

namespace plotnik::extended_detail {

namespace {

static_assert(std::numeric_limits<long double>::digits == 64);

// An unevaluated sum hi + lo.
struct Pair {
    Extended hi, lo;
};

// a + b exactly (Knuth).
Pair TwoSum(Extended a, Extended b) {
    const Extended s = a + b;
    const Extended bb = s - a;
    return {s, (a - (s - bb)) + (b - bb)};
}

// a = hi + lo with at most 32 bits each (Veltkamp).
Pair Split(Extended a) {
    const Extended t = 4294967297.0L * a;
    const Extended hi = t - (t - a);
    return {hi, a - hi};
}

// v to the nearest integer, ties to even, for |v| <= 2^62 (the sign of a
// zero result apart): adding 1.5 2^63 leaves no bits below the point.
Extended Nearest(Extended v) {
    constexpr Extended kShifter = 0x1.8p63L;
    return (v + kShifter) - kShifter;
}

// The 64-bit rounding of hi + lo, when every value within error of it
// rounds alike. The two ends are rounded once more through lo - e and
// lo + e, so e takes twice the error and lo's own half unit.
bool Decide(Extended hi, Extended lo, Extended error, Extended& result) {
    const Extended e = 2 * error + 0x1p-63L * Fabs(lo);
    const Extended low = hi + (lo - e), high = hi + (lo + e);
    if (low != high) return false;
    result = low;
    return true;
}

// The same for the 64-bit rounding rounded to double.
bool DecideDouble(Extended hi, Extended lo, Extended error, double& result) {
    const Extended e = 2 * error + 0x1p-63L * Fabs(lo);
    const double low = static_cast<double>(hi + (lo - e)), high = static_cast<double>(hi + (lo + e));
    if (low != high) return false;
    result = low;
    return true;
}

// A value of MPFR's (192 bits) as two extended values, each to the nearest.
Pair PairOf(mpfr_t v) {
    mpfr_t rest, high;
    mpfr_init2(rest, 192);
    mpfr_init2(high, 64);
    const long double hi = mpfr_get_ld(v, MPFR_RNDN);
    mpfr_set_ld(high, hi, MPFR_RNDN);
    mpfr_sub(rest, v, high, MPFR_RNDN); // exact at 192 bits
    const long double lo = mpfr_get_ld(rest, MPFR_RNDN);
    mpfr_clear(rest);
    mpfr_clear(high);
    return {hi, lo};
}

// 2^(k/256), k = -256..256: its first 32 bits, and the rest to 64 bits (what
// is left is below 2^-96 of it).
struct Step {
    Extended high, low;
};

const std::array<Step, 513>& PowersOfTwo() {
    static const std::array<Step, 513> table = [] {
        std::array<Step, 513> t{};
        mpfr_t a, high;
        mpfr_init2(a, 192);
        mpfr_init2(high, 32);
        for (int k = -256; k <= 256; ++k) {
            mpfr_set_si(a, k, MPFR_RNDN);
            mpfr_div_2ui(a, a, 8, MPFR_RNDN);
            mpfr_exp2(a, a, MPFR_RNDN);
            mpfr_set(high, a, MPFR_RNDN);
            const long double h = mpfr_get_ld(high, MPFR_RNDN);
            mpfr_sub(a, a, high, MPFR_RNDN); // exact at 192 bits
            t[static_cast<std::size_t>(k + 256)] = {h, mpfr_get_ld(a, MPFR_RNDN)};
        }
        mpfr_clear(a);
        mpfr_clear(high);
        return t;
    }();
    return table;
}

// log m = log(1/K) + log1p(m K - 1) for m in [j/256, (j + 1)/256): K/2048
// with 11 bits near 256/(j + 1/2), exactly 1 for j = 255 and 256; -log(K/2048).
struct LogStep {
    Extended inverse;
    Pair minusLog;
};

const std::array<LogStep, 363>& LogSteps() {
    static const std::array<LogStep, 363> table = [] {
        std::array<LogStep, 363> t{};
        mpfr_t a;
        mpfr_init2(a, 192);
        for (int j = 181; j <= 362; ++j) {
            const long k = j == 255 || j == 256 ? 2048 : std::lround(2048 * 256 / (j + 0.5));
            mpfr_set_si(a, k, MPFR_RNDN);
            mpfr_div_2ui(a, a, 11, MPFR_RNDN);
            mpfr_log(a, a, MPFR_RNDN);
            mpfr_neg(a, a, MPFR_RNDN);
            t[static_cast<std::size_t>(j)] = {static_cast<Extended>(k) / 2048, PairOf(a)};
        }
        mpfr_clear(a);
        return t;
    }();
    return table;
}

// atan(k/64), k = 0..64.
const std::array<Pair, 65>& ArcTangents() {
    static const std::array<Pair, 65> table = [] {
        std::array<Pair, 65> t{};
        mpfr_t a;
        mpfr_init2(a, 192);
        for (int k = 0; k <= 64; ++k) {
            mpfr_set_si(a, k, MPFR_RNDN);
            mpfr_div_2ui(a, a, 6, MPFR_RNDN);
            mpfr_atan(a, a, MPFR_RNDN);
            t[static_cast<std::size_t>(k)] = PairOf(a);
        }
        mpfr_clear(a);
        return t;
    }();
    return table;
}

// pi/2 as two extended values.
const Pair& HalfPi() {
    static const Pair half = [] {
        mpfr_t a;
        mpfr_init2(a, 192);
        mpfr_const_pi(a, MPFR_RNDN);
        mpfr_div_2ui(a, a, 1, MPFR_RNDN);
        const Pair p = PairOf(a);
        mpfr_clear(a);
        return p;
    }();
    return half;
}

// pi/2 - v, no cancellation for v up to pi/4.
Pair HalfPiMinus(const Pair& v) {
    const Pair& half = HalfPi();
    const Pair s = TwoSum(half.hi, -v.hi);
    return {s.hi, s.lo + half.lo - v.lo};
}

// ln 2 to 32 bits, and the rest to 64 (what is left is below 2^-101).
constexpr Extended kLn2High = 0x1.62e42ffp-1L;
constexpr Extended kLn2Middle = -0x1.718432a1b0e2634p-35L;

// ln 2 to 48 bits, so that e ln 2 is exact for |e| < 2^16, and the rest to
// 64 (what is left is below 2^-115).
constexpr Extended kLn2Top48 = 0x1.62e42fefa39ep-1L;
constexpr Extended kLn2After48 = 0x1.e6af278ece600fccp-50L;

// ln2_64/ln2 - 1: the library's log is ln x times 1 + this.
constexpr Extended kLn2RatioDelta = 0x1.384291b5ee916fd8p-66L;

// atan u for 0 <= u <= 1 (exact): atan(k/64) + atan(w) with
// w = (u - k/64)/(1 + u k/64), |w| <= 1/128, by the series to w^11. w is within a relative 2^-62 (the sum and
// the quotient), atan w within 2^-60 of it, which error takes.
Pair ArcTangentPair(Extended u, Extended& error) {
    const int k = static_cast<int>(__builtin_lrintl(u * 64)); // fistp, no change of rounding
    const Extended c = Nearest(u * 64) / 64;                  // the same, without waiting for k
    const Extended w = (u - c) / (1 + u * c);                 // u - c exact: within a factor 2 of c
    const Extended z = w * w;
    // To w^11/11 (the next term is below 2^-87 of w), in pairs.
    const Extended p =
        (1.0L / 3 - z * (1.0L / 5)) + z * z * ((1.0L / 7 - z * (1.0L / 9)) + z * z * (1.0L / 11));
    const Extended aw = w - w * z * p;
    const Pair& base = ArcTangents()[static_cast<std::size_t>(k)];
    const Pair s = TwoSum(base.hi, aw);
    error += 0x1p-60L * Fabs(aw) + 0x1p-126L;
    return {s.hi, s.lo + base.lo};
}

} // namespace

bool X87F2xm1(Extended f, Extended& result) {
    const Extended magnitude = Fabs(f);
    if (!(magnitude >= 0x1p-64L && magnitude < 1)) return false;
    // f = k/256 + r, |r| <= 1/512 (exact: within a factor 2 of k/256).
    const long k = __builtin_lrintl(f * 256);      // fistp, no change of rounding
    const Extended r = f - Nearest(f * 256) / 256; // the same k, without waiting for it
    // y = r ln 2 = y1 + y2 within a relative 2^-94: r's halves times ln 2's
    // first 32 bits exactly, times the next 64 rounded; y1 with 32 bits
    // (its square exact), |y2| below 2^-31 |y|.
    const Pair halves = Split(r);
    const Extended p1 = halves.hi * kLn2High, p2 = halves.lo * kLn2High;
    const Extended sum = p1 + p2;
    const Pair top = Split(sum);
    const Extended y1 = top.hi, y2 = top.lo + ((p2 - (sum - p1)) + r * kLn2Middle);
    // expm1(y1 + y2) = expm1 y1 + y2 + y2 expm1 y1 + y2^2/2 (the rest below
    // 2^-100 of y), expm1 y1 = y1 + y1^2/2 + y1^3 (1/6 + y1 (1/24 + ...)) to
    // y1^8/8! (the next term below 2^-94 of y). Within a relative 2^-80.
    const Extended square = y1 * y1;
    // In pairs (Estrin's scheme): shorter chains of dependent operations.
    const Extended p =
        (1.0L / 6 + y1 * (1.0L / 24)) +
        square * ((1.0L / 120 + y1 * (1.0L / 720)) + square * (1.0L / 5040 + y1 * (1.0L / 40320)));
    const Pair s = TwoSum(y1, square / 2);
    const Extended cube = y1 * square * p;
    const Extended lo = s.lo + cube + y2 + (s.hi + cube) * y2 + y2 * y2 / 2;
    if (k == 0) return Decide(s.hi, lo, 0x1p-78L * Fabs(s.hi), result);
    // 2^f - 1 = (T - 1) + T expm1 y, T = t1 + t2 from the table (t1 with 32
    // bits), expm1 y = e1 + e2 (e1 with 32 bits): t1 e1 exact, the other
    // products below 2^-30. At least 2^-9.6, within 2^-88.
    const Step& t = PowersOfTwo()[static_cast<std::size_t>(256 + k)];
    const Pair e = Split(s.hi);
    const Extended e2 = e.lo + lo;
    const Pair a = TwoSum(t.high - 1, t.high * e.hi); // t.high - 1 exact: t.high in [1/2, 2]
    const Extended c = a.lo + t.low + t.high * e2 + t.low * e.hi + t.low * e2;
    return Decide(a.hi, c, 0x1p-77L * Fabs(a.hi), result);
}

bool X87Log(Extended x, Extended& result) {
    const ExtendedBits b = BitsOf(x);
    if (b.signExponent < 1 || b.signExponent > 0x7ffe || (b.significand >> 63) == 0) return false;
    if (x == 1) return false; // log 1 = 0: MPFR's zero
    int e = b.signExponent - 16383;
    // m in [sqrt(1/2), sqrt(2)]; j = floor(256 m).
    const bool halve = b.significand > 0xb504f333f9de6484;
    if (halve) ++e;
    const Extended m = ExtendedFromBits(halve ? 16382 : 16383, b.significand);
    const std::size_t j = static_cast<std::size_t>(b.significand >> (halve ? 56 : 55));
    const LogStep& step = LogSteps()[j];
    // r = m K - 1 exactly: m = mh + ml with mh on the grid of 2^-52 (53
    // bits), K/2048 with 11 bits, so both products are exact, and mh K is
    // within 2^-8 of 1.
    const Extended mh = (m + 3072.0L) - 3072.0L;
    const Pair r = TwoSum(mh * step.inverse - 1, (m - mh) * step.inverse);
    // r = r1 + r2, r1 with 32 bits (its square exact), |r2| below 2^-31 |r|:
    // log1p r = log1p r1 + r2/(1 + r1) - r2^2/2 (the rest below 2^-100 of r),
    // log1p r1 = r1 - r1^2/2 + r1^3 (1/3 - r1 (1/4 - ...)) to r1^11/11 (the
    // next term below 2^-88 of r); 1 + r1 is exact. Within a relative 2^-78.
    const Pair top = Split(r.hi);
    const Extended r1 = top.hi, r2 = top.lo + r.lo;
    const Extended square = r1 * r1;
    const Extended fourth = square * square; // in pairs, as above
    const Extended p = (1.0L / 3 - r1 * (1.0L / 4)) + square * (1.0L / 5 - r1 * (1.0L / 6)) +
                       fourth * ((1.0L / 7 - r1 * (1.0L / 8)) + square * (1.0L / 9 - r1 * (1.0L / 10)) +
                                 fourth * (1.0L / 11));
    const Pair l = TwoSum(r1, -square / 2);
    const Extended lo = l.lo + r1 * square * p + r2 / (1 + r1) - r2 * r2 / 2;
    // e ln 2 + log(1/K) + log1p r: e ln 2's 48 bits exact, the rest within
    // 2^-97. No cancellation: with e, |e ln 2| is at least twice |log m|;
    // without, log m is log1p r alone (K = 1) or at least 2^-8.
    const Extended ed = static_cast<Extended>(e);
    const Pair first = TwoSum(ed * kLn2Top48, step.minusLog.hi);
    const Pair total = TwoSum(first.hi, l.hi);
    Extended rest = first.lo + total.lo + step.minusLog.lo + ed * kLn2After48 + lo;
    // The library's log: ln x times ln2_64/ln2 = 1 + delta.
    rest += total.hi * kLn2RatioDelta;
    const Extended error = 0x1p-76L * Fabs(total.hi) + (e != 0 ? 0x1p-96L : 0);
    return Decide(total.hi, rest, error, result);
}

bool X87AtanToDouble(Extended v, double& result) {
    const Extended a = Fabs(v);
    if (!(a >= 0x1p-40L && a < 0x1p63L)) return false;
    Extended error = 0;
    Pair value;
    if (a <= 1) {
        value = ArcTangentPair(a, error);
    } else {
        // atan a = pi/2 - atan(1/a); 1/a within a relative 2^-64, which
        // moves the arc tangent by at most 2^-65.
        value = HalfPiMinus(ArcTangentPair(1 / a, error));
        error += 0x1p-65L;
    }
    if (!DecideDouble(value.hi, value.lo, error, result)) return false;
    if (SignBit(v)) result = -result;
    return true;
}

bool X87ArcSineToDouble(Extended v, bool cosine, double& result) {
    const Extended x = Fabs(v);
    if (!(x >= 0x1p-40L && x < 1)) return false;
    if (cosine && SignBit(v)) return false;
    // sqrt(1 - x^2) = sqrt((1 - x)(1 + x)) within a relative 2^-62 (1 - x
    // exact above 1/2); the quotient within 2^-61, which moves the arc
    // tangent by at most that relative amount.
    const Extended root = Sqrt((1 - x) * (1 + x));
    Extended error = 0;
    Pair value;
    const bool below = x <= root; // asin x = atan(x/root), else pi/2 - atan(root/x)
    const Pair inner = ArcTangentPair(below ? x / root : root / x, error);
    error += 0x1p-60L * Fabs(inner.hi);
    if (below != cosine) {
        value = inner;
    } else {
        value = HalfPiMinus(inner);
    }
    if (!DecideDouble(value.hi, value.lo, error, result)) return false;
    if (SignBit(v)) result = -result;
    return true;
}

} // namespace plotnik::extended_detail
