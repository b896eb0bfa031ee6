// The portable backend against the processor's own x87: + - * / fmod sqrt,
// the conversions, comparisons and roundings bit for bit on millions of
// random operands (normal, subnormal, near the ends of the range, signed
// zeros, infinities, quiet and signalling NaNs), and the number texts both
// ways. Runs where the portable engine is built and long double is the x87
// type (x86-64); elsewhere it has nothing to compare with and is skipped.
// PLOTNIK_DIFFERENTIAL_PAIRS sets the number of random pairs per operation
// (1,000,000 by default).
#include <gtest/gtest.h>

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iostream>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "difference_count.h"
#include "engine/extended.h"
#include "engine/number_text.h"
#if PLOTNIK_PORTABLE_ENGINE
#endif

namespace plotnik {
namespace {

#if PLOTNIK_PORTABLE_ENGINE && LDBL_MANT_DIG == 64 && LDBL_MAX_EXP == 16384
constexpr bool kComparable = true;
#else
constexpr bool kComparable = false;
#endif

#if PLOTNIK_PORTABLE_ENGINE
using Ld = long double;

long Pairs() {
    const char* n = std::getenv("PLOTNIK_DIFFERENTIAL_PAIRS");
    return n != nullptr ? std::atol(n) : 1000000;
}

ExtendedBits LdBits(long double v) {
    return BitsOf(FromLongDouble(v));
}

bool SameBits(Extended a, long double b) {
    const ExtendedBits x = BitsOf(a), y = LdBits(b);
    return x.significand == y.significand && x.signExponent == y.signExponent;
}

std::string Show(Extended v) {
    char buf[64];
    const ExtendedBits b = BitsOf(v);
    std::snprintf(buf, sizeof buf, "%04x:%016llx", b.signExponent,
                  static_cast<unsigned long long>(b.significand));
    return buf;
}

// Random operands of every kind the x87 computes with (its canonical
// encodings; pseudo-denormals and unnormals are never made).
class Operands {
  public:
    explicit Operands(std::uint64_t seed) : random_(seed) {}

    Extended Next() {
        const unsigned kind = static_cast<unsigned>(random_() % 100);
        const std::uint16_t sign = (random_() & 1) ? 0x8000 : 0;
        const std::uint64_t s = random_();
        if (kind < 30) { // any normal number
            return ExtendedFromBits(static_cast<std::uint16_t>(sign | (1 + random_() % 0x7ffe)),
                                    s | (1ull << 63));
        }
        if (kind < 50) { // a double
            double d;
            const std::uint64_t bits = random_();
            std::memcpy(&d, &bits, sizeof d);
            return Extended(d);
        }
        if (kind < 65) { // moderate exponents, where sums cancel and carry
            return ExtendedFromBits(static_cast<std::uint16_t>(sign | (16383 - 70 + random_() % 140)),
                                    s | (1ull << 63));
        }
        if (kind < 72) { // near the bottom of the range, subnormals included
            const std::uint16_t e = static_cast<std::uint16_t>(random_() % 80);
            return e == 0 ? ExtendedFromBits(sign, s >> (random_() % 64) & ~(1ull << 63))
                          : ExtendedFromBits(static_cast<std::uint16_t>(sign | e), s | (1ull << 63));
        }
        if (kind < 79) { // near the top of the range
            return ExtendedFromBits(static_cast<std::uint16_t>(sign | (0x7ffe - random_() % 80)),
                                    s | (1ull << 63));
        }
        if (kind < 83) return ExtendedFromBits(sign, 0);
        if (kind < 86) return ExtendedFromBits(sign | 0x7fff, 1ull << 63);
        if (kind < 89) { // quiet NaN
            return ExtendedFromBits(sign | 0x7fff,
                                    (3ull << 62) | (s >> (random_() % 64) & ((1ull << 62) - 1)));
        }
        if (kind < 91) { // signalling NaN
            std::uint64_t payload = s & ((1ull << 62) - 1);
            if (payload == 0) payload = 1;
            return ExtendedFromBits(sign | 0x7fff, (1ull << 63) | payload);
        }
        if (kind < 95) return Extended(static_cast<std::int64_t>(random_() % 2001) - 1000);
        // small integers and simple fractions, equal magnitudes
        return Extended(static_cast<double>(random_() % 64) / 8);
    }

