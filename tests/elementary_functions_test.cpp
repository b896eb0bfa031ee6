// The elementary functions that both backends compute in software: within a
// unit in the last place of 64 bits of the true value (truths from mpmath at
// 300 bits, of the argument as read to 64 bits), and their quick fixed-point
// paths equal to the MPFR path wherever they answer.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <iostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "constants.h"
#include "difference_count.h"
#include "elementary_functions.h"
#include "engine/faults.h"
#if !PLOTNIK_PORTABLE_ENGINE
#include "x87_quick_paths.h"
#endif

namespace plotnik {
namespace {

using extended_detail::ElementaryFunction;

std::string Show(Extended v) {
    char buf[64];
    const ExtendedBits b = BitsOf(v);
    std::snprintf(buf, sizeof buf, "%04x:%016llx", b.signExponent,
                  static_cast<unsigned long long>(b.significand));
    return buf;
}

// How many extended values lie between a and b, plus one (0: the same value);
// values of opposite signs count as far apart. Normal values only.
long long UnitsApart(Extended a, Extended b) {
    const ExtendedBits x = BitsOf(a), y = BitsOf(b);
    if ((x.signExponent & 0x8000) != (y.signExponent & 0x8000)) return 1LL << 62;
    // Exponent and significand (the integer bit dropped) as one ordered number.
    auto ordered = [](ExtendedBits v) {
        return (static_cast<__int128>(v.signExponent & 0x7fff) << 63) |
               static_cast<__int128>(v.significand & ~(std::uint64_t{1} << 63));
    };
    const __int128 d = ordered(x) - ordered(y);
    const __int128 magnitude = d < 0 ? -d : d;
    return magnitude > (static_cast<__int128>(1) << 62) ? 1LL << 62 : static_cast<long long>(magnitude);
}

// ln divides by the log of e's double, kept as a constant.
TEST(ElementaryFunctions, LnDivisorIsTheLogOfE) {
    const ExtendedBits computed = BitsOf(Log(static_cast<Extended>(kEDouble))), kept = BitsOf(kLogOfE);
    EXPECT_EQ(computed.significand, kept.significand);
    EXPECT_EQ(computed.signExponent, kept.signExponent);
}

// A power of two skips the logarithm's series: its value must still be the
// model's (MPFR's log2 times ln2_64, rounded once), over the whole exponent
// range, 1 (a zero) included.
TEST(ElementaryFunctions, LogOfAPowerOfTwoIsTheModels) {
    DifferenceCount differences("log of powers of two");
    for (int e = 1; e <= 0x7ffe; ++e) {
        const Extended v = ExtendedFromBits(static_cast<std::uint16_t>(e), std::uint64_t{1} << 63);
        const ExtendedBits got = BitsOf(Log(v));
        const ExtendedBits want = BitsOf(extended_detail::CorrectlyRounded(ElementaryFunction::Log, v));
        differences.Check(got.significand == want.significand && got.signExponent == want.signExponent,
                          [&] { return "log(" + Show(v) + "): " + Show(Log(v)); });
    }
    differences.Finish("32766 powers of two");
}

struct Truth {
    const char* name;
    Extended (*function)(Extended);
    const char* argument;
    const char* value;
};

TEST(ElementaryFunctions, AreWithinAUnitOfTheTrueValue) {
    const Truth truths[] = {
        {"log", Log, "2", "6.93147180559945309417232121458176568e-1"},
        {"log", Log, "1e-300", "-6.90775527898213705205432136348635751e+2"},
        {"log", Log, "0.999999", "-1.00000050000035764055298589000686387e-6"},
        {"log", Log, "1e4000", "9.21034037197618273607196236512476679e+3"},
        {"exp", Exp, "1", "2.7182818284590452353602874713526625"},
        {"exp", Exp, "-11000.5", "3.49584222123891575696209086564449643e-4778"},
        {"exp", Exp, "0.001", "1.00100050016670834166801420785326921"},
        {"exp", Exp, "11356.5", "1.16220766207028327431422236902680408e+4932"},
        {"sinh", Sinh, "0.5", "5.21095305493747361622425626411491559e-1"},
        {"sinh", Sinh, "-40.25", "-1.51120332666279901853601421746340953e+17"},
        {"cosh", Cosh, "3", "1.00676619957777658419539360351158898e+1"},
        {"cosh", Cosh, "0.01", "1.0000500004166680555580336841284934"},
        {"tanh", Tanh, "0.1", "9.96679946249558171196468737076540079e-2"},
        {"tanh", Tanh, "-5", "-9.99909204262595131210990447534473021e-1"},
        {"asinh", Asinh, "100000", "1.22060726455551737295062518948800497e+1"},
        {"asinh", Asinh, "-0.001", "-9.9999983333340833324718591290922919e-4"},
        {"atanh", Atanh, "0.5", "5.49306144334054845697622618461262852e-1"},
        {"atanh", Atanh, "-0.999", "-3.80020116725020002136241963813332416"},
        {"atan", Atan, "1", "7.85398163397448309615660845819875721e-1"},
        {"atan", Atan, "-1e10", "-1.57079632669489661923132169164008478"},
        {"asin", Asin, "0.3", "3.04692654015397507983368488201104328e-1"},
        {"acos", Acos, "-0.7", "2.34619382340564968295649317726282503"},
    };
    for (const Truth& t : truths) {
        const Extended x = ParseDecimalText(t.argument), truth = ParseDecimalText(t.value);
        const Extended y = t.function(x);
        EXPECT_LE(UnitsApart(y, truth), 1)
            << t.name << "(" << t.argument << ") = " << Show(y) << ", true " << Show(truth);
    }
}

// Arc tangent, arc sine and arc cosine rounded to double: their quick paths
// give what rounding the correctly rounded 64-bit value gives.
TEST(ElementaryShortcuts, ArcFunctionsAreTheCorrectlyRoundedPathRounded) {
    std::mt19937_64 random(15);
    std::uniform_real_distribution<double> exponent(-45, 21), unit(-1, 1);
    long count = 0;
    DifferenceCount differences("arc function quick paths");
    auto check = [&](const char* name, double fast, Extended full, double arg) {
        ++count;
        const double f = static_cast<double>(full);
        differences.Check(std::memcmp(&fast, &f, sizeof f) == 0, [&] {
            std::ostringstream o;
            o << std::hexfloat << name << "(" << arg << "): " << fast << " against " << f;
            return o.str();
        });
    };
    for (int k = 0; k < 150000; ++k) {
        const double r = std::exp2(exponent(random)) * ((random() & 1) ? -1 : 1);
        check("atan", AtanToDouble(Extended(r)), Atan(Extended(r)), r);
        const Extended inverse = 1 / Extended(r); // a 64-bit argument, as acot makes
        check("atan(1/r)", AtanToDouble(inverse), Atan(inverse), r);
        const double u =
            k % 3 == 0 ? unit(random) : std::exp2(-exponent(random) / 2 - 12) * ((random() & 1) ? -1 : 1);
        check("asin", AsinToDouble(Extended(u)), Asin(Extended(u)), u);
        check("acos", AcosToDouble(Extended(u)), Acos(Extended(u)), u);
        const double near1 = 1 - std::exp2(-static_cast<double>(random() % 53));
        check("asin near 1", AsinToDouble(Extended(near1)), Asin(Extended(near1)), near1);
        check("acos near 1", AcosToDouble(Extended(near1)), Acos(Extended(near1)), near1);
    }
    differences.Finish(std::to_string(count) + " values");
}

// f2xm1 and log: their fixed-point shortcuts give the MPFR path's 64-bit
// values, and answer nearly always.
TEST(ElementaryShortcuts, F2xm1AndLogAreMpfrs) {
    std::mt19937_64 random(16);
    std::uniform_real_distribution<double> exponent(-42, 14);
    long answered = 0, count = 0;
    DifferenceCount differences("f2xm1 and log quick paths");
    // The quick path's answer is read only after it ran.
    auto check = [&](const char* name, bool (*quick)(Extended, Extended&), ElementaryFunction f, Extended v) {
        Extended fast;
        const bool ok = quick(v, fast);
        ++count;
        if (!ok) return;
        ++answered;
        const Extended full = extended_detail::CorrectlyRounded(f, v);
        const ExtendedBits a = BitsOf(fast), b = BitsOf(full);
        differences.Check(a.significand == b.significand && a.signExponent == b.signExponent, [&] {
            std::ostringstream o;
            o << name << "(" << Show(v) << "): " << Show(fast) << " against " << Show(full);
            return o.str();
        });
    };
    for (int k = 0; k < 300000; ++k) {
        // 64-bit arguments (as e * ln b makes them) and doubles.
        Extended x =
            Extended(std::exp2(exponent(random))) * Extended(1 + static_cast<double>(random() % 1000) / 7);
        if (k % 2 == 0) x = Extended(static_cast<double>(x));
        if (random() & 1) x = -x;
        // f2xm1's argument, |f| < 1 (x scaled down).
        const Extended f = x / Extended(16384);
        check("f2xm1", extended_detail::F2xm1Shortcut, ElementaryFunction::F2xm1, f);
        // log over the whole range, and next to 1.
        const Extended y = k % 3 == 0
                               ? Extended(1 + std::ldexp(static_cast<double>(random() % 100000) - 50000, -30))
                               : ExtendedFromBits(static_cast<std::uint16_t>(1 + random() % 0x7ffe),
                                                  random() | (1ull << 63));
        check("log", extended_detail::LogShortcut, ElementaryFunction::Log, y);
        const Extended small = Extended(std::ldexp(static_cast<double>(random() % 2000000) - 1000000, -22)) *
                               Extended(1 + static_cast<double>(random() % 1000) / 1e9);
        check("log1p", extended_detail::Log1pShortcut, ElementaryFunction::Log1p, small);
    }
    std::ostringstream tally;
    tally << "answered " << answered << " of " << count;
    differences.Finish(tally.str());
    EXPECT_GT(answered, count * 9 / 10);
}

// f2xm1 by the table of 2^(k/256) and the short series: MPFR's value
// wherever it answers, on random arguments over its whole range (some with
// their low bits cleared, so that r is 0 or k/256 falls on a tie) and on the
// edges; nearly always an answer; no answer outside its range.
TEST(ElementaryShortcuts, F2xm1FromTableIsMpfrs) {
    using extended_detail::F2xm1FromTable;
    std::mt19937_64 random(27);
    long answered = 0, count = 0;
    DifferenceCount differences("f2xm1 from the table");
    auto check = [&](Extended f) {
        Extended fast;
        ++count;
        if (!F2xm1FromTable(f, fast)) return;
        ++answered;
        const Extended full = extended_detail::CorrectlyRounded(ElementaryFunction::F2xm1, f);
        const ExtendedBits a = BitsOf(fast), b = BitsOf(full);
        differences.Check(a.significand == b.significand && a.signExponent == b.signExponent, [&] {
            std::ostringstream o;
            o << "f2xm1(" << Show(f) << "): " << Show(fast) << " against " << Show(full);
            return o.str();
        });
    };
    auto withSign = [](Extended v, bool negative) { return negative ? -v : v; };
    // Every multiple of 1/512 (ties between two k, and r = 0), its
    // neighbours, and the ends 2^-9 and 1 - 2^-64.
    for (int j = 1; j < 512; ++j) {
        const Extended v = Extended(j) / 512;
        const ExtendedBits b = BitsOf(v);
        for (bool negative : {false, true}) {
            check(withSign(v, negative));
            check(withSign(ExtendedFromBits(b.signExponent, b.significand + 1), negative));
            if (j != 1 && j != 2 && j != 4 && j != 8 && j != 16 && j != 32 && j != 64 && j != 128 && j != 256)
                check(withSign(ExtendedFromBits(b.signExponent, b.significand - 1), negative));
        }
    }
    check(ExtendedFromBits(0x3ffe, ~std::uint64_t{0}));
    check(ExtendedFromBits(0xbffe, ~std::uint64_t{0}));
    for (int k = 0; k < 1000000; ++k) {
        const auto exponent = static_cast<std::uint16_t>(16383 - 9 + static_cast<int>(random() % 9));
        std::uint64_t significand = random() | (std::uint64_t{1} << 63);
        if (k % 8 == 0) significand &= ~std::uint64_t{0} << (random() % 64);
        check(ExtendedFromBits(static_cast<std::uint16_t>(exponent | ((random() & 1) << 15)), significand));
    }
    std::ostringstream tally;
    tally << "answered " << answered << " of " << count;
    differences.Finish(tally.str());
    EXPECT_GT(answered, count - count / 10000);
    // Outside its range it leaves the value to the other paths.
    Extended unused;
    for (Extended v : {Extended(0), Extended(1), Extended(-1), Extended(0x1p-10), Extended(-0x1p-10),
                       ExtendedFromBits(0x3ff5, ~std::uint64_t{0}), Extended(2), Extended(kInf),
                       Extended(-kInf), extended_detail::kDefaultNan})
        EXPECT_FALSE(F2xm1FromTable(v, unused)) << Show(v);
}

// The logarithm of a double's 53 bits by the table of log K and the short
// series: MPFR's value wherever it answers, over the whole exponent range
// and on both sides of 1 (where e is 0 and K is not 1), with random and
// round significands and at the ends of every row of the table; nearly
// always an answer; none for what it does not take.
TEST(ElementaryShortcuts, LogOfDoubleFromTableIsMpfrs) {
    using extended_detail::LogOfDoubleFromTable;
    std::mt19937_64 random(28);
    long answered = 0, count = 0;
    DifferenceCount differences("log of a double from the table");
    auto check = [&](Extended x) {
        Extended fast;
        ++count;
        if (!LogOfDoubleFromTable(x, fast)) return;
        ++answered;
        const Extended full = extended_detail::CorrectlyRounded(ElementaryFunction::Log, x);
        const ExtendedBits a = BitsOf(fast), b = BitsOf(full);
        differences.Check(a.significand == b.significand && a.signExponent == b.signExponent, [&] {
            std::ostringstream o;
            o << "log(" << Show(x) << "): " << Show(fast) << " against " << Show(full);
            return o.str();
        });
    };
    // The rows' ends: m = j/256 and the double below it, scaled by 2^e.
    auto scaled = [](double m, int e) {
        const ExtendedBits b = BitsOf(Extended(m));
        return ExtendedFromBits(static_cast<std::uint16_t>(b.signExponent + e), b.significand);
    };
    for (int j = 181; j <= 363; ++j) {
        for (int e : {-16000, -1, 0, 1, 5, 16000}) {
            const double m = std::ldexp(j, -8);
            check(scaled(m, e));
            check(scaled(std::nextafter(m, 0.0), e));
        }
    }
    for (int k = 0; k < 600000; ++k) {
        // x = 2^e times 1.f with 52 random bits: e near 0 half the time.
        int e;
        switch (k % 4) {
        case 0:
            e = -1;
            break;
        case 1:
            e = 0;
            break;
        default:
            e = static_cast<int>(random() % 32766) - 16382;
        }
        std::uint64_t significand = (random() | (std::uint64_t{1} << 63)) & ~std::uint64_t{0x7ff};
        if (k % 8 == 0) significand &= ~std::uint64_t{0} << (random() % 64);
        check(ExtendedFromBits(static_cast<std::uint16_t>(16383 + e), significand));
    }
    std::ostringstream tally;
    tally << "answered " << answered << " of " << count;
    differences.Finish(tally.str());
    // Beside 1 (about one in 180 of these) it leaves the value to the others.
    EXPECT_GT(answered, count - count / 100);
    Extended unused;
    for (Extended v : {Extended(1), Extended(1.001), Extended(0.999), Extended(0), Extended(-2),
                       Extended(kInf), extended_detail::kDefaultNan,
                       ExtendedFromBits(0x4000, 0x8000000000000401), ExtendedFromBits(0, 0x0000000000000800)})
        EXPECT_FALSE(LogOfDoubleFromTable(v, unused)) << Show(v);
}

// The entry points for a double argument keep the sign and the tests on the
// double and the exponential in place: the same bits as the extended ones,
// over the thresholds between the formulas, the specials and random values.
TEST(ElementaryFunctions, DoubleEntryPointsAreTheExtendedOnes) {
    std::vector<double> args = {0.0,
                                -0.0,
                                1.0,
                                -1.0,
                                0x1p-32,
                                0x1p-33,
                                0x1p-55,
                                0x1p-67,
                                0x1p-1074,
                                -0x1p-1074,
                                0.34657359027997264,
                                22.0,
                                23.0,
                                25.0,
                                -25.0,
                                25.000000001,
                                710.4755859375,
                                -710.4755859375,
                                11356.5,
                                1e300,
                                -1e300,
                                kInf,
                                -kInf,
                                std::nan(""),
                                -std::nan("")};
    std::mt19937_64 rng(2718);
    std::uniform_real_distribution<double> wide(-40, 40);
    std::uniform_int_distribution<int> exponent(-80, 14);
    for (int k = 0; k < 20000; ++k) {
        args.push_back(wide(rng));
        args.push_back(std::ldexp(wide(rng) / 40, exponent(rng)));
    }
    auto same = [](Extended a, Extended b) {
        const ExtendedBits x = BitsOf(a), y = BitsOf(b);
        return x.signExponent == y.signExponent && x.significand == y.significand;
    };
    for (double v : args) {
        const Extended x = v;
        EXPECT_TRUE(same(SinhOfDouble(v), Sinh(x))) << v << " sinh " << Show(SinhOfDouble(v));
        EXPECT_TRUE(same(CoshOfDouble(v), Cosh(x))) << v << " cosh " << Show(CoshOfDouble(v));
        EXPECT_TRUE(same(TanhOfDouble(v), Tanh(x))) << v << " tanh " << Show(TanhOfDouble(v));
    }
}

// A power by its logarithm, b > 0: Exp(e * Log(b)) to the bit, powers of two
// (subnormal ones too) by their shorter way; an exponential that overflows
// from a finite product is the fault, an infinite product is not.
TEST(ElementaryFunctions, PowerByLogarithmIsExpOfTheProduct) {
    std::vector<double> bases = {2.0,    0.5,   0x1p-1074, 0x1p-1022,   0x1p1023,
                                 1.0,    3.0,   10.0,      0.1,         std::nextafter(2.0, 3.0),
                                 1e-310, 1e308, kInf,      std::nan("")};
    std::vector<double> exponents = {0.5,  -0.5,    1.5,          1e-20, -3.7,  10.25,       1e5,
                                     -1e5, 16384.5, 2147483648.0, kInf,  -kInf, std::nan("")};
    std::mt19937_64 rng(3141);
    std::uniform_real_distribution<double> wide(-30, 30);
    std::uniform_int_distribution<int> scale(-1074, 1023);
    for (int k = 0; k < 300; ++k) {
        bases.push_back(std::ldexp(1.0, scale(rng)));
        bases.push_back(std::ldexp(std::fabs(wide(rng)) + 1e-3, scale(rng) / 8));
        exponents.push_back(wide(rng));
    }
    for (double b : bases)
        for (double e : exponents) {
            const Extended product = static_cast<Extended>(e) * Log(static_cast<Extended>(b));
            const Extended want = Exp(product);
            if (IsInf(want) && IsFinite(product)) {
                EXPECT_THROW(PowerByLogarithm(b, e), EOverflow) << b << " ^ " << e;
                continue;
            }
            const ExtendedBits got = BitsOf(PowerByLogarithm(b, e)), expected = BitsOf(want);
            EXPECT_EQ(got.signExponent, expected.signExponent) << b << " ^ " << e;
            EXPECT_EQ(got.significand, expected.significand) << b << " ^ " << e;
        }
}

#if !PLOTNIK_PORTABLE_ENGINE
// The x87 backend's quickest paths, in the hardware's extended arithmetic:
// wherever they answer, MPFR's value; and they answer nearly always.
TEST(X87QuickPaths, AreMpfrsWhereTheyAnswer) {
    using namespace extended_detail;
    std::mt19937_64 random(20);
    // |x| = 1.f 2^e, e in [low, high], a random sign when asked.
    auto any = [&](int low, int high, bool sign) {
        const auto e = static_cast<int>(random() % static_cast<std::uint64_t>(high - low + 1)) + low;
        const bool negative = sign && (random() & 1) != 0;
        return ExtendedFromBits(static_cast<std::uint16_t>((negative ? 0x8000 : 0) | (e + 16383)),
                                random() | (std::uint64_t{1} << 63));
    };
    constexpr long kCount = 300000;
    long answered[4] = {0, 0, 0, 0};
    DifferenceCount differences("x87 quick paths");
    auto differ = [&](const char* name, Extended v, bool same) {
        differences.Check(same, [&] {
            std::ostringstream o;
            o << name << "(" << Show(v) << ")";
            return o.str();
        });
    };
    auto sameBits = [](Extended a, Extended b) {
        const ExtendedBits x = BitsOf(a), y = BitsOf(b);
        return x.significand == y.significand && x.signExponent == y.signExponent;
    };
    for (long k = 0; k < kCount; ++k) {
        Extended r;
        double d;
        const Extended f = any(-64, -1, true);
        if (X87F2xm1(f, r)) {
            ++answered[0];
            differ("f2xm1", f, sameBits(r, CorrectlyRounded(ElementaryFunction::F2xm1, f)));
        }
        const Extended x = k % 4 == 0 ? 1 + any(-64, -2, true) : any(-16000, 16000, false);
        if (X87Log(x, r)) {
            ++answered[1];
            differ("log", x, sameBits(r, CorrectlyRounded(ElementaryFunction::Log, x)));
        }
        const Extended a = any(-41, 63, true);
        if (X87AtanToDouble(a, d)) {
            ++answered[2];
            differ("atan", a, d == static_cast<double>(Atan(a)));
        }
        const Extended u = k % 3 == 0 ? 1 - any(-64, -2, false) : any(-41, -1, true);
        const bool cosine = (k & 1) != 0;
        if (X87ArcSineToDouble(u, cosine, d)) {
            ++answered[3];
            differ(cosine ? "acos" : "asin", u, d == static_cast<double>(cosine ? Acos(u) : Asin(u)));
        }
    }
    differences.Finish(std::to_string(kCount) + " each, answered: f2xm1 " + std::to_string(answered[0]) +
                       ", log " + std::to_string(answered[1]) + ", atan " + std::to_string(answered[2]) +
                       ", asin and acos " + std::to_string(answered[3]));
    EXPECT_GT(answered[0], kCount * 99 / 100);
    EXPECT_GT(answered[1], kCount * 99 / 100);
    EXPECT_GT(answered[2], kCount * 9 / 10);
    EXPECT_GT(answered[3], kCount * 7 / 10);
}
#endif

} // namespace
} // namespace plotnik
