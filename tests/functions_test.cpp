/*
 * Checks the engine's named functions, its angle conversions and its error reporting against exact
 * double values. Most cases go through Apply, which sets the global angle unit TrybKata, calls
 * WykonajDzialanie and rounds the result to double. Rows of Case hold a value to return, rows of
 * Fault an exception to raise, and other tests evaluate whole expressions with ObliczWyrazenie. A
 * range error is a third outcome: it reaches the fixture as a message while the evaluation goes
 * on. The unit and the message handler outlive a single call, so the fixture sets them before a
 * test and resets them after it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <iostream>
#include <limits>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "engine/expression.h"
#include "engine/faults.h"
#include "engine/functions.h"
#include "engine/number_text.h"
#include "extended_support.h"
#include "operators.h"

namespace plotnik {
namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
// Its sign bit is set, so std::fabs(kNan) gives the tests a second NaN that differs from it in
// that bit.
const double kNan = EngineNan();
// Values for TrybKata. The tests also use -1, 4 and 7 to show that a unit outside this range
// leaves angles as they are.
constexpr int kDeg = 0, kRad = 1, kGrad = 2, kCycles = 3;

// Comparing bit patterns tells apart what == cannot: 0 from -0, and one NaN from another. The
// memcpy reads the representation without breaking the aliasing rules.
std::uint64_t Bits(double d) {
    std::uint64_t b;
    std::memcpy(&b, &d, sizeof b);
    return b;
}

#if PLOTNIK_PORTABLE_ENGINE
// How many doubles apart a and b are (same sign, finite), or a large number.
std::uint64_t UlpDistance(double a, double b) {
    // Comes before the NaN test, so that two identical NaNs are at distance 0.
    if (Bits(a) == Bits(b)) return 0;
    // The all-ones value exceeds every limit a caller may set. Zeros of opposite sign end here
    // too, as their sign bits differ.
    if (std::isnan(a) || std::isnan(b) || std::signbit(a) != std::signbit(b)) return ~std::uint64_t{0};
    // Without the sign bit, the patterns of finite doubles are integers in order of magnitude, so
    // neighbours differ by 1: 1.0 and the next double above it give 1.
    const std::uint64_t x = Bits(a) & ~(std::uint64_t{1} << 63), y = Bits(b) & ~(std::uint64_t{1} << 63);
    return x > y ? x - y : y - x;
}
// Measured on x86-64 against the x87 library (see docs/portable-engine.md).
constexpr int kPortableSinCosOneUlpLimit = 30; // 6 of 727,792 measured
#endif

// Collects the math library's range-error reports for one test.
class FunctionsTest : public ::testing::Test {
  protected:
    // The handler captures this fixture, so it must not stay installed once the test object is
    // gone; TearDown removes it.
    void SetUp() override {
        TrybKata = kDeg;
        SetRangeErrorHandler([this](const std::string& m) { messages.push_back(m); });
    }
    void TearDown() override {
        SetRangeErrorHandler(nullptr);
        TrybKata = kDeg;
    }
    // Leaves TrybKata at the given unit, and lets the engine's exceptions through to the caller.
    // Every expected result depends on a alone, so the third argument, 12345, must not influence
    // any of them. The cast rounds to double before anything is compared.
    double Apply(int unit, const char* name, double a) {
        TrybKata = unit;
        return static_cast<double>(WykonajDzialanie(a, name, 12345));
    }
    // In the order reported. A test that counts reports in several stages has to clear it in
    // between.
    std::vector<std::string> messages;
};

// One call and its result. A NaN in expected accepts a NaN of either sign; a zero in expected must
// match in sign as well.
struct Case {
    int unit;
    const char* name;
    double a;
    double expected;
};

// Found by GoogleTest through the argument's namespace, so that a failing row is named by
// function, argument and unit.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name << "(" << c.a << ") unit " << c.unit;
}

class FunctionTable : public FunctionsTest, public ::testing::WithParamInterface<Case> {};

TEST_P(FunctionTable, Computes) {
    const Case& c = GetParam();
    const double v = Apply(c.unit, c.name, c.a);
    // A NaN is unequal even to itself, so EXPECT_EQ could not check these rows.
    if (std::isnan(c.expected)) {
        EXPECT_TRUE(std::isnan(v)) << c.name << "(" << c.a << ") in unit " << c.unit << " gave " << v;
    } else {
        EXPECT_EQ(v, c.expected) << c.name << "(" << c.a << ") in unit " << c.unit;
        // 0 == -0 holds, so the sign needs its own check: sin(-0.0) has to stay -0.0, while
        // znak(-0.0) has to give +0.
        EXPECT_EQ(std::signbit(v), std::signbit(c.expected)) << c.name << "(" << c.a << ")";
    }
    // No row of these tables may cause a range-error report; arguments that do belong in the
    // separate hyperbolic test.
    EXPECT_TRUE(messages.empty());
}

// The cosine of 90 degrees is 6.1e-17 and not 0, because the angle is rounded to a double before
// the cosine is taken and that double is slightly off a quarter turn; the tangent is the matching
// large number. Sine and cosine give NaN from 2^53 upwards in magnitude, and for infinities.
INSTANTIATE_TEST_SUITE_P(
    Trigonometric, FunctionTable,
    ::testing::Values(Case{kDeg, "sin", 30, 0.5}, Case{kDeg, "cos", 90, 6.123233995736766e-17},
                      Case{kDeg, "tan", 90, 1.633123935319537e16}, Case{kDeg, "tg", 45, 0.9999999999999999},
                      Case{kDeg, "cot", 0, kInfinity},
                      Case{kDeg, "ctg", 45,
                           1} /* 1/0.9999999999999999 is 1 + 2^-53 in extended: a tie, to even */,
                      Case{kGrad, "sin", 100, 1}, Case{kCycles, "cos", 0.5, -1}, Case{kRad, "sin", 0, 0},
                      Case{kRad, "sin", -0.0, -0.0}, Case{kRad, "sin", 0x1p53, kNan},
                      Case{kRad, "cos", -0x1p53, kNan}, Case{kRad, "sin", kInfinity, kNan},
                      Case{kDeg, "cos", -kInfinity, kNan}, Case{kRad, "tan", kInfinity, kNan},
                      Case{kRad, "cot", kInfinity, kNan},
                      // Outside 0 to 3 nothing converts.
                      Case{7, "sin", 1.5707963267948966, 1}, Case{-1, "asin", 1, 1.5707963267948966}));

