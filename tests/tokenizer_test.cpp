#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "faults.h"
#include "tokenizer.h"

namespace plotnik {
namespace {

std::string Normalised(const std::string& text) {
    NormalisedText n;
    Normalizuj(text, n);
    return n.ok ? std::string(n.view()) : std::string("<rejected>");
}

std::vector<std::string> Tokens(const std::string& text) {
    NormalisedText n;
    Normalizuj(text, n);
    EXPECT_TRUE(n.ok) << text;
    TokenList list;
    Tokenizuj(n.view(), list);
    std::vector<std::string> tokens;
    for (std::size_t k = 0; k < list.size; ++k) tokens.emplace_back(list.text(k));
    return tokens;
}

struct Case {
    std::string text;
    std::string normalised;
    std::vector<std::string> tokens;
};

void PrintTo(const Case& c, std::ostream* os) { *os << "«" << c.text << "»"; }

class TokenizerTest : public ::testing::TestWithParam<Case> {};

TEST_P(TokenizerTest, NormalisesAndCuts) {
    const Case& c = GetParam();
    EXPECT_EQ(Normalised(c.text), c.normalised);
    EXPECT_EQ(Tokens(c.text), c.tokens);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TokenizerTest,
    ::testing::Values(
        Case{"SIN(30)", "sin(30)=", {"sin", "(", "30", ")", "="}}, Case{"-5", "0-5=", {"0", "-", "5", "="}},
        Case{"2*(-3)", "2*(0-3)=", {"2", "*", "(", "0", "-", "3", ")", "="}}, Case{"2=", "2=", {"2", "="}},
        Case{"2*-3", "2*-3=", {"2", "*", "-", "3", "="}}, Case{"1E-5*2", "1e-5*2=", {"1e-5", "*", "2", "="}},
        Case{"2e", "2e=", {"2e", "="}}, Case{"2e+3", "2e+3=", {"2e+3", "="}},
        Case{"2sin(30)", "2sin(30)=", {"2", "sin", "(", "30", ")", "="}},
        Case{"cosign(30)", "cosign(30)=", {"sign", "(", "30", ")", "="}},
        Case{"hacosh", "hacosh=", {"hacos", "h", "="}}, Case{"pint", "pint=", {"int", "="}},
        Case{"lnad", "lnad=", {"nad", "="}},
        Case{"max(1,2)", "max(1,2)=", {"m", "a", "x", "(", "1,2", ")", "="}},
        Case{"sin 30", "sin 30=", {"sin", " 30", "="}}, Case{"3v8", "3v8=", {"3", "v", "8", "="}},
        Case{"2e(3)", "2e(3)=", {"2e(3", ")", "="}}, Case{"2pi", "2pi=", {"2", "pi", "="}},
        Case{"lnle", "lnle=", {"ln", "le", "="}}, Case{"(-(-2))", "(0-(0-2))=",
                                                     {"(", "0", "-", "(", "0", "-", "2", ")", ")", "="}},
        Case{")1+2(", ")1+2(=", {")", "1", "+", "2", "(", "="}}, Case{"=", "=", {"="}},
        Case{"5!", "5!=", {"5", "!", "="}}, Case{"x^2", "x^2=", {"x", "^", "2", "="}},
        Case{"2hatanx", "2hatanx=", {"2", "hatan", "x", "="}},
        // Bytes above 127 are run characters and are never lower-cased.
        Case{"\xC5\x81" "A", "\xC5\x81" "a=", {"\xC5\x81", "a", "="}},
        // An "e" takes in whatever follows it, an "=" before the end included.
        Case{"1e=2", "1e=2=", {"1e=2", "="}}));

TEST(Normaliser, LimitCountsWhatNormalisingAdds) {
    const std::string nines(999, '9');
    EXPECT_EQ(Normalised(nines).size(), 1000u);             // 999 + "="
    EXPECT_EQ(Normalised(std::string(1000, '9')), "<rejected>");
    EXPECT_EQ(Normalised(std::string(999, '9') + "=").size(), 1000u);
    EXPECT_EQ(Normalised("-" + std::string(998, '9')), "<rejected>"); // 1001 after "0" and "="
    EXPECT_EQ(Normalised("-" + std::string(997, '9')).size(), 1000u);
    // Each "(-" grows by one: 333 of them in 999 characters make 1332.
    std::string openMinus;
    for (int k = 0; k < 333; ++k) openMinus += "(-)";
    EXPECT_EQ(Normalised(openMinus), "<rejected>");
}

TEST(Normaliser, RejectsUnequalParenthesisCounts) {
    EXPECT_EQ(Normalised("(1+2"), "<rejected>");
    EXPECT_EQ(Normalised("1+2)"), "<rejected>");
    EXPECT_EQ(Normalised(")1+2("), ")1+2(=");
    // Parentheses taken into a run still count.
    EXPECT_EQ(Normalised("2e(3"), "<rejected>");
}

TEST(Normaliser, EmptyTextRaisesRangeError) {
    NormalisedText n;
    EXPECT_THROW(Normalizuj("", n), ERangeError);
}

TEST(Tokenizer, EveryCharacterOfALongTextBecomesAToken) {
    std::string bangs(999, '!');
    const auto tokens = Tokens(bangs);
    ASSERT_EQ(tokens.size(), 1000u);
    EXPECT_EQ(tokens.front(), "!");
    EXPECT_EQ(tokens.back(), "=");
}

} // namespace
} // namespace plotnik