    std::mt19937_64& random() { return random_; }

  private:
    std::mt19937_64 random_;
};

// The same operation on the x87 and on the portable type, bit for bit.
void CompareBinary(const char* name, long seed, const std::function<Extended(Extended, Extended)>& portable,
                   const std::function<Ld(Ld, Ld)>& native) {
    Operands operands(static_cast<std::uint64_t>(seed));
    const long n = Pairs();
    DifferenceCount differences(name);
    Extended a = operands.Next();
    for (long k = 0; k < n; ++k) {
        // Now and then the second operand is the first one nudged, for
        // cancellation and ties.
        Extended b = operands.Next();
        if (k % 7 == 0 && IsFinite(a))
            b = ExtendedFromBits(BitsOf(a).signExponent ^ (k % 14 == 0 ? 0x8000 : 0),
                                 BitsOf(a).significand + operands.random()() % 5 - 2);
        if (k % 11 == 0 && IsFinite(a) && BitsOf(a).signExponent % 0x8000 > 80) // exponents apart by up to 70
            b = ExtendedFromBits(
                static_cast<std::uint16_t>(BitsOf(a).signExponent - operands.random()() % 70),
                operands.random()() | (1ull << 63));
        if ((BitsOf(b).signExponent & 0x7fff) != 0 && (BitsOf(b).signExponent & 0x7fff) != 0x7fff &&
            (BitsOf(b).significand >> 63) == 0)
            b = ExtendedFromBits(BitsOf(b).signExponent, BitsOf(b).significand | (1ull << 63));
        if ((BitsOf(b).signExponent & 0x7fff) == 0 &&
            (BitsOf(b).significand >> 63) != 0) // no pseudo-denormals
            b = ExtendedFromBits(BitsOf(b).signExponent, BitsOf(b).significand & ~(1ull << 63));
        const Extended p = portable(a, b);
        const Ld x = native(ToLongDouble(a), ToLongDouble(b));
        differences.Check(SameBits(p, x), [&] {
            std::ostringstream o;
            o << "(" << Show(a) << ", " << Show(b) << "): portable " << Show(p) << ", x87 "
              << Show(FromLongDouble(x));
            return o.str();
        });
        a = operands.Next();
    }
    differences.Finish(std::to_string(n) + " pairs");
}
#endif

class PortableArithmetic : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!kComparable) GTEST_SKIP() << "needs the portable engine and an x87 long double to compare with";
    }
};

#if PLOTNIK_PORTABLE_ENGINE
// volatile: every operation is one x87 instruction on values in memory.
Ld NativeAdd(Ld a, Ld b) {
    volatile Ld x = a, y = b;
    return x + y;
}
Ld NativeSub(Ld a, Ld b) {
    volatile Ld x = a, y = b;
    return x - y;
}
Ld NativeMul(Ld a, Ld b) {
    volatile Ld x = a, y = b;
    return x * y;
}
Ld NativeDiv(Ld a, Ld b) {
    volatile Ld x = a, y = b;
    return x / y;
}
#endif

TEST_F(PortableArithmetic, AddSubtractMultiplyDivideAreTheX87s) {
#if PLOTNIK_PORTABLE_ENGINE
    CompareBinary(
        "add", 1, [](Extended a, Extended b) { return a + b; }, NativeAdd);
    CompareBinary(
        "subtract", 2, [](Extended a, Extended b) { return a - b; }, NativeSub);
    CompareBinary(
        "multiply", 3, [](Extended a, Extended b) { return a * b; }, NativeMul);
    CompareBinary(
        "divide", 4, [](Extended a, Extended b) { return a / b; }, NativeDiv);
#endif
}

TEST_F(PortableArithmetic, FmodAndSqrtAreTheX87s) {
#if PLOTNIK_PORTABLE_ENGINE
    CompareBinary(
        "fmod", 5, [](Extended a, Extended b) { return Fmod(a, b); },
        [](Ld a, Ld b) { return std::fmod(a, b); });
    CompareBinary(
        "sqrt", 6, [](Extended a, Extended) { return Sqrt(a); }, [](Ld a, Ld) { return std::sqrt(a); });
    CompareBinary(
        "sqrt of |a|", 7, [](Extended a, Extended) { return Sqrt(Fabs(a)); },
        [](Ld a, Ld) { return std::sqrt(std::fabs(a)); });
#endif
}

