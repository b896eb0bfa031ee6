/*
 * Checks the evaluator that turns formula text into a number, and the helpers that put a value in
 * place of x and recognise number texts. Tables of text and expected value feed one parameterised
 * test that compares exactly, while the separate tests cover rules, exceptions, stack limits and
 * unbalanced parentheses. The angle unit is the global TrybKata, which outlives a test, so results
 * with sines depend on what was last stored there. The substitution tests pin down the produced
 * text and, in places, evaluate it to show that both steps fit together.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <random>
#include <string>

#include "engine/expression.h"
#include "engine/faults.h"
#include "engine/functions.h"
#include "engine/number_text.h"
#include "extended_support.h"
#include "operators.h"

namespace plotnik {
namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

struct Case {
    std::string text;
    double expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Case.
// Without it a failing parameter would be printed as raw bytes.
void PrintTo(const Case& c, std::ostream* os) {
    *os << "«" << c.text << "»";
}

class EvaluatorTest : public ::testing::TestWithParam<Case> {
  protected:
    // Expected values such as sin(30) = 0.5 hold only in degrees, which is unit 0.
    void SetUp() override { TrybKata = 0; }
};

TEST_P(EvaluatorTest, Evaluates) {
    const Case& c = GetParam();
    const Extended v = ObliczWyrazenie(c.text);
    // NaN compares unequal even to itself, so an expected NaN needs its own check. The other
    // branch has no tolerance: a result off in its last bit fails.
    if (std::isnan(c.expected))
        EXPECT_TRUE(IsNan(v)) << "«" << c.text << "»";
    else
        EXPECT_EQ(v, c.expected) << "«" << c.text << "» gave " << FloatToStr(v);
}

// Several cases separate two possible readings: 2^3^2 is 8^2 = 64, not 2^9 = 512, and 2*3mod4 is
// 6mod4 = 2, not 2*3 = 6.
INSTANTIATE_TEST_SUITE_P(Precedence, EvaluatorTest,
                         ::testing::Values(Case{"2+3*4", 14}, Case{"2-3-4", -5}, Case{"(1+2)*3", 9},
                                           Case{"2^3^2", 64}, Case{"-2^2", -4}, Case{"2*-3", -3},
                                           Case{"2*(-3)", -6}, Case{"2^-1", -1}, Case{"2^(-1)", 0.5},
                                           Case{"2log8", 3}, Case{"3v8", 2}, Case{"1e-5*2", 0.00002},
                                           Case{"2=3", 2}, Case{"2pi", 2 + 3.141592653589793},
                                           Case{"2(3)", 5}, Case{"2+3mod2", 3}, Case{"2*3mod4", 2},
                                           Case{"1+2maks3", 4}, Case{"3hyp4*1", 5}, Case{"2*3maks1", 6},
                                           Case{"1+2los2", 3}, Case{"10-2log8", 7}, Case{"7-2-(1-4)", 8},
                                           Case{"10/4/5", 0.5}, Case{"(((1)))", 1}, Case{"-(-(-2))", -2}));

// sin30^2 is 0.5^2 = 0.25; squaring first would give sin(900) = 0. The factorial sign works on
// either side of its number, and sqr is the square root.
INSTANTIATE_TEST_SUITE_P(Functions, EvaluatorTest,
                         ::testing::Values(Case{"sin(30)", 0.5}, Case{"sin30", 0.5}, Case{"SIN(30)", 0.5},
                                           Case{"sin 30", kInfinity}, Case{"sin30^2", 0.25}, Case{"5!", 120},
                                           Case{"!5", 120}, Case{"3!^2", 36}, Case{"2*3!", 12}, Case{"!", 2},
                                           Case{"pi", 3.141592653589793}, Case{"le", 2.718281828459045},
                                           Case{"lnle", 1}, Case{"sqr(16)+1", 5}, Case{"abs-3", -3},
                                           Case{"cosign(30)", 1}, Case{"hacosh", kInfinity}));

// Malformed text gives infinity or 0 here instead of an exception. For x*0 the infinity stands for
// the whole text, since multiplying infinity by 0 would give NaN.
INSTANTIATE_TEST_SUITE_P(Words, EvaluatorTest,
                         ::testing::Values(Case{"x", kInfinity}, Case{"x*0", kInfinity}, Case{"2x", 0},
                                           Case{"(nan)", kInfinity}, Case{"(INF)", kInfinity},
                                           Case{"(-INF)", kInfinity}, Case{".5", kInfinity}, Case{"0.5", 0.5},
                                           Case{"1,5", 0}, Case{"1.2.3", 0}, Case{"max(1,2)", kInfinity},
                                           Case{"(1+2", 0}, Case{"1e-", 1}, Case{"2e+", 2}, Case{"=", 0},
                                           Case{"2e(3)", 0},
                                           // A space inside a run spoils the number: «1 0» is one token.
                                           Case{"1 0", 0}));

// The language's quirks as rules: each text evaluates exactly as its twin,
// which spells the rule out.
TEST(Evaluator, QuirksAreRules) {
    TrybKata = 0;
    const struct {
        const char* text;
        const char* twin;
        const char* rule;
    } pairs[] = {
        {"2pi", "2+pi", "a number and a constant side by side add"},
        {"3le", "3+le", "a number and a constant side by side add"},
        {"2(3)", "2+(3)", "a number before a parenthesis adds"},
        {"sin30", "sin(30)", "a function takes the number after it"},
        {"sin30^2", "(sin(30))^2", "a function binds tighter than any operator"},
        {"SIN(30)+PI", "sin(30)+pi", "capitals are lower-cased"},
        {"lnle", "ln(le)", "a name is cut out of a run of letters"},
        {"2^3^2", "(2^3)^2", "equal classes go from the left, powers too"},
        {"2*3mod4", "(2*3)mod4", "mod is in the class of * and /"},
        {"2+3mod2", "2+(3mod2)", "mod binds tighter than +"},
        {"1+2maks3", "1+(2maks3)", "maks binds tighter than +"},
        {"10-2log8", "10-(2log8)", "log binds tighter than -"},
        {"3hyp4*1", "3hyp(4*1)", "* binds tighter than hyp"},
        {"-2^2", "0-(2^2)", "a leading minus subtracts from 0, after the power"},
        {"(-5)", "(0-5)", "a minus after \"(\" subtracts from 0"},
        {"2=3", "2", "the text ends at its first \"=\""},
        {"1e-", "1", "an exponent without digits is no exponent"},
    };
    // Comparing with a twin needs no expected number, but a pair that yields NaN on both sides
    // must be accepted explicitly.
    for (const auto& p : pairs) {
        const Extended a = ObliczWyrazenie(p.text), b = ObliczWyrazenie(p.twin);
        EXPECT_TRUE(a == b || (IsNan(a) && IsNan(b))) << "«" << p.text << "» " << FloatToStr(a) << ", «"
                                                      << p.twin << "» " << FloatToStr(b) << ": " << p.rule;
    }
}

// A sum with a zero ("(" and the bottom of the stack add one) is taken in
// double arithmetic: the other operand's NaN sign and zero sign must come
// through as the x87 sum gives them.
TEST(Evaluator, SumsWithAZeroKeepTheOtherOperandsBits) {
    // The root of -1 is a NaN whose sign bit is set, and sign reports that bit as -1. A sum that
    // lost the bit would change the answer.
    EXPECT_EQ(ObliczWyrazenie("sign((sqr(0-1)))"), -1);
    EXPECT_EQ(ObliczWyrazenie("sign(0+sqr(0-1))"), -1);
    EXPECT_EQ(ObliczWyrazenie("sign(2*(sqr(0-1)))"), -1);
    // The product is -0, and adding the bottom +0 gives +0, so the sign bit must be clear.
    EXPECT_FALSE(SignBit(ObliczWyrazenie("0*(0-1)")));
    EXPECT_FALSE(SignBit(ObliczWyrazenie("(0*(0-1))")));
    EXPECT_EQ(ObliczWyrazenie("(0+1/0)"), kInfinity);
    // This is the double sum of 0.1 and 0.2. An unrounded extended sum would differ from it and
    // fail the exact comparison.
    EXPECT_EQ(ObliczWyrazenie("0+0.1+(0.2)"), 0.30000000000000004);
    // 1e309 would fit the x87 type but not a double, whose largest value is about 1.8e308, so the
    // range of double decides.
    EXPECT_THROW(ObliczWyrazenie("0+(1e308*10)"), EOverflow);
}

TEST(Evaluator, FaultsAndRejections) {
    EXPECT_THROW(ObliczWyrazenie("1e400"), EOverflow);
    // The parentheses make the exponent really -1. Division by zero through a power throws,
    // whereas 1/0 in the test above gives infinity.
    EXPECT_THROW(ObliczWyrazenie("0^(-1)"), EZeroDivide);
    // A "-" after "^" subtracts: 0^0 = 1 meets the bottom "+" (1 + 1), then 2 - 1.
    EXPECT_EQ(ObliczWyrazenie("0^-1"), 1);
    // 170! is about 7.3e306 and still fits a double; 171! is about 1.2e309.
    EXPECT_THROW(ObliczWyrazenie("171!"), EOverflow);
    EXPECT_THROW(ObliczWyrazenie(""), ERangeError);
    // Underflow is not a fault: the value quietly becomes 0.
    EXPECT_EQ(ObliczWyrazenie("1e-400"), 0);
    // Read as a number, a thousand ones would be far beyond the double range, yet the result is 0
    // and not EOverflow.
    EXPECT_EQ(ObliczWyrazenie(std::string(1000, '1')), 0); // 1001 after normalising
}

// The texts are 999 characters long, one fewer than the text of ones answered with 0 above. Since
// 1! = 1, the second chain stays at 1 at any depth.
TEST(Evaluator, FillsTheOperatorStackExactly) {
    EXPECT_EQ(ObliczWyrazenie(std::string(999, '!')), 2);
    EXPECT_EQ(ObliczWyrazenie("1" + std::string(998, '!')), 1);
    // 3! = 6, 6! = 720, and 720! leaves the double range.
    EXPECT_THROW(ObliczWyrazenie("3" + std::string(998, '!')), EOverflow);
}

TEST(Evaluator, UnmatchedClosingParenthesisStopsAtTheBottomEntry) {
    // A ")" with no open "(" applies the operators above the bottom entry and
    // is consumed; the bottom entry stays, so the "=" still ends the text.
    // Here the "+" has already replaced the bottom entry, so it waits.
    EXPECT_EQ(ObliczWyrazenie("1+2)*3(0"), 3);
    // The texts in this test hold as many "(" as ")", only in the wrong order; the unbalanced
    // "(1+2" gives 0 instead.
    EXPECT_EQ(ObliczWyrazenie("1)+(2"), 3);
    // The ")" applies the waiting product, 2*3 = 6, then 1 is added; the final "(" leaves 7
    // unchanged.
    EXPECT_EQ(ObliczWyrazenie("2*3)+1("), 7);
    EXPECT_EQ(ObliczWyrazenie(")))((("), 0);
    EXPECT_EQ(ObliczWyrazenie("5!))(("), 120);
    EXPECT_EQ(ObliczWyrazenie("2^3)^2)(("), 64);
}

TEST(Evaluator, EveryCallStartsAfresh) {
    EXPECT_EQ(ObliczWyrazenie("5!"), 120);
    EXPECT_EQ(ObliczWyrazenie("2"), 2);
    EXPECT_EQ(ObliczWyrazenie("x"), kInfinity);
    // Must follow evaluations with nonzero results, or a leftover value would go unnoticed. The
    // sine of 0 is 0 in every angle unit, so none is set.
    EXPECT_EQ(ObliczWyrazenie("sin"), 0); // sin of the bottom 0
}

TEST(Evaluator, AngleUnitIsReadAtEveryEvaluation) {
    TrybKata = 0;
    EXPECT_EQ(ObliczWyrazenie("sin(90)"), 1);
    TrybKata = 1;
    // Here 90 means radians, and the result is not a round number, hence the small tolerance.
    EXPECT_NEAR(static_cast<double>(ObliczWyrazenie("sin(90)")), 0.8939966636005579, 1e-15);
    TrybKata = 2;
    EXPECT_EQ(ObliczWyrazenie("sin(100)"), 1);
    // Put back because the PodstawX test below expects 2*sin(30) = 1 without setting the unit
    // itself.
    TrybKata = 0;
}

TEST(PodstawX, ReplacesEveryLowerCaseX) {
    // The added parentheses keep the sign with the number: (-1.5)^2 - 1.5 = 0.75, whereas a bare
    // -1.5^2 would be -2.25.
    EXPECT_EQ(PodstawX("x^2+x", "-1.5"), "(-1.5)^2+(-1.5)");
    EXPECT_EQ(ObliczWyrazenie(PodstawX("x^2+x", "-1.5")), 0.75);
    EXPECT_EQ(PodstawX("X^2", "3"), "X^2");
    // Replacement is purely textual, so an x inside a name is replaced too.
    EXPECT_EQ(PodstawX("max", "2"), "ma(2)");
    EXPECT_EQ(PodstawX("2*sin(x)", "30"), "2*sin((30))");
    EXPECT_EQ(ObliczWyrazenie(PodstawX("2*sin(x)", "30")), 1);
    // The capital E survives substitution; the evaluator lower-cases it when reading the exponent.
    EXPECT_EQ(PodstawX("x", "1E-5"), "(1E-5)");
    EXPECT_EQ(ObliczWyrazenie(PodstawX("x", "1E-5")), 1e-5);
    EXPECT_EQ(ObliczWyrazenie(PodstawX("x+1", "NAN")), kInfinity);
    EXPECT_EQ(PodstawX("", "5"), "");
    EXPECT_EQ(PodstawX("x*x", ""), "()*()");
}

TEST(PodstawX, TextsOfAnyLengthAndAReusedBuffer) {
    // Number texts are copied in fixed-size pieces; longer ones another way.
    std::string out = std::string(100, '#');
    for (std::size_t length : {1, 17, 30, 31, 32, 33, 200}) {
        const std::string x(length, '7');
        PodstawX("x+xx-", x, out);
        EXPECT_EQ(out, "(" + x + ")+(" + x + ")(" + x + ")-") << length;
        // A text without x must also shrink the buffer, from 608 characters to 3 when the length
        // is 200.
        PodstawX("1+2", x, out);
        EXPECT_EQ(out, "1+2") << length;
    }
}

TEST(PodstawX, AgreesWithAPlainReplacementOnRandomTexts) {
    // The fixed seed makes each run draw the same texts, so a failure can be repeated.
    std::mt19937 random(4);
    std::string out;
    for (int round = 0; round < 3000; ++round) {
        // Lengths run from 0 to 1099 and so fall on both sides of the 1024 tested below.
        std::string f(random() % 1100, ' ');
        for (char& c : f)
            c = "x(+)-sin2"[random() % 9];
        // Every third round uses 0 to 39 nines, so an empty value occurs too; the others use
        // number texts, mostly negative.
        const std::string x = round % 3 == 0 ? std::string(random() % 40, '9') : FloatToStr(round * -0.37);
        std::string expected;
        for (char c : f)
            expected += c == 'x' ? "(" + x + ")" : std::string(1, c);
        PodstawX(f, x, out);
        ASSERT_EQ(out, expected) << f.size() << " " << x;
    }
    // Every byte an x, at the longest text read in blocks and just past it.
    for (std::size_t size : {1023, 1024, 1025}) {
        PodstawX(std::string(size, 'x'), "7", out);
        std::string expected;
        for (std::size_t k = 0; k < size; ++k)
            expected += "(7)";
        EXPECT_EQ(out, expected) << size;
    }
}

// The cases fit one rule: a leading digit is enough, whatever follows; otherwise the whole text
// must be pi or le in lower case.
TEST(JestLiczba, DigitsPiAndLe) {
    for (const char* yes : {"2x", "1,5", "1e-5", "0", "pi", "le", "9 "})
        EXPECT_TRUE(JestLiczba(yes)) << yes;
    for (const char* no : {".5", " 30", "x", "e", "", "pie", "PI", "-1"})
        EXPECT_FALSE(JestLiczba(no)) << no;
}

} // namespace
} // namespace plotnik