// Results come back in the current unit: a quarter turn is 90 in degrees, 100 in grads and 0.25 in
// cycles. The arccotangent follows the sign of its argument, so -1 gives -45 and not 135, and 0
// gives infinity. The arguments just past 1 and -1 check that the domain ends there.
INSTANTIATE_TEST_SUITE_P(Inverse, FunctionTable,
                         ::testing::Values(Case{kDeg, "asin", 1, 90}, Case{kDeg, "acos", -1, 180},
                                           Case{kDeg, "atan", 1, 45}, Case{kDeg, "atg", kInfinity, 90},
                                           Case{kDeg, "asin", 1.0000001, kNan},
                                           Case{kDeg, "acos", -1.0000001, kNan},
                                           Case{kDeg, "acot", 0, kInfinity}, Case{kDeg, "acot", 1, 45},
                                           Case{kDeg, "actg", -1, -45}, Case{kDeg, "acot", kInfinity, 0},
                                           Case{kGrad, "acos", 0, 100}, Case{kCycles, "asin", 1, 0.25},
                                           Case{kRad, "asin", 1, 1.5707963267948966},
                                           Case{kRad, "acos", 1, 0}));

// Arguments of hsin and its relatives are converted like angles: 57.29577951308232 degrees is 1
// radian, so the result is the hyperbolic sine of 1. For hacot, 2 gives the same value as hatan of
// 0.5, 1 and -1 give infinities of their sign, 0.5 gives NaN, and 0 gives infinity.
INSTANTIATE_TEST_SUITE_P(
    Hyperbolic, FunctionTable,
    ::testing::Values(Case{kDeg, "hsin", 57.29577951308232, 1.1752011936438014},
                      Case{kRad, "hsin", 1, 1.1752011936438014}, Case{kDeg, "hcos", 0, 1},
                      Case{kRad, "hcos", 0, 1}, Case{kGrad, "hcos", 0, 1}, Case{kCycles, "hcos", 0, 1},
                      Case{kDeg, "hcot", 0, kInfinity}, Case{kRad, "htan", kInfinity, 1},
                      Case{kRad, "htg", -kInfinity, -1}, Case{kRad, "hcot", 1, 1.3130352854993312},
                      Case{kRad, "hasin", 2, kNan}, Case{kRad, "hasin", 1, 0.881373587019543},
                      Case{kRad, "hacos", 0.5, 0}, Case{kRad, "hacos", -1, 0}, Case{kRad, "hacos", 1, 0},
                      Case{kRad, "hacos", 2, kNan}, Case{kRad, "hatan", 0, 0},
                      Case{kRad, "hatg", 0.5, 0.5493061443340549}, Case{kRad, "hacot", 2, 0.5493061443340549},
                      Case{kRad, "hactg", -2, -0.5493061443340549}, Case{kRad, "hacot", 0, kInfinity},
                      Case{kRad, "hacot", 0.5, kNan}, Case{kRad, "hacot", 1, kInfinity},
                      Case{kRad, "hacot", -1, -kInfinity}));