TEST_F(PortableArithmetic, RoundingsAndIntegerPartsAreTheX87s) {
#if PLOTNIK_PORTABLE_ENGINE
    CompareBinary(
        "trunc", 8, [](Extended a, Extended) { return Trunc(a); }, [](Ld a, Ld) { return std::trunc(a); });
    CompareBinary(
        "nearbyint", 9, [](Extended a, Extended) { return NearbyInt(a); },
        [](Ld a, Ld) { return std::nearbyintl(a); });
    CompareBinary(
        "negate", 10, [](Extended a, Extended) { return -a; }, [](Ld a, Ld) { return -a; });
    CompareBinary(
        "fabs", 11, [](Extended a, Extended) { return Fabs(a); }, [](Ld a, Ld) { return std::fabs(a); });
#endif
}

TEST_F(PortableArithmetic, ConversionsAndComparisonsAreTheX87s) {
#if PLOTNIK_PORTABLE_ENGINE
    Operands operands(12);
    const long n = Pairs();
    DifferenceCount differences("conversions and comparisons");
    auto fail = [&](const std::string& what) { differences.Check(false, [&] { return what; }); };
    for (long k = 0; k < n; ++k) {
        const Extended a = operands.Next();
        Extended b = k % 3 == 0 ? a : operands.Next();
        if (k % 5 == 0) b = -a;
        const Ld x = ToLongDouble(a), y = ToLongDouble(b);
        // To double, rounded (a NaN keeps the top of its payload).
        const volatile Ld vx = x;
        const double nd = static_cast<double>(vx), pd = static_cast<double>(a);
        if (std::memcmp(&nd, &pd, sizeof nd) != 0) fail("to double of " + Show(a));
        // From double, exactly.
        if (!SameBits(Extended(pd), static_cast<Ld>(pd))) fail("from double " + Show(a));
        // Comparisons.
        if ((a == b) != (x == y) || (a != b) != (x != y) || (a < b) != (x < y) || (a <= b) != (x <= y) ||
            (a > b) != (x > y) || (a >= b) != (x >= y))
            fail("comparing " + Show(a) + " and " + Show(b));
        if (IsNan(a) != std::isnan(x) || IsInf(a) != std::isinf(x) || IsFinite(a) != std::isfinite(x) ||
            SignBit(a) != std::signbit(x))
            fail("classifying " + Show(a));
        // To a 64-bit integer as the x87 stores it (fistp after trunc): the
        // indefinite -2^63 outside the range.
        const bool inRange = x >= -0x1p63L && x < 0x1p63L;
        const std::int64_t ni = inRange ? static_cast<std::int64_t>(x) : INT64_MIN;
        if (static_cast<std::int64_t>(a) != ni) fail("to int64 " + Show(a));
        // From a 64-bit integer, exactly.
        const auto i = static_cast<std::int64_t>(operands.random()()) >> (operands.random()() % 64);
        if (!SameBits(Extended(i), static_cast<Ld>(i))) fail("from int64 " + std::to_string(i));
        const auto u = static_cast<std::uint64_t>(operands.random()()) >> (operands.random()() % 64);
        if (!SameBits(Extended(u), static_cast<Ld>(u))) fail("from uint64 " + std::to_string(u));
    }
    differences.Finish(std::to_string(n) + " operands");
#endif
}

