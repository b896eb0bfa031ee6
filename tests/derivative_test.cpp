/*
 * Checks the first and second derivatives that DerivativesAt and DerivativeSampler give at a
 * point, together with the function value returned beside them. Two tables drive most of the work:
 * high-precision truths, compared to a number of significant digits, and kSplits, compared exactly
 * and including points where no derivative exists. Both tables are also run through the tokenizer,
 * to see that each vocabulary name occurs in at least one of them. The angle unit is the global
 * TrybKata, so every test that evaluates a function sets it first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <set>
#include <string>

#include "derivative_truths.h"
#include "engine/derivative.h"
#include "engine/faults.h"
#include "engine/functions.h"
#include "engine/sampling.h"
#include "operators.h"
#include "tokenizer.h"

namespace plotnik {
namespace {

// TrybKata outlives a test, and the table loops leave it at the unit of their last row. Resetting
// it on both sides keeps one test's unit from reaching the next.
class DerivativeTest : public ::testing::Test {
  protected:
    void SetUp() override { TrybKata = 0; }
    void TearDown() override { TrybKata = 0; }
};

// Within digits significant digits of the truth; a truth of 0 asks for an
// absolute error of that order.
::testing::AssertionResult Agrees(const std::optional<double>& got, const char* truthText, int digits) {
    if (!got) return ::testing::AssertionFailure() << "none, expected " << truthText;
    const long double truth = std::strtold(truthText, nullptr);
    // The tolerance is relative until the truth falls below 1e-3, where it stops shrinking. With
    // 13 digits a truth of 250 allows 2.5e-11, and a truth of 0 allows 1e-16 instead of demanding
    // an exact match.
    const long double tolerance = std::pow(10.0L, -digits) * std::max(std::fabs(truth), 1e-3L);
    // The subtraction is done in long double, so the truth is not first rounded to double. A NaN
    // result fails here, since its comparison is false.
    if (std::fabs(*got - truth) <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << *got << " (" << std::fabs((*got - truth) / truth) << " relative), expected " << truthText;
}

// Stricter than == for zeros, as 0.0 and -0.0 differ, and looser for NaN, as one equals another of
// the same bit pattern.
bool SameBits(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

TEST_F(DerivativeTest, AgreesWithHighPrecisionTruths) {
    for (const truths::DerivativeTruth& t : truths::kDerivativeTruths) {
        TrybKata = t.unit;
        const double x = XOfText(t.x);
        const PointDerivatives d = DerivativesAt(t.function, x);
        const std::string where = std::string("«") + t.function + "» at " + t.x + " in " +
                                  std::string(kAngleUnits[t.unit].shortName);
        EXPECT_TRUE(Agrees(d.first, t.first, 13)) << where;
        EXPECT_TRUE(Agrees(d.second, t.second, 10)) << where;
        // The value has no tolerance: working out derivatives must not change even the last bit of
        // what plain evaluation gives.
        EXPECT_TRUE(SameBits(d.value, static_cast<double>(FunctionValue(t.function, x)))) << where;
    }
}

// One row of kSplits: unit goes into TrybKata, x stays text until XOfText reads it, and an empty
// first or second means that derivative must be absent.
struct Split {
    const char* function;
    int unit;
    const char* x;
    std::optional<double> first, second;
};

constexpr std::nullopt_t kNone = std::nullopt;

// Points where a rule splits its cases: what exists there and what does not.
const Split kSplits[] = {
    // Corners, jumps and the edges of a domain.
    {"abs(x)", 1, "0", kNone, kNone},
    {"x hyp 0", 1, "0", kNone, kNone},
    {"znak(x)", 1, "0", kNone, kNone},
    {"sign(x^2)", 1, "0", kNone, kNone},
    {"int(x)", 1, "3", kNone, kNone},
    {"int(x)", 1, "-3", kNone, kNone},
    {"pod(x)", 1, "2", kNone, kNone},
    {"nad(x)", 1, "-1", kNone, kNone},
    {"int(znak(x)+0.5)", 1, "0", kNone, kNone},
    {"x mod 1", 1, "2", kNone, kNone},
    {"3 mod x", 1, "1.5", kNone, kNone},
    {"x min 0", 1, "0", kNone, kNone},
    {"x maks (2*x)", 1, "0", kNone, kNone},
    {"sqr(x)", 1, "0", kNone, kNone},
    {"sqr(x^2)", 1, "0", kNone, kNone},
    {"x^(1/3)", 1, "0", kNone, kNone},
    {"x^1.5", 1, "0", kNone, kNone},
    {"2 v x", 1, "0", kNone, kNone},
    {"(1/3) v x", 1, "0", kNone, kNone}, // 1/(1/3) is no whole exponent: nothing left of 0
    {"asin(x)", 1, "1", kNone, kNone},
    {"acos(x)", 0, "-1", kNone, kNone},
    {"hasin(x)", 1, "1", kNone, kNone},
    {"hacos(x)", 2, "-1", kNone, kNone},
    {"x^x", 1, "0", kNone, kNone},
    {"x log 5", 1, "1", kNone, kNone},
    // Poles and undefined points.
    {"1/x", 1, "0", kNone, kNone},
    {"1/(x-1)^2", 1, "1", kNone, kNone},
    {"ln(x)", 1, "0", kNone, kNone},
    {"sqr(x)", 1, "-1", kNone, kNone},
    {"acot(x)", 1, "0", kNone, kNone},
    {"hcot(x)", 1, "0", kNone, kNone},
    {"hacot(x)", 1, "1", kNone, kNone},
    {"x!", 1, "3", kNone, kNone},
    {"(-2)^x", 1, "2", kNone, kNone},
    {"0^x", 1, "0", kNone, kNone},
    // Random draws, whatever their operands.
    {"gaus(0,1)+x", 1, "1", kNone, kNone},
    {"x+(0 gaus 1)", 1, "1", kNone, kNone},
    {"x+(1 los 6)", 1, "1", kNone, kNone},
    // Where the case split still leaves a derivative.
    {"x*abs(x)", 1, "0", 0.0, kNone},
    {"abs(x)^3", 1, "0", 0.0, 0.0},
    {"int(abs(x))", 1, "0", 0.0, 0.0},
    {"int(x)", 1, "0", 0.0, 0.0},
    {"int(x)", 1, "2.5", 0.0, 0.0},
    {"znak(x-x)", 1, "0", 0.0, 0.0},
    {"x mod 1", 1, "0", 1.0, 0.0},
    {"(3*x) mod x", 1, "2", 0.0, 0.0},
    {"x min x", 1, "1", 1.0, 0.0},
    {"(x^2) min 0", 1, "0", 0.0, 0.0},
    {"x^2 maks (2*x-1)", 1, "1", 2.0, 2.0}, // equal slopes, x^2 above
    {"x^0", 1, "0", 0.0, 0.0},
    {"x^1", 1, "0", 1.0, 0.0},
    {"x^2", 1, "0", 0.0, 2.0},
    {"x^3", 1, "0", 0.0, 0.0},
    {"sqr(x)^2", 1, "0", kNone, kNone}, // undefined to the left
    {"3!+x", 1, "5", 1.0, 0.0},
    {"hacos(x)", 1, "0.5", 0.0, 0.0},
    {"sqr(0)+x", 1, "4", 1.0, 0.0},
    {"x", 1, "1E300", 1.0, 0.0},
    {"x", 1, "4.9E-324", 1.0, 0.0},
    {"", 1, "2", 0.0, 0.0},
    {"(x", 1, "2", 0.0, 0.0}, // unequal parentheses: 0 for every x
};

TEST_F(DerivativeTest, NoneWhereTheSidesDisagreeOrAreMissing) {
    for (const Split& s : kSplits) {
        TrybKata = s.unit;
        const double x = XOfText(s.x);
        const PointDerivatives d = DerivativesAt(s.function, x);
        const std::string where = std::string("«") + s.function + "» at " + s.x;
        // Two empty optionals compare equal and an empty one never equals a number, so a
        // derivative of 0 cannot pass for a missing one.
        EXPECT_EQ(d.first, s.first) << where;
        EXPECT_EQ(d.second, s.second) << where;
        // Rows with gaus or los draw random numbers. Both evaluations start from the same seed, or
        // the second would continue the sequence and give another value.
        SetSeed(7);
        const double value = static_cast<double>(FunctionValue(s.function, x));
        SetSeed(7);
        EXPECT_TRUE(SameBits(DerivativesAt(s.function, x).value, value)) << where;
    }
}

// Every name of the vocabulary, as the tokenizer cuts it, has its rule held
// by one of the two tables.
TEST_F(DerivativeTest, TheTablesCoverTheVocabulary) {
    std::set<std::string> used;
    auto collect = [&](const char* function) {
        const std::string prepared = PrepareFunction(function);
        if (prepared.empty()) return;
        NormalisedText normalised;
        Normalise(prepared, normalised);
        TokenList tokens;
        Tokenise(normalised.view(), tokens);
        // Unknown tokens are left out. The text is copied into a string, so the set still owns it
        // after this call's buffers are gone.
        for (std::size_t k = 0; k < tokens.size; ++k)
            if (tokens.tokens[k].op != Op::Unknown) used.insert(std::string(tokens.text(k)));
    };
    for (const truths::DerivativeTruth& t : truths::kDerivativeTruths)
        collect(t.function);
    for (const Split& s : kSplits)
        collect(s.function);
    // The check runs one way: a name added to kVocabulary fails until a row in either table uses
    // it.
    for (const Named& named : kVocabulary)
        EXPECT_TRUE(used.count(std::string(named.name))) << named.name;
}

TEST_F(DerivativeTest, FaultsAsTheValueFaults) {
    TrybKata = 1;
    EXPECT_THROW(DerivativesAt("hatan(x)", 1), EOverflow);
    // Contrast 1/x at 0 in kSplits, which must return normally with both derivatives empty.
    EXPECT_THROW(DerivativesAt("x^(-1)", 0), EZeroDivide);
    EXPECT_THROW(DerivativesAt("x*1e400", 2), EOverflow);
    DerivativeSampler sampler;
    // The sampler refuses an empty function, whereas DerivativesAt takes one as 0 for every x, as
    // a row of kSplits expects.
    EXPECT_THROW(sampler.At("", 1), ERangeError);
}

TEST_F(DerivativeTest, TheTextOfXIsWhatIsDifferentiated) {
    // x's number text has 15 digits: f is taken at that value, as the compute
    // action takes it, and so are its derivatives.
    TrybKata = 1;
    DerivativeSampler sampler;
    const PointDerivatives d = sampler.At("x*x", 0.1234567890123456789);
    EXPECT_EQ(sampler.XText(), "0.123456789012346");
    // Doubling a double is exact, so equality can be asked for. The unrounded x differs from the
    // 15-digit one by about 3e-16, enough to fail this.
    EXPECT_EQ(d.first, 2 * 0.123456789012346);
    EXPECT_EQ(d.second, 2.0);
    // A negative x with an exponent: "(-" becomes "(0-", which folds into -x.
    const PointDerivatives e = sampler.At("3*x-x", -2.5e-7);
    EXPECT_EQ(sampler.XText(), "-2.5E-7");
    EXPECT_EQ(e.first, 2.0);
}

TEST_F(DerivativeTest, NonFiniteXHasNoDerivative) {
    TrybKata = 1;
    for (const double x : {std::nan(""), HUGE_VAL, -HUGE_VAL}) {
        // Even x, whose slope is 1 at 1E300, must give empty derivatives here, and the call must
        // return without throwing.
        const PointDerivatives d = DerivativesAt("x", x);
        EXPECT_FALSE(d.first) << x;
        EXPECT_FALSE(d.second) << x;
    }
}

} // namespace
} // namespace plotnik