// The rounding functions pass through a 32-bit integer: pod of 2^31 wraps to -2^31, nad of
// 2147483647.5 first rounds up to 2^31 and wraps as well, and NaN or infinity give 0 in the rows
// here. The sign functions read a NaN's sign bit, hence -1 and 1. The factorial gives NaN for
// fractions, negatives and arguments beyond 32 bits.
INSTANTIATE_TEST_SUITE_P(
    Others, FunctionTable,
    ::testing::Values(Case{kDeg, "sqr", 9, 3}, Case{kDeg, "sqr", -4, kNan}, Case{kDeg, "sqr", -0.0, -0.0},
                      Case{kDeg, "abs", -3, 3}, Case{kDeg, "abs", -kInfinity, kInfinity},
                      Case{kDeg, "znak", -5, -1}, Case{kDeg, "sign", 0, 0}, Case{kDeg, "znak", -0.0, 0},
                      Case{kDeg, "znak", kNan, -1}, Case{kDeg, "sign", std::fabs(kNan), 1},
                      Case{kDeg, "sign", -kInfinity, -1}, Case{kDeg, "sign", 1e-320, 1},
                      Case{kDeg, "int", -2.7, -2}, Case{kDeg, "int", 2.7, 2}, Case{kDeg, "pod", -2.5, -3},
                      Case{kDeg, "nad", -2.5, -2}, Case{kDeg, "pod", 2147483648.0, -2147483648.0},
                      Case{kDeg, "nad", 2147483647.5, -2147483648.0}, Case{kDeg, "int", kNan, 0},
                      Case{kDeg, "pod", kInfinity, 0}, Case{kDeg, "ln", 1, 0},
                      Case{kDeg, "ln", 2.718281828459045, 1}, Case{kDeg, "ln", 0, kNan},
                      Case{kDeg, "ln", -1, kNan}, Case{kDeg, "ln", kInfinity, kInfinity},
                      Case{kDeg, "!", 0, 1}, Case{kDeg, "!", 1, 1}, Case{kDeg, "!", -0.0, 1},
                      Case{kDeg, "!", 5, 120}, Case{kDeg, "!", 2.5, kNan}, Case{kDeg, "!", -1, kNan},
                      Case{kDeg, "!", 3000000000.0, kNan}, Case{kDeg, "!", kInfinity, kNan},
                      Case{kDeg, "!", 20, 2432902008176640000.0}));

// Compares bits, because a change of the NaN's sign would show later in an expression through
// sign. Units that convert the argument or the result must not disturb it either.
TEST_F(FunctionsTest, NanArgumentsPassThroughUnchanged) {
    const double positive = std::fabs(kNan);
    for (const char* name : {"tan", "cot", "asin", "acos", "atan", "acot", "hsin", "hcos", "htan", "hcot",
                             "hasin", "hacos", "hatan", "hacot", "sqr", "ln"}) {
        for (int unit : {kDeg, kRad, kGrad, kCycles}) {
            EXPECT_EQ(Bits(Apply(unit, name, kNan)), Bits(kNan)) << name;
            EXPECT_EQ(Bits(Apply(unit, name, positive)), Bits(positive)) << name;
        }
    }
    EXPECT_EQ(Bits(Apply(kDeg, "abs", kNan)), Bits(positive));
    EXPECT_TRUE(messages.empty());
}