TEST_F(PortableArithmetic, NumberTextsAreTheLibrarys) {
#if PLOTNIK_PORTABLE_ENGINE
    std::mt19937_64 random(13);
    const long n = Pairs() / 10;
    DifferenceCount differences("number texts");
    auto fail = [&](const std::string& what) { differences.Check(false, [&] { return what; }); };
    for (long k = 0; k < n; ++k) {
        // A decimal text: up to 30 digits, a point somewhere, an exponent
        // over and beyond the extended range, subnormals included.
        std::string text;
        const int digits = 1 + static_cast<int>(random() % 30);
        for (int d = 0; d < digits; ++d)
            text += static_cast<char>('0' + random() % 10);
        text.insert(text.begin() + static_cast<long>(random() % (text.size() + 1)), '.');
        text += 'e';
        text += std::to_string(static_cast<int>(random() % 10000) - 5000);
        const Extended p = ParseDecimalText(text.c_str());
        const Ld x = strtold(text.c_str(), nullptr);
        if (!SameBits(p, x))
            fail("reading " + text + ": portable " + Show(p) + ", library " + Show(FromLongDouble(x)));
        // 18 digits of a value: any finite non-zero extended value.
        Extended v = ExtendedFromBits(static_cast<std::uint16_t>(random() % 0x7fff), random() | (1ull << 63));
        if ((BitsOf(v).signExponent & 0x7fff) == 0) v = ExtendedFromBits(0, random() >> 1 | 1);
        if (k % 4 == 0) { // an integer of 19 or 20 digits: ties at 18 digits
            const std::uint64_t i = random() / 10 * 10 + 5;
            v = Extended(i);
        }
        char mine[64], theirs[64];
        char* end = ScientificText17(v, mine);
        char* theirEnd =
            std::to_chars(theirs, theirs + sizeof theirs, ToLongDouble(v), std::chars_format::scientific, 17)
                .ptr;
        if (std::string(mine, end) != std::string(theirs, theirEnd))
            fail("writing " + Show(v) + ": portable " + std::string(mine, end) + ", library " +
                 std::string(theirs, theirEnd));
    }
    differences.Finish(std::to_string(n) + " texts and values");
#endif
}

#if PLOTNIK_PORTABLE_ENGINE
// The sine and cosine shortcut of the portable backend gives the double that
// the correctly rounded path gives, wherever it answers (on any processor).
TEST(PortableSinCos, TheShortcutIsTheCorrectlyRoundedPathRounded) {
    std::mt19937_64 random(14);
    std::vector<double> args;
    for (int k = 1; k < 200000; ++k) { // next to multiples of pi/4, where reduction cancels
        const double r = static_cast<double>(k * 0.785398163397448309615660845819875721L);
        args.push_back(r);
        args.push_back(std::nextafter(r, 0.0));
    }
    std::uniform_real_distribution<double> exponent(-45, 21);
    for (int k = 0; k < 400000; ++k)
        args.push_back(std::exp2(exponent(random)) * ((random() & 1) ? -1 : 1));
    long answered = 0;
    DifferenceCount differences("sine and cosine shortcut");
    for (const double r : args) {
        for (const bool cosine : {false, true}) {
            double fast;
            if (!SinCosToDouble(r, cosine, fast)) continue;
            ++answered;
            const double full = static_cast<double>(cosine ? Cos(Extended(r)) : Sin(Extended(r)));
            differences.Check(std::memcmp(&fast, &full, sizeof fast) == 0, [&] {
                std::ostringstream o;
                o << std::hexfloat << r << (cosine ? " cos " : " sin ") << fast << " against " << full;
                return o.str();
            });
        }
    }
    std::ostringstream tally;
    tally << "answered " << answered << " of " << 2 * args.size();
    differences.Finish(tally.str());
    EXPECT_GT(answered, static_cast<long>(2 * args.size() * 9 / 10));
}

// The tangent rounded to double: its shortcut gives what rounding the
// correctly rounded 64-bit value gives.
TEST(PortableShortcuts, TangentIsTheCorrectlyRoundedPathRounded) {
    std::mt19937_64 random(15);
    std::uniform_real_distribution<double> exponent(-45, 21);
    long count = 0;
    DifferenceCount differences("tangent shortcut");
    auto check = [&](double fast, Extended full, double arg) {
        ++count;
        const double f = static_cast<double>(full);
        differences.Check(std::memcmp(&fast, &f, sizeof f) == 0, [&] {
            std::ostringstream o;
            o << std::hexfloat << "tan(" << arg << "): " << fast << " against " << f;
            return o.str();
        });
    };
    for (int k = 0; k < 150000; ++k) {
        const double r = std::exp2(exponent(random)) * ((random() & 1) ? -1 : 1);
        check(TanToDouble(r), Tan(Extended(r)), r);
    }
    for (int k = 1; k < 100000; ++k) { // next to multiples of pi/4
        const double r = static_cast<double>(k * 0.785398163397448309615660845819875721L);
        check(TanToDouble(r), Tan(Extended(r)), r);
        check(TanToDouble(std::nextafter(r, 0.0)), Tan(Extended(std::nextafter(r, 0.0))), r);
    }
    differences.Finish(std::to_string(count) + " values");
}
#endif

} // namespace
} // namespace plotnik
