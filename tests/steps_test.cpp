// The one-pass scanner of plain texts against the general path
// (Normalise, Tokenise, StepsFromTokens): the same steps, bit for bit.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/faults.h"
#include "engine/functions.h"
#include "evaluator.h"
#include "operators.h"
#include "steps.h"
#include "tokenizer.h"

namespace plotnik {
namespace {

// The general path's steps, or nothing for a text normalising rejects.
std::optional<std::vector<Step>> GeneralSteps(const std::string& text) {
    // Takes the same calls in the same order as production of steps by hand: normalise, tokenise,
    // build. Tokens are formed from the normalised text, not from the raw one, so a rejected text
    // has to leave before that.
    NormalisedText normalised;
    Normalise(text, normalised);
    if (!normalised.ok) return std::nullopt;
    TokenList tokens;
    Tokenise(normalised.view(), tokens);
    StepList steps;
    StepsFromTokens(tokens, steps);
    // Only the first steps.size entries of the list are meaningful, so the copy is cut there and
    // its size() can be compared with the scanner's count.
    return std::vector<Step>(steps.steps.begin(),
                             steps.steps.begin() + static_cast<std::ptrdiff_t>(steps.size));
}

// Values are compared by their bytes rather than with ==, so 0 and -0 count as different steps and
// two NaNs with the same bits as equal ones.
bool SameStep(const Step& a, const Step& b) {
    return a.kind == b.kind && a.cls == b.cls && a.op == b.op &&
           std::memcmp(&a.value, &b.value, sizeof a.value) == 0;
}

// Checks one text; returns what the scanner made of it.
ScanResult ExpectAgreement(const std::string& text) {
    StepList fast;
    const ScanResult result = ScanPlainText(text, fast);
    const auto general = GeneralSteps(text);
    // Rejected and Steps both make a claim about the general path, and each is checked here.
    // NotPlain makes none: the scanner has only declined the text, so the general result is not
    // looked at.
    if (result == ScanResult::Rejected) {
        EXPECT_FALSE(general.has_value()) << "«" << text << "»";
    } else if (result == ScanResult::Steps) {
        EXPECT_TRUE(general.has_value()) << "«" << text << "»";
        // The expectation above does not stop the function, and the optional is dereferenced
        // below, so an empty one has to leave here.
        if (!general) return result;
        EXPECT_EQ(fast.size, general->size()) << "«" << text << "»";
        // Bounded by both sizes, because a size mismatch is reported without stopping and the
        // shorter list must not be read past its end.
        for (std::size_t k = 0; k < fast.size && k < general->size(); ++k)
            EXPECT_TRUE(SameStep(fast.steps[k], (*general)[k])) << "«" << text << "» step " << k;
    }
    return result;
}

// A text and the answer the scanner has to give for it. The expected answer is fixed separately
// because a scanner that declined everything would still agree with the general path.
struct Case {
    std::string text;
    ScanResult expected;
};

class PlainScanTest : public ::testing::TestWithParam<Case> {};

TEST_P(PlainScanTest, AgreesWithTheGeneralPath) {
    EXPECT_EQ(ExpectAgreement(GetParam().text), GetParam().expected) << "«" << GetParam().text << "»";
}

// Several entries are neighbours on either side of a border. "1)+(2" gives steps although the
// closing parenthesis comes first, while "1)" and "(((", whose counts do not match, are rejected.
// "max(1)" is plain and "max(1,2)" is not.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlainScanTest,
    ::testing::Values(
        Case{"2*sin((-9.93957703927492))", ScanResult::Steps}, Case{"-5", ScanResult::Steps},
        Case{"2*(-3)", ScanResult::Steps}, Case{"2*-3", ScanResult::Steps}, Case{"2pi+le", ScanResult::Steps},
        Case{"1=2", ScanResult::Steps}, Case{"=", ScanResult::Steps}, Case{"7=", ScanResult::Steps},
        Case{"hacosh(2)", ScanResult::Steps}, Case{"cosign(30)", ScanResult::Steps},
        Case{"max(1,2)", ScanResult::NotPlain}, Case{"max(1)", ScanResult::Steps},
        Case{"1.2.3+.5", ScanResult::Steps}, Case{"12345678901234567890123", ScanResult::Steps},
        Case{std::string(400, '9'), ScanResult::Steps},
        Case{"0.0000000000000000000000000001", ScanResult::Steps}, Case{"1)+(2", ScanResult::Steps},
        Case{"lele", ScanResult::Steps}, Case{"-", ScanResult::Steps}, Case{"(-", ScanResult::Rejected},
        Case{"(((", ScanResult::Rejected}, Case{"1)", ScanResult::Rejected},
        Case{"SIN(1)", ScanResult::NotPlain}, Case{"1E-5*2", ScanResult::NotPlain},
        Case{"1e5", ScanResult::NotPlain}, Case{"2e", ScanResult::NotPlain},
        Case{"|x|", ScanResult::NotPlain}, Case{"abs|", ScanResult::NotPlain},
        Case{"2 * 3", ScanResult::NotPlain}, Case{"x * 3", ScanResult::Steps},
        Case{"2b", ScanResult::NotPlain}, Case{"b2e", ScanResult::NotPlain}, Case{"(5)", ScanResult::Steps},
        Case{"(-5)*(0.5)", ScanResult::Steps}, Case{"(-5+1)", ScanResult::Steps},
        Case{"(-1e5)", ScanResult::NotPlain}, Case{"(-5", ScanResult::Rejected},
        Case{"(-" + std::string(400, '9') + ")", ScanResult::Steps}, Case{"(5.5.5)", ScanResult::Steps}));

TEST(PlainScan, LengthLimitCountsWhatNormalisingAdds) {
    // 1000 characters pass; a "0" in front or after "(" before "-", or a
    // closing "=", makes them 1001.
    const std::string fill(998, '1');
    // 998 digits and the "=" are 999 characters, and nothing is added because the text already
    // ends in "=".
    EXPECT_EQ(ExpectAgreement(fill + "="), ScanResult::Steps);
    // 999 digits become exactly 1000 with the "=" that is added.
    EXPECT_EQ(ExpectAgreement(fill + "1"), ScanResult::Steps);
    // 1000 digits become 1001 with the added "=".
    EXPECT_EQ(ExpectAgreement(fill + "11"), ScanResult::Rejected);
    // Also 1000 characters, but the last one is already "=", so the length stays at the limit.
    EXPECT_EQ(ExpectAgreement(fill + "1="), ScanResult::Steps);
    // 999 characters as typed; the "0" in front and the closing "=" bring them to 1001.
    EXPECT_EQ(ExpectAgreement(std::string("-") + fill), ScanResult::Rejected);
    // 999 characters with their own "=", so only the "0" is added and the total is 1000.
    EXPECT_EQ(ExpectAgreement(std::string("-") + std::string(997, '1') + "="), ScanResult::Steps);
    std::string opens;
    while (opens.size() < 998)
        opens += "(-";
    // 499 pairs of "(-" with as many closing parentheses: the parentheses balance, so it is the
    // length that rejects this text.
    EXPECT_EQ(ExpectAgreement(opens + "1" + std::string(499, ')')), ScanResult::Rejected);
    EXPECT_EQ(ExpectAgreement(std::string(1001, '1')), ScanResult::Rejected);
    EXPECT_EQ(ExpectAgreement(std::string(1000, '(')), ScanResult::Rejected);
}

TEST(PlainScan, AgreesWithTheGeneralPathOnRandomTexts) {
    // A fixed seed gives the same texts on each run, so a failing one can be reproduced.
    std::mt19937 random(3);
    // Mostly what plot formulas are made of, with some of what is not plain.
    const std::string alphabet = "0123456789......((((-----))))++**//^v!=  xyzbdpilnsacotghqkmr|eE\xb3";
    // Whole names and folded-looking numbers, which single random characters would seldom spell
    // out.
    const std::vector<std::string> words = {"sin",
                                            "cos",
                                            "hacos",
                                            "sqr",
                                            "abs",
                                            "pi",
                                            "le",
                                            "los",
                                            "gaus",
                                            "mod",
                                            "maks",
                                            "min",
                                            "log",
                                            "hyp",
                                            "odl",
                                            "znak",
                                            "sign",
                                            "tg",
                                            "(-9.93957703927492)",
                                            "(0.302114803625378)",
                                            "(-0)"};
    int plain = 0, rounds = 0;
    for (; rounds < 100000; ++rounds) {
        std::string text;
        const std::size_t parts = 1 + random() % 30;
        for (std::size_t k = 0; k < parts; ++k) {
            // About one part in four is a word; the rest are single characters, where a character
            // repeated in the alphabet is drawn more often.
            if (random() % 4 == 0)
                text += words[random() % words.size()];
            else
                text += alphabet[random() % alphabet.size()];
        }
        const ScanResult result = ExpectAgreement(text);
        // The checks in ExpectAgreement do not stop the test, so the first bad text ends it here
        // instead of being followed by thousands more.
        if (::testing::Test::HasFailure()) FAIL() << "«" << text << "»";
        // Rejected counts as taken too, since the scanner decided it without the general path.
        plain += result != ScanResult::NotPlain;
    }
    // The comparison means something only if the scanner takes most texts.
    EXPECT_GT(plain, rounds / 3);
}

// What one evaluation of the steps gives: the value's bits or the fault,
// and the range-error messages on the way; the generator starts the same.
std::string Outcome(const StepList& steps) {
    std::string messages;
    // The handler writes into a local string, so it must be removed before this function returns.
    SetRangeErrorHandler([&](const std::string& m) { messages += m + ";"; });
    SetSeed(12345);
    std::string result;
    try {
        const double v = static_cast<double>(EvaluateSteps(steps));
        std::uint64_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        // NaNs are all written as "nan", whatever their sign or payload. Other values are written
        // as their bits, so 0 and -0 give different outcomes.
        result = std::isnan(v) ? "nan" : std::to_string(bits);
    } catch (const EZeroDivide&) {
        result = "zero divide";
    } catch (const EOverflow&) {
        result = "overflow";
    }
    SetRangeErrorHandler(nullptr);
    return result + " " + messages;
}

// Relies on folding being the default of StepsFromTokens. Unlike GeneralSteps it does not look at
// normalised.ok, so it is meant for texts that normalising accepts.
std::vector<Step> FoldedSteps(const std::string& text) {
    NormalisedText normalised;
    Normalise(text, normalised);
    TokenList tokens;
    Tokenise(normalised.view(), tokens);
    StepList steps;
    StepsFromTokens(tokens, steps);
    return {steps.steps.begin(), steps.steps.begin() + static_cast<std::ptrdiff_t>(steps.size)};
}

TEST(Folding, ANumberInParenthesesBecomesOneStep) {
    const std::vector<Step> negative = FoldedSteps("2*sin((-9.5))");
    // The five steps are 2, *, sin, the folded number and the closing "=". The assertion stops the
    // test before index 3 is read from a shorter list.
    ASSERT_EQ(negative.size(), 5u);
    EXPECT_EQ(negative[3].kind, StepKind::Value);
    EXPECT_EQ(negative[3].value, -9.5);
    const std::vector<Step> nested = FoldedSteps("((0+3))");
    ASSERT_EQ(nested.size(), 2u);
    EXPECT_EQ(nested[0].value, 3);
    // 0 - 0 is +0, as the steps would leave it.
    const std::vector<Step> zero = FoldedSteps("(-0)");
    ASSERT_EQ(zero.size(), 2u);
    // -0 compares equal to 0, so only the sign bit can tell the two apart.
    EXPECT_FALSE(std::signbit(zero[0].value));
    // Only a zero before the sign folds: 1 - 2 stays an operation.
    EXPECT_EQ(FoldedSteps("(1-2)").size(), 6u);
    // Nothing is folded here: the six steps are (, 2, *, 3, ) and the closing "=".
    EXPECT_EQ(FoldedSteps("(2*3)").size(), 6u);
}

// Builds two step lists from the same tokens, one folded and one not, and compares what evaluating
// them gives. The steps themselves are expected to differ, so only the outcomes can be compared.
TEST(Folding, LeavesEveryResultFaultAndMessageAsItWas) {
    std::mt19937 random(21);
    // Parentheses and the openings "(-" and "(0+" are frequent so that foldable groups turn up
    // often; 1e308 and "/" lead towards overflow and division by zero.
    const std::vector<std::string> parts = {"(",
                                            "(",
                                            "(-",
                                            "(0+",
                                            ")",
                                            ")",
                                            ")",
                                            "-",
                                            "+",
                                            "*",
                                            "/",
                                            "^",
                                            "!",
                                            "0",
                                            "1",
                                            "2.5",
                                            "9.93957703927492",
                                            "1e308",
                                            "pi",
                                            "sin",
                                            "abs",
                                            "hsin",
                                            "hcos",
                                            "sqr",
                                            "los",
                                            "gaus",
                                            "mod",
                                            "min",
                                            "log",
                                            "v",
                                            "="};
    for (int round = 0; round < 30000; ++round) {
        std::string text;
        const std::size_t count = 1 + random() % 20;
        for (std::size_t k = 0; k < count; ++k)
            text += parts[random() % parts.size()];
        NormalisedText normalised;
        Normalise(text, normalised);
        // Rejected texts have no steps to evaluate, so only accepted ones are compared.
        if (!normalised.ok) continue;
        TokenList tokens;
        Tokenise(normalised.view(), tokens);
        StepList folded, plain;
        StepsFromTokens(tokens, folded);
        // The third argument switches folding off, which gives the reference list.
        StepsFromTokens(tokens, plain, false);
        ASSERT_EQ(Outcome(folded), Outcome(plain)) << "«" << text << "»";
    }
}

} // namespace
} // namespace plotnik