// "sin" and "cos" test for a finite argument and "!" its floor: a NaN of
// either sign fails them and gives the engine's NaN, whose sign bit is set.
TEST_F(FunctionsTest, SineCosineAndFactorialOfANanGiveTheEngineNan) {
    const double positive = std::fabs(kNan);
    for (const char* name : {"sin", "cos", "!"}) {
        // Unit 7 converts nothing, so the result cannot come from the angle conversion.
        for (int unit : {kDeg, kRad, kGrad, kCycles, 7}) {
            EXPECT_EQ(Bits(Apply(unit, name, positive)), Bits(kNan)) << name << " unit " << unit;
            EXPECT_EQ(Bits(Apply(unit, name, kNan)), Bits(kNan)) << name << " unit " << unit;
        }
    }
    EXPECT_TRUE(messages.empty());
}

TEST_F(FunctionsTest, NanRowsInWholeExpressions) {
    // abs makes a NaN with a clear sign bit; the row after it sets it again.
    for (int unit : {kDeg, kRad, kGrad, kCycles}) {
        TrybKata = unit;
        // Step by step: sqr(-1) is NaN, abs clears its sign bit, sin replaces it with the engine's
        // NaN, and sign reads the set bit as -1.
        EXPECT_EQ(ObliczWyrazenie("sign(sin(abs(sqr(0-1))))"), -1) << unit;
        EXPECT_EQ(ObliczWyrazenie("sign(cos(abs(sqr(0-1))))"), -1) << unit;
        EXPECT_EQ(ObliczWyrazenie("sign!abs!1.5"), -1) << unit;
        // 0 to the power -1 divides by zero, whereas 0 to the power 1 would quietly be 0, so the
        // exception confirms the sign in a second way.
        EXPECT_THROW(ObliczWyrazenie("0^sign!abs!1.5"), EZeroDivide) << unit;
    }
    // Functions without such a test keep the NaN as it came.
    TrybKata = kDeg;
    // The tangent hands on the NaN from abs with its sign bit still clear, so sign gives 1 here,
    // the opposite of the sine above.
    EXPECT_EQ(ObliczWyrazenie("sign(tan(abs(sqr(0-1))))"), 1);
    EXPECT_EQ(ObliczWyrazenie("sign(ln(abs(sqr(0-1))))"), 1);
}

// Sine and cosine are the library's extended results rounded to double, bit
// for bit: on random arguments, next to every zero and peak below 2^20 (where
// reducing the argument cancels most of its digits), on the quarter-turn
// boundaries and at the ends of the ranges the engine treats apart.
TEST_F(FunctionsTest, SineAndCosineAreTheLibrarysExtendedResultsRounded) {
    // The fixed arguments sit on both sides of 0.5 and 2^20, at the smallest subnormal, at the
    // doubles for one and three eighths of a half turn's quarter steps, and just below 2^53.
    std::vector<double> args = {0.5,
                                std::nextafter(0.5, 0.0),
                                0x1p20,
                                std::nextafter(0x1p20, 0.0),
                                1e-300,
                                5e-324,
                                0.7853981633974483,
                                2.356194490192345,
                                0x1p53 - 1,
                                1e15};
    const Extended kQuarterPi = Ext(0.785398163397448309615660845819875721L);
    // 1335000 quarter-pi steps reach about 1048506, just under 2^20. The later step of 9 saves
    // time yet still visits every octant in turn, since 9 leaves 1 when divided by 8.
    for (int k = 1; k < 1335000; k += k < 40000 ? 1 : 9) {
        const double r = static_cast<double>(k * kQuarterPi);
        args.push_back(r);
        // Only the denser first part also tests the doubles directly below and above each
        // multiple.
        if (k < 40000) {
            args.push_back(std::nextafter(r, 0.0));
            args.push_back(std::nextafter(r, 1e300));
        }
    }
    std::mt19937_64 gen(13);
    // Drawing the exponent rather than the value spreads the arguments evenly over the powers of
    // two from 0.5 to 2^20; drawing values would put half of them above 2^19.
    std::uniform_real_distribution<double> exponent(-1, 20);
    for (int k = 0; k < 100000; ++k)
        args.push_back(std::exp2(exponent(gen)));
    int differences = 0;
    // Counted only in the portable build, hence the attribute for the other one.
    [[maybe_unused]] int oneUlp = 0;
    for (const double a : args) {
        for (const double r : {a, -a}) {
            const double s = Apply(kRad, "sin", r), c = Apply(kRad, "cos", r);
            // The library's long double result through the extended type (exact
            // where long double is the x87 type; rounded to 64 bits where it is
            // wider, as the engine rounds), then to double.
            const double ls = static_cast<double>(Ext(std::sin(static_cast<long double>(r))));
            const double lc = static_cast<double>(Ext(std::cos(static_cast<long double>(r))));
            // An argument fails if either function differs, so it adds at most one to a counter
            // even when both do.
            if (Bits(s) != Bits(ls) || Bits(c) != Bits(lc)) {
#if PLOTNIK_PORTABLE_ENGINE
                // The portable backend's sine and cosine are correctly rounded
                // to 64 bits, the library's within a unit or two of them: after
                // rounding to double the two may differ by one unit in the last
                // place, rarely (counted below), never by more.
                if (UlpDistance(s, ls) <= 1 && UlpDistance(c, lc) <= 1) {
                    ++oneUlp;
                    continue;
                }
#endif
                // Prints the first five differences and counts the rest, so a broken backend does
                // not flood the log.
                if (++differences <= 5)
                    ADD_FAILURE() << std::hexfloat << r << ": sin " << s << " against " << ls << ", cos " << c
                                  << " against " << lc;
            }
        }
    }
    // The list holds 10 fixed values, 3 * 39999 and 143889 multiples, and 100000 random ones:
    // 363896, or 727792 with both signs. The one-unit limit was measured over that total, so a
    // change to the list calls for a new measurement.
    EXPECT_EQ(differences, 0) << "of " << 2 * args.size() << " arguments";
#if PLOTNIK_PORTABLE_ENGINE
    EXPECT_LE(oneUlp, kPortableSinCosOneUlpLimit) << "of " << 2 * args.size() << " arguments";
    std::cout << "portable sine and cosine: " << oneUlp << " of " << 2 * args.size()
              << " arguments one unit apart from the library's\n";
#endif
}

