/*
 * Pins the engine's operators, called by name through WykonajDzialanie, together with the classes
 * Priorytet gives to tokens, the rounding to double, the 32-bit integer conversions and the random
 * draws. Tables of operands run through one parameterised test that compares values and another
 * that expects an exception instead of a result. Two pieces of global state are shared: TrybKata,
 * which one test changes and sets to 0 at its end, and the random seed, which the tests of the
 * draws set to 0 before they start.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <ostream>
#include <string>

#include "engine/faults.h"
#include "engine/functions.h"
#include "engine/x87_integers.h"
#include "extended_support.h"
#include "operators.h"

namespace plotnik {
namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
// The engine's own NaN, with the sign bit set. As an expected value in the tables it stands for
// any NaN; the exact bits are checked in a test of their own.
const double kNan = EngineNan();

// Comparing bits is the way to tell NaNs apart, since NaN equals nothing, not even itself, and ==
// says nothing about its sign.
std::uint64_t Bits(double d) {
    std::uint64_t b;
    std::memcpy(&b, &d, sizeof b);
    return b;
}

struct BinaryCase {
    double l;
    const char* name;
    double r;
    double expected;
};

void PrintTo(const BinaryCase& c, std::ostream* os) {
    *os << c.l << " " << c.name << " " << c.r;
}

class BinaryTest : public ::testing::TestWithParam<BinaryCase> {};

TEST_P(BinaryTest, Computes) {
    const BinaryCase& c = GetParam();
    const Extended v = WykonajDzialanie(c.l, c.name, c.r);
    // An expected NaN cannot be compared with ==, so it takes its own branch.
    if (std::isnan(c.expected)) {
        EXPECT_TRUE(IsNan(v)) << c.l << " " << c.name << " " << c.r << " gave " << static_cast<double>(v);
    } else {
        // The comparison is made in extended precision and is exact, so a result left unrounded
        // would fail: the extended sum of 0.1 and 0.2 is not the double 0.30000000000000004.
        EXPECT_EQ(v, c.expected) << c.l << " " << c.name << " " << c.r;
    }
    // The result always holds a double.
    EXPECT_TRUE(IsNan(v) || static_cast<Extended>(static_cast<double>(v)) == v);
}

// Division by zero gives plus infinity whatever the signs, for 0/0 as well, and raises nothing;
// that differs from the power operator, where a zero base with a negative exponent raises
// EZeroDivide.
INSTANTIATE_TEST_SUITE_P(
    Arithmetic, BinaryTest,
    ::testing::Values(BinaryCase{2, "+", 3, 5}, BinaryCase{2, "-", 3, -1}, BinaryCase{2, "*", 3, 6},
                      BinaryCase{7, "/", 2, 3.5}, BinaryCase{7, "/", 0, kInfinity},
                      BinaryCase{-7, "/", 0, kInfinity}, BinaryCase{0, "/", 0, kInfinity},
                      BinaryCase{-7, "/", -0.0, kInfinity}, BinaryCase{0.1, "+", 0.2, 0.30000000000000004},
                      BinaryCase{kInfinity, "-", kInfinity, kNan}, BinaryCase{0, "*", kInfinity, kNan}));

// The remainder takes the sign of the left operand: -7 mod 3 is -1 and 7 mod -3 is 1. A zero
// divisor gives 0. 0x1p-1030 is subnormal as a double and gives 0 on either side, even as the left
// operand of mod 3, where fmod would return it unchanged. fmod is exact, so it can supply the
// expected values for ordinary operands.
INSTANTIATE_TEST_SUITE_P(
    Mod, BinaryTest,
    ::testing::Values(BinaryCase{7, "mod", 0, 0}, BinaryCase{-7, "mod", 3, -1}, BinaryCase{7, "mod", -3, 1},
                      BinaryCase{7.5, "mod", 2, 1.5}, BinaryCase{0, "mod", 5, 0}, BinaryCase{7, "MOD", 4, 3},
                      BinaryCase{7, "mod", 0x1p-1030, 0}, BinaryCase{7, "mod", kInfinity, 7},
                      BinaryCase{7, "mod", kNan, 7}, BinaryCase{0x1p-1030, "mod", 3, 0},
                      BinaryCase{kInfinity, "mod", 3, 0}, BinaryCase{1e300, "mod", 7, std::fmod(1e300, 7.0)},
                      BinaryCase{0.3, "mod", 0.1, std::fmod(0.3, 0.1)}));

// With a NaN on either side the right operand comes out, so the order matters: NaN min 3 is 3, but
// 3 min NaN is NaN. Swapping the operands of the comparison would change this.
INSTANTIATE_TEST_SUITE_P(MinMax, BinaryTest,
                         ::testing::Values(BinaryCase{2, "min", 3, 2}, BinaryCase{2, "maks", 3, 3},
                                           BinaryCase{3, "min", 2, 2}, BinaryCase{3, "maks", 2, 3},
                                           BinaryCase{kNan, "min", 3, 3}, BinaryCase{kNan, "maks", 3, 3},
                                           BinaryCase{3, "min", kNan, kNan},
                                           BinaryCase{3, "maks", kNan, kNan}));

// The root operator v has its degree on the left and acts as a power with the reciprocal exponent:
// 3 v 8 is 2, -1 v 4 is 0.25, and an infinite degree gives exponent 0 and so 1. Unlike pow of the
// C library, 1 to an infinite power is NaN here. A negative base needs an integer exponent, so -8
// to the power 1/3 is NaN and not -2.
INSTANTIATE_TEST_SUITE_P(
    Power, BinaryTest,
    ::testing::Values(BinaryCase{2, "^", 10, 1024}, BinaryCase{0, "^", 0, 1}, BinaryCase{0, "^", 2, 0},
                      BinaryCase{-2, "^", 3, -8}, BinaryCase{-2, "^", 2, 4}, BinaryCase{2, "^", -2, 0.25},
                      BinaryCase{-8, "^", 1.0 / 3, kNan}, BinaryCase{kNan, "^", 0, 1},
                      BinaryCase{2, "^", 0.5, std::sqrt(2.0)}, BinaryCase{10, "^", -320, 1e-320},
                      BinaryCase{2, "^", kInfinity, kInfinity}, BinaryCase{0.5, "^", kInfinity, 0},
                      BinaryCase{1, "^", kInfinity, kNan}, BinaryCase{kInfinity, "^", -0.5, 0},
                      BinaryCase{-kInfinity, "^", 3, -kInfinity}, BinaryCase{3, "v", 8, 2},
                      BinaryCase{2, "v", 9, 3}, BinaryCase{-1, "v", 4, 0.25},
                      BinaryCase{0, "v", 5, kInfinity}, BinaryCase{2, "v", -4, kNan},
                      BinaryCase{0.5, "v", 3, 9}, BinaryCase{kInfinity, "v", 5, 1},
                      // The integer exponents end at 2^31 - 1: a negative base has a
                      // power up to there and none beyond; a tiny exponent is no integer.
                      BinaryCase{-1, "^", 2147483647, -1}, BinaryCase{-1, "^", -2147483647, -1},
                      BinaryCase{-1, "^", 2147483646, 1}, BinaryCase{-1, "^", 2147483648.0, kNan},
                      BinaryCase{-1, "^", 2147483646.5, kNan}, BinaryCase{-1, "^", 1e-320, kNan},
                      BinaryCase{-0.5, "^", -3, -8}, BinaryCase{0.5, "^", 1074, 0x1p-1074},
                      BinaryCase{0x1p-1074, "^", 0.5, 0x1p-537}));

// The base of log is on the left: 10 log 1000 is 3. Base 1 and operands that are zero or negative
// give NaN rather than an exception. hyp and odl both take the root of the sum of squares, so 3
// and 4 give 5.
INSTANTIATE_TEST_SUITE_P(LogHyp, BinaryTest,
                         ::testing::Values(BinaryCase{10, "log", 1000, 3}, BinaryCase{0.5, "log", 4, -2},
                                           BinaryCase{2, "log", 8, 3}, BinaryCase{1, "log", 5, kNan},
                                           BinaryCase{0, "log", 5, kNan}, BinaryCase{10, "log", 0, kNan},
                                           BinaryCase{10, "log", -5, kNan}, BinaryCase{-10, "log", 100, kNan},
                                           BinaryCase{3, "hyp", 4, 5}, BinaryCase{-3, "odl", 4, 5},
                                           BinaryCase{0, "hyp", 0, 0}, BinaryCase{0, "hyp", -7, 7},
                                           BinaryCase{kNan, "hyp", 3, kNan}, BinaryCase{0, "hyp", kNan, kNan},
                                           BinaryCase{kInfinity, "hyp", 3, kInfinity}));

// A name that is no operator gives infinity, not an exception, and so do constants like pi. A
// function of one argument takes the left operand and ignores the right: 4 SQR 2 is the square
// root of 4. With a spread of 0, gaus returns its mean.
INSTANTIATE_TEST_SUITE_P(Names, BinaryTest,
                         ::testing::Values(BinaryCase{1, "xyz", 2, kInfinity},
                                           BinaryCase{1, "", 2, kInfinity},
                                           BinaryCase{1, "hatanx", 2, kInfinity},
                                           BinaryCase{1, "pi", 2, kInfinity},
                                           BinaryCase{1, "=", 2, kInfinity}, BinaryCase{4, "SQR", 2, 2},
                                           BinaryCase{5, "gaus", 0, 5}));

TEST(Operators, NamesAreCaseInsensitiveFunctionsOfTheAngleUnit) {
    // 1 selects radians, which the expected sine of 1 relies on.
    TrybKata = 1;
    EXPECT_EQ(WykonajDzialanie(1, "SIN", 2), 0.8414709848078965);
    // Whole names only: a NUL byte makes another name.
    EXPECT_EQ(WykonajDzialanie(1, std::string_view("+\0", 2), 2), kInfinity);
    // The explicit length 2 keeps the NUL in the view; built from a plain C string it would end
    // after the plus sign and be a valid operator.
    EXPECT_EQ(Priorytet(std::string_view("+\0", 2)), 0);
    // TrybKata is global, so it is set back for the tests that follow. The checks above use EXPECT
    // because a failing ASSERT would return before this line.
    TrybKata = 0;
}

struct FaultCase {
    double l;
    const char* name;
    double r;
    bool divisionByZero; // otherwise overflow
};

void PrintTo(const FaultCase& c, std::ostream* os) {
    *os << c.l << " " << c.name << " " << c.r;
}

class FaultTest : public ::testing::TestWithParam<FaultCase> {};

TEST_P(FaultTest, Raises) {
    const FaultCase& c = GetParam();
    if (c.divisionByZero) {
        EXPECT_THROW(WykonajDzialanie(c.l, c.name, c.r), EZeroDivide);
    } else {
        EXPECT_THROW(WykonajDzialanie(c.l, c.name, c.r), EOverflow);
    }
}

// A negative power is the reciprocal of the positive one, which decides the fault: 10^-5000 raises
// overflow, as 10^5000 is past even the extended range, although the result itself would be tiny.
// 10^-320 in the value table succeeds because 1e320 still fits in extended. A root of degree -2 of
// zero is zero to the power -0.5, hence a division by zero.
INSTANTIATE_TEST_SUITE_P(
    Cases, FaultTest,
    ::testing::Values(FaultCase{0, "^", -1, true}, FaultCase{-0.0, "^", -2, true},
                      FaultCase{0, "^", -0.5, true}, FaultCase{0, "^", EngineNan(), true},
                      FaultCase{-2, "v", 0, true}, FaultCase{-1, "v", 0, true},
                      FaultCase{0.1, "^", -100000, true}, // underflows to 0, then 1/0
                      FaultCase{10, "^", 400, false}, FaultCase{1e308, "*", 10, false},
                      FaultCase{1.5e308, "hyp", 1.5e308, false}, FaultCase{10, "^", -5000, false},
                      FaultCase{10, "^", 1e10, false}, FaultCase{1e300, "/", 1e-300, false},
                      FaultCase{2, "^", 2147483647, false}, FaultCase{1.7e308, "+", 1.7e308, false}));

// The largest double is 2^1024 - 2^971, and the next step would be 2^1024. Halfway, at 2^1024 -
// 2^970, rounding to even goes up and raises. The second check stays below that tie by 1e290,
// about ten extended steps at this size, so the subtraction is not lost. An infinite argument
// passes through without a fault.
TEST(Operators, RoundingToDoubleOverflowsOnlyPastTheLastHalfStep) {
    EXPECT_EQ(ToDouble(Ext(0x1p1024L) - Ext(0x1p971L)), std::numeric_limits<double>::max());
    EXPECT_EQ(ToDouble(-(Ext(0x1p1024L) - Ext(0x1p970L) - Ext(1e290L))), -std::numeric_limits<double>::max());
    EXPECT_THROW(ToDouble(Ext(0x1p1024L) - Ext(0x1p970L)), EOverflow);
    EXPECT_THROW(ToDouble(-Ext(1e400L)), EOverflow);
    EXPECT_EQ(ToDouble(-Ext(std::numeric_limits<long double>::infinity())), -kInfinity);
}

TEST(Operators, FaultMessages) {
    EXPECT_STREQ(EZeroDivide().what(), "Floating point division by zero");
    EXPECT_STREQ(EOverflow().what(), "Floating point overflow");
    EXPECT_STREQ(ERangeError().what(), "");
}

TEST(Operators, NanOperandsPassThroughWithTheirSign) {
    const double nan = EngineNan();
    EXPECT_EQ(Bits(nan), 0xFFF8000000000000u);
    EXPECT_EQ(Bits(static_cast<double>(WykonajDzialanie(nan, "+", 1))), Bits(nan));
    EXPECT_EQ(Bits(static_cast<double>(WykonajDzialanie(2, "*", nan))), Bits(nan));
    EXPECT_EQ(Bits(static_cast<double>(WykonajDzialanie(nan, "/", 0))),
              Bits(kInfinity)); // the test comes first
    // fabs clears the sign bit, which gives a NaN distinguishable from the engine's. The
    // subtraction has to hand on this operand rather than replace it with the engine's NaN.
    const double positive = std::fabs(nan);
    EXPECT_EQ(Bits(static_cast<double>(WykonajDzialanie(positive, "-", 1))), Bits(positive));
    // Taking magnitudes clears the sign.
    EXPECT_EQ(Bits(static_cast<double>(WykonajDzialanie(nan, "hyp", 3))), Bits(positive));
    // Invalid operations give the engine's NaN.
    EXPECT_EQ(Bits(static_cast<double>(WykonajDzialanie(kInfinity, "-", kInfinity))), Bits(nan));
    EXPECT_EQ(Bits(static_cast<double>(WykonajDzialanie(-8, "^", 0.5))), Bits(nan));
}

struct ClassCase {
    std::string token;
    int cls;
};

void PrintTo(const ClassCase& c, std::ostream* os) {
    *os << "«" << c.token << "»";
}

class PriorytetTest : public ::testing::TestWithParam<ClassCase> {};

TEST_P(PriorytetTest, Classifies) {
    EXPECT_EQ(Priorytet(GetParam().token), GetParam().cls) << GetParam().token;
}

// 100 marks functions of one argument, and the empty token too. Operators of two operands run from
// 1 for plus and minus up to 7 for ^ and v, and brackets, numbers, constants and unknown words get
// 0. Case does not matter, but the whole name has to match: mods and minim are 0 although they
// begin with an operator's name.
INSTANTIATE_TEST_SUITE_P(
    Cases, PriorytetTest,
    ::testing::Values(ClassCase{"", 100}, ClassCase{"SIN", 100}, ClassCase{"!", 100}, ClassCase{"ln", 100},
                      ClassCase{"znak", 100}, ClassCase{"hactg", 100}, ClassCase{"maks", 2},
                      ClassCase{"MOD", 6}, ClassCase{"(", 0}, ClassCase{")", 0}, ClassCase{"=", 0},
                      ClassCase{"30", 0}, ClassCase{"pi", 0}, ClassCase{"le", 0}, ClassCase{"x", 0},
                      ClassCase{"hatanek", 100}, ClassCase{"abcde", 0}, ClassCase{"^", 7}, ClassCase{"v", 7},
                      ClassCase{"*", 6}, ClassCase{"/", 6}, ClassCase{"log", 5}, ClassCase{"gaus", 4},
                      ClassCase{"los", 4}, ClassCase{"hyp", 3}, ClassCase{"odl", 3}, ClassCase{"min", 2},
                      ClassCase{"+", 1}, ClassCase{"-", 1}, ClassCase{"mods", 0}, ClassCase{"minim", 0},
                      ClassCase{"sinus", 0},
                      // The list text has "||": a token made of "|" and whole entries matches it.
                      ClassCase{"|", 100}, ClassCase{"||", 100}, ClassCase{"|abs", 100},
                      ClassCase{"!||", 100}, ClassCase{"!||||", 0}, ClassCase{"s|cos", 0},
                      ClassCase{"ab|", 0}));

TEST(IntegerHelpers, ExtendedTruncationKeepsTheLow32Bits) {
    // The value is cut towards zero to a 64-bit integer, of which the low 32 bits remain: 2^40 + 5
    // gives 5 and -2^32 - 7 gives -7. NaN, infinity and 1e30 do not fit in 64 bits; the x87 then
    // stores the integer indefinite, the same pattern as -2^63, whose low half is zero.
    const std::pair<Extended, std::int32_t> cases[] = {
        {Ext(0.9L), 0},
        {-Ext(0.9L), 0},
        {-Ext(1.5L), -1},
        {Ext(330.99L), 330},
        {-Ext(166.5L), -166},
        {Ext(0x1p40L) + 5, 5},
        {-Ext(0x1p32L) - 7, -7},
        {Ext(std::numeric_limits<long double>::quiet_NaN()), 0},
        {Ext(std::numeric_limits<long double>::infinity()), 0},
        {-Ext(0x1p63L), 0},
        {Ext(1e30L), 0},
    };
    for (const auto& [v, expected] : cases)
        EXPECT_EQ(TruncLow32(v), expected) << static_cast<double>(v);
}

TEST(IntegerHelpers, TruncateAndWrapAt32Bits) {
    EXPECT_EQ(CzescCalkowita(-2.7), -2);
    EXPECT_EQ(CzescCalkowita(2.7), 2);
    EXPECT_EQ(CzescCalkowita(-0.0), 0);
    EXPECT_EQ(Floor32(-2.5), -3);
    EXPECT_EQ(Ceil32(-2.5), -2);
    // 2^31 has the bit pattern of the smallest 32-bit integer, which is what remains here. It is
    // written as -2147483647 - 1 because 2147483648 does not fit an int. Two lines on, the floor
    // is 2^32 + 2, and the low half leaves 2.
    EXPECT_EQ(Floor32(2147483648.0), -2147483647 - 1);
    EXPECT_EQ(Ceil32(2147483647.5), -2147483647 - 1);
    EXPECT_EQ(Floor32(4294967298.5), 2);
    // The integer indefinite has a zero low half.
    EXPECT_EQ(Floor32(EngineNan()), 0);
    EXPECT_EQ(Ceil32(kInfinity), 0);
    EXPECT_EQ(Floor32(-kInfinity), 0);
    EXPECT_EQ(Floor32(1e19), 0);
    EXPECT_EQ(CzescCalkowita(-1e30), 0);
}

TEST(Random, StartsFromZeroAndFollowsTheSequence) {
    SetSeed(0);
    const double expected[] = {1, 1, 6, 2, 2, 5};
    // The seed steps by s * 134775813 + 1 modulo 2^32, and a draw takes the high half of the new
    // seed times the span. For the third draw, 3698175007 * 6 / 2^32 is 5.17, so 5 is added to the
    // lower end 1 and gives 6.
    const std::uint32_t seeds[] = {1, 134775814, 3698175007u, 870078620};
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(WykonajDzialanie(1, "los", 6), expected[k]) << "draw " << k;
        if (k < 4) {
            EXPECT_EQ(Seed(), seeds[k]);
        }
    }
}

// The ends are cut towards zero first, so 1.9 and 3.9 draw from 1 to 3. The span is the upper end
// minus the lower plus one; for 6 los 1 it is -4, the draw adds -4 to -1, and the results run from
// 2 to 5, without reaching either end.
TEST(Random, DrawsStayInTheirRanges) {
    SetSeed(0);
    for (int k = 0; k < 2000; ++k) {
        const double a = static_cast<double>(WykonajDzialanie(6, "los", 1));
        EXPECT_TRUE(a >= 2 && a <= 5) << a;
        const double b = static_cast<double>(WykonajDzialanie(1.9, "los", 3.9));
        EXPECT_TRUE(b >= 1 && b <= 3) << b;
        const double c = static_cast<double>(WykonajDzialanie(-2.5, "los", 2.5));
        EXPECT_TRUE(c >= -2 && c <= 2) << c;
    }
    // Reversed ends across zero: the 32-bit difference still works.
    for (int k = 0; k < 200; ++k) {
        const double d = static_cast<double>(WykonajDzialanie(1, "los", -5));
        EXPECT_TRUE(d >= -4 && d <= 0) << d;
    }
    EXPECT_EQ(WykonajDzialanie(5, "los", 5), 5);
    const std::uint32_t before = Seed();
    // The span is 4 - 5 + 1 = 0, so the result is fixed at 5. The seed must advance all the same;
    // skipping the step here would shift the later draws of a sequence.
    EXPECT_EQ(WykonajDzialanie(5, "los", 4), 5);
    EXPECT_NE(Seed(), before); // a step is still taken
}

TEST(Random, GausIsCentredOnItsMean) {
    SetSeed(0);
    double sum = 0, squares = 0;
    const int n = 20000;
    for (int k = 0; k < n; ++k) {
        const double v = static_cast<double>(WykonajDzialanie(10, "gaus", 2));
        sum += v;
        // Deviations are taken from the known mean 10, not from the sample's own, so this measures
        // the spread around the requested centre.
        squares += (v - 10) * (v - 10);
    }
    // With 20000 draws of spread 2 the mean has a standard error of about 0.014 and the spread one
    // of about 0.01, so 0.05 leaves room for chance but not for a wrong scale. The fixed seed
    // makes the outcome repeatable.
    EXPECT_NEAR(sum / n, 10, 0.05);
    EXPECT_NEAR(std::sqrt(squares / n), 2, 0.05);
}

} // namespace
} // namespace plotnik