// The sine still has a value one below its limit of 2^53. The tangent has no such limit and
// accepts even 1e300.
TEST_F(FunctionsTest, LargeTrigonometricArgumentsBelowTheLimitKeepAValue) {
    const double s = Apply(kRad, "sin", 0x1p53 - 1);
    EXPECT_TRUE(s >= -1 && s <= 1);
    EXPECT_TRUE(std::isfinite(Apply(kRad, "tan", 1e300)));
}

// Rounding each product to double lets the error build up: 170! rounded once would be
// 7.257415615307999e306, and the expected value ends in 994. The difference is visible even in the
// 15-digit text.
TEST_F(FunctionsTest, FactorialIsRoundedAtEveryStep) {
    EXPECT_EQ(Apply(kDeg, "!", 170), 7.257415615307994e306);
    EXPECT_EQ(FloatToStr(Apply(kDeg, "!", 170)), "7.25741561530799E306");
    // Silnia cuts 170.9 down to 170 itself, while the named function "!" rejects a fraction with
    // NaN.
    EXPECT_EQ(Silnia(170.9), 7.257415615307994e306); // through the 32-bit floor
    // 171! is about 1.24e309, beyond the largest double, so 170 is the last argument with a value.
    EXPECT_THROW(Apply(kDeg, "!", 171), EOverflow);
    EXPECT_THROW(Apply(kDeg, "!", 2147483647), EOverflow);
}

// divisionByZero selects the exception: EZeroDivide when true, EOverflow when false.
struct Fault {
    int unit;
    const char* name;
    double a;
    bool divisionByZero;
};

void PrintTo(const Fault& f, std::ostream* os) {
    *os << f.name << "(" << f.a << ") unit " << f.unit;
}

class FunctionFaults : public FunctionsTest, public ::testing::WithParamInterface<Fault> {};

TEST_P(FunctionFaults, Raise) {
    const Fault& f = GetParam();
    if (f.divisionByZero) {
        EXPECT_THROW(Apply(f.unit, f.name, f.a), EZeroDivide) << f.name << "(" << f.a << ")";
    } else {
        EXPECT_THROW(Apply(f.unit, f.name, f.a), EOverflow) << f.name << "(" << f.a << ")";
    }
}

// In degrees 5e-324 is multiplied by about 0.017 and underflows to 0, hence the division by zero.
// In radians it stays as it is and its reciprocal, about 2e323, overflows instead.
INSTANTIATE_TEST_SUITE_P(Cases, FunctionFaults,
                         ::testing::Values(Fault{kDeg, "hatan", 1, false}, Fault{kRad, "hatan", 1, false},
                                           Fault{kGrad, "hatg", -2, false},
                                           Fault{kCycles, "hatan", -1, false},
                                           Fault{kRad, "hatan", kInfinity, false},
                                           // The tangent of the converted argument is exactly 0: 1/0.
                                           Fault{kDeg, "hcot", 5e-324, true},
                                           Fault{kRad, "hctg", 5e-324, false},
                                           // A turn of 1e308 leaves the double range on conversion.
                                           Fault{kCycles, "sin", 1e308, false}));

TEST_F(FunctionsTest, HyperbolicRangeErrorIsReportedAndEvaluationGoesOn) {
    EXPECT_EQ(Apply(kRad, "hsin", 1000), kInfinity);
    EXPECT_EQ(Apply(kRad, "hsin", -1000), -kInfinity);
    EXPECT_EQ(Apply(kRad, "hcos", -1000), kInfinity);
    EXPECT_EQ(Apply(kRad, "hcos", kInfinity), kInfinity);
    // The true value, about 1.797e308, would still just fit a double, so the report depends on a
    // threshold for the argument and not on the computed result.
    EXPECT_EQ(Apply(kRad, "hsin", 710.4755859375), kInfinity);
    // One message per call, in call order, named after the hyperbolic function and not after the
    // name used in the expression.
    EXPECT_EQ(messages, (std::vector<std::string>{"sinh: OVERFLOW error", "sinh: OVERFLOW error",
                                                  "cosh: OVERFLOW error", "cosh: OVERFLOW error",
                                                  "sinh: OVERFLOW error"}));
    messages.clear();
    TrybKata = kRad;
    // The infinity takes part in the arithmetic: 1 divided by it is 0, plus 2 is 2.
    EXPECT_EQ(ObliczWyrazenie("1/hsin(1000)+2"), 2);
    EXPECT_EQ(messages.size(), 1u);
    // Below the threshold nothing is reported, even where the value is large.
    messages.clear();
    EXPECT_TRUE(std::isfinite(Apply(kRad, "hsin", 709)));
    // 1000 degrees are only about 17.45 radians, far below the threshold that 1000 radians
    // exceeded.
    EXPECT_EQ(FloatToStr(Apply(kDeg, "hsin", 1000)), "19003720.6070398");
    EXPECT_TRUE(messages.empty());
}

// Each sum uses the unit twice, for the sine's argument and the arcsine's or arccosine's result: 1
// + 90, 1 + 100 and 1 + 0.25. A unit remembered from an earlier evaluation would break one of
// them.
TEST_F(FunctionsTest, AngleUnitChangeAppliesToTheNextEvaluation) {
    TrybKata = kDeg;
    EXPECT_EQ(ObliczWyrazenie("sin(90)+asin(1)"), 91);
    TrybKata = kGrad;
    EXPECT_EQ(ObliczWyrazenie("sin(100)+acos(0)"), 101);
    TrybKata = kCycles;
    EXPECT_EQ(ObliczWyrazenie("sin(0.25)+asin(1)"), 1.25);
    TrybKata = kRad;
    EXPECT_EQ(ObliczWyrazenie("asin(1)"), 1.5707963267948966);
}

TEST_F(FunctionsTest, ConversionsUseExtendedFactors) {
    TrybKata = kDeg;
    // The double nearest to pi/6 ends in 989; multiplying 30 by a factor already rounded to double
    // ends in 988, one unit lower.
    EXPECT_EQ(NaRadiany(30), 0.5235987755982989);
    EXPECT_EQ(ZRadianow(1.5707963267948966), 90);
    TrybKata = kCycles;
    EXPECT_EQ(NaRadiany(0.5), 3.141592653589793);
    EXPECT_EQ(ZRadianow(3.141592653589793), 0.5);
    TrybKata = 4;
    EXPECT_EQ(NaRadiany(30), 30);
    EXPECT_EQ(ZRadianow(30), 30);
}

// The return value says whether the name is a function, and the result comes back through v. An
// operator is refused, and so is "sinus", which merely begins with a function's name.
TEST_F(FunctionsTest, DispatchTellsFunctionsFromOtherNames) {
    Extended v = 0;
    EXPECT_TRUE(ApplyFunction("sqr", 16, v));
    EXPECT_EQ(v, 4);
    EXPECT_FALSE(ApplyFunction("+", 1, v));
    EXPECT_FALSE(ApplyFunction("sinus", 1, v));
}

} // namespace
} // namespace plotnik
