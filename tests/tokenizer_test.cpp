/*
 * Holds the normaliser and the tokenizer to fixed cases, to the limits on length and parentheses,
 * and to a slow reference cutter on random texts. A text goes through Normalise first, and
 * Tokenise then cuts the view of that result, which ends in "=". The reference gets the same
 * normalised text, so a mismatch there concerns the cutting alone. The last test asks only whether
 * a text takes an angle.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "engine/expression.h"
#include "engine/faults.h"
#include "tokenizer.h"

namespace plotnik {
namespace {

// Turns a refusal into a text too, so one comparison covers both outcomes.
std::string Normalised(const std::string& text) {
    NormalisedText n;
    Normalise(text, n);
    return n.ok ? std::string(n.view()) : std::string("<rejected>");
}

std::vector<std::string> Tokens(const std::string& text) {
    NormalisedText n;
    Normalise(text, n);
    // EXPECT, since gtest's ASSERT macros need a function returning void; a rejected text is
    // therefore still cut after the failure is recorded.
    EXPECT_TRUE(n.ok) << text;
    TokenList list;
    Tokenise(n.view(), list);
    std::vector<std::string> tokens;
    for (std::size_t k = 0; k < list.size; ++k)
        tokens.emplace_back(list.text(k));
    return tokens;
}

struct Case {
    std::string text;
    std::string normalised;
    std::vector<std::string> tokens;
};

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of Case.
void PrintTo(const Case& c, std::ostream* os) {
    *os << "«" << c.text << "»";
}

class TokenizerTest : public ::testing::TestWithParam<Case> {};

TEST_P(TokenizerTest, NormalisesAndCuts) {
    const Case& c = GetParam();
    EXPECT_EQ(Normalised(c.text), c.normalised);
    EXPECT_EQ(Tokens(c.text), c.tokens);
}

// In these cases a minus gains a 0 at the start or after "(", so "2*(-3)" becomes "2*(0-3)=" while
// "2*-3" keeps its bare minus. A space is an ordinary run character: "sin 30" yields " 30" with
// the space in it.
INSTANTIATE_TEST_SUITE_P(
    Cases, TokenizerTest,
    ::testing::Values(Case{"SIN(30)", "sin(30)=", {"sin", "(", "30", ")", "="}},
                      Case{"-5", "0-5=", {"0", "-", "5", "="}},
                      Case{"2*(-3)", "2*(0-3)=", {"2", "*", "(", "0", "-", "3", ")", "="}},
                      Case{"2=", "2=", {"2", "="}}, Case{"2*-3", "2*-3=", {"2", "*", "-", "3", "="}},
                      Case{"1E-5*2", "1e-5*2=", {"1e-5", "*", "2", "="}}, Case{"2e", "2e=", {"2e", "="}},
                      Case{"2e+3", "2e+3=", {"2e+3", "="}},
                      Case{"2sin(30)", "2sin(30)=", {"2", "sin", "(", "30", ")", "="}},
                      Case{"cosign(30)", "cosign(30)=", {"sign", "(", "30", ")", "="}},
                      Case{"hacosh", "hacosh=", {"hacos", "h", "="}}, Case{"pint", "pint=", {"int", "="}},
                      Case{"lnad", "lnad=", {"nad", "="}},
                      Case{"max(1,2)", "max(1,2)=", {"m", "a", "x", "(", "1,2", ")", "="}},
                      Case{"sin 30", "sin 30=", {"sin", " 30", "="}},
                      Case{"3v8", "3v8=", {"3", "v", "8", "="}}, Case{"2e(3)", "2e(3)=", {"2e(3", ")", "="}},
                      Case{"2pi", "2pi=", {"2", "pi", "="}}, Case{"lnle", "lnle=", {"ln", "le", "="}},
                      Case{"(-(-2))", "(0-(0-2))=", {"(", "0", "-", "(", "0", "-", "2", ")", ")", "="}},
                      Case{")1+2(", ")1+2(=", {")", "1", "+", "2", "(", "="}}, Case{"=", "=", {"="}},
                      Case{"5!", "5!=", {"5", "!", "="}}, Case{"x^2", "x^2=", {"x", "^", "2", "="}},
                      Case{"2hatanx", "2hatanx=", {"2", "hatan", "x", "="}},
                      // Bytes above 127 are run characters and are never lower-cased.
                      Case{"\xC5\x81"
                           "A",
                           "\xC5\x81"
                           "a=",
                           {"\xC5\x81", "a", "="}},
                      // An "e" takes in whatever follows it, an "=" before the end included.
                      Case{"1e=2", "1e=2=", {"1e=2", "="}}));

TEST(Normaliser, LimitCountsWhatNormalisingAdds) {
    const std::string nines(999, '9');
    EXPECT_EQ(Normalised(nines).size(), 1000u); // 999 + "="
    // The limit of 1000 applies to the finished text: 1000 nines and the added "=" make 1001.
    EXPECT_EQ(Normalised(std::string(1000, '9')), "<rejected>");
    // A text that already ends in "=" gets no second one, so these 1000 characters stay 1000.
    EXPECT_EQ(Normalised(std::string(999, '9') + "=").size(), 1000u);
    EXPECT_EQ(Normalised("-" + std::string(998, '9')), "<rejected>"); // 1001 after "0" and "="
    EXPECT_EQ(Normalised("-" + std::string(997, '9')).size(), 1000u);
    // Each "(-" grows by one: 333 of them in 999 characters make 1332.
    std::string openMinus;
    for (int k = 0; k < 333; ++k)
        openMinus += "(-)";
    EXPECT_EQ(Normalised(openMinus), "<rejected>");
}

// Only the counts matter, not the order: ")1+2(" has one of each and passes.
TEST(Normaliser, RejectsUnequalParenthesisCounts) {
    EXPECT_EQ(Normalised("(1+2"), "<rejected>");
    EXPECT_EQ(Normalised("1+2)"), "<rejected>");
    EXPECT_EQ(Normalised(")1+2("), ")1+2(=");
    // Parentheses taken into a run still count.
    EXPECT_EQ(Normalised("2e(3"), "<rejected>");
}

// The other refused texts here leave ok false; the empty one throws, so a caller has to handle
// both.
TEST(Normaliser, EmptyTextRaisesRangeError) {
    NormalisedText n;
    EXPECT_THROW(Normalise("", n), ERangeError);
}

// The cutting rules written out as plainly as possible, to hold the fast
// tokenizer against on random texts.
std::vector<std::string> ReferenceTokens(const std::string& s) {
    // Characters that end a run. The first letter of every name below is among them, so a name is
    // looked for only where a run ends; digits, "x" and "e" are not, and gather in runs.
    const std::string operators = "!acghilmnopstvz^*/+-()=";
    const std::vector<std::string> names = {
        "le",   "ln",   "pi",   "tg",   "abs",   "atg",   "cos",   "cot",   "ctg",  "htg",  "hyp",
        "int",  "log",  "los",  "min",  "mod",   "nad",   "odl",   "pod",   "sin",  "sqr",  "tan",
        "acos", "acot", "actg", "asin", "atan",  "gaus",  "hatg",  "hcos",  "hcot", "hctg", "hsin",
        "htan", "maks", "sign", "znak", "hacos", "hacot", "hactg", "hasin", "hatan"};
    auto isName = [&](const std::string& t) {
        return std::find(names.begin(), names.end(), t) != names.end();
    };
    std::vector<std::string> tokens;
    std::string run;
    bool afterE = false;
    const std::size_t n = s.size();
    for (std::size_t i = 0; i < n;) {
        const char c = s[i];
        // The last character never joins a run, so the closing "=" is a token of its own even
        // right after an "e": "2e=" gives "2e" and "=".
        if (i + 1 < n && (operators.find(c) == std::string::npos || afterE)) {
            run += c;
            // Holds for one character only: in "1e-5*2=" the "-" joins the run and clears the
            // flag, so "*" cuts.
            afterE = c == 'e';
            ++i;
            continue;
        }
        if (!run.empty()) tokens.push_back(std::exchange(run, ""));
        std::string candidate(1, c);
        // A match moves i to its last letter, and longer names are then tried from there. In
        // "cosign(30)=" length 3 finds "cos" and moves i to the "s"; length 4 finds "sign", which
        // replaces it, and "co" is lost. Starting each length from the first letter would give
        // other tokens.
        for (std::size_t k = 2; k <= 5; ++k) {
            if (isName(s.substr(i, k)) && s.substr(i, k).size() == k) {
                candidate = s.substr(i, k);
                i += k - 1;
            }
        }
        tokens.push_back(candidate);
        ++i;
    }
    return tokens;
}

TEST(Tokenizer, AgreesWithThePlainRulesOnRandomTexts) {
    // The fixed seed gives the same texts on every run, so a failure can be repeated.
    std::mt19937 random(11);
    const std::string alphabet = "0123456789.e+-*/^v!()= xpilnsacotghqzkmdbr|E\xb3";
    for (int round = 0; round < 50000; ++round) {
        // Lengths run from 1 to 40; an empty text would make Normalise throw.
        std::string text(1 + random() % 40, ' ');
        for (char& c : text)
            c = alphabet[random() % alphabet.size()];
        NormalisedText n;
        Normalise(text, n);
        if (!n.ok) continue;
        TokenList list;
        Tokenise(n.view(), list);
        std::vector<std::string> fast;
        for (std::size_t k = 0; k < list.size; ++k)
            fast.emplace_back(list.text(k));
        ASSERT_EQ(fast, ReferenceTokens(std::string(n.view()))) << text;
        for (std::size_t k = 0; k < list.size; ++k) {
            const std::string_view t = list.text(k);
            // Digits and points in any arrangement count: "1.2.3" is decimal, "1e5" is not.
            const bool decimal = list.tokens[k].kind == TokenKind::Run &&
                                 t.find_first_not_of("0123456789.") == std::string_view::npos;
            ASSERT_EQ(list.tokens[k].decimal, decimal) << text;
        }
    }
}

// With the "=" this is the longest text allowed, cut into single characters, so the list must have
// room for 1000 tokens.
TEST(Tokenizer, EveryCharacterOfALongTextBecomesAToken) {
    std::string bangs(999, '!');
    const auto tokens = Tokens(bangs);
    ASSERT_EQ(tokens.size(), 1000u);
    EXPECT_EQ(tokens.front(), "!");
    EXPECT_EQ(tokens.back(), "=");
}

} // namespace
} // namespace plotnik

namespace plotnik {
namespace {

// Only a sine, cosine, tangent or cotangent read as a function counts: the
// hyperbolic and arc functions take no angle, and a word is not a name.
TEST(Tokenizer, TellsWhetherATextTakesAnAngle) {
    // The texts go in raw, so capitals have to be recognised, and the empty and the unbalanced one
    // must answer false instead of throwing.
    const std::vector<std::pair<const char*, bool>> cases = {
        {"sin(x)", true}, {"2*COS x", true},  {"tg(x)^2", true},  {"x+ctg(x)", true}, {"sin30^2", true},
        {"x^2", false},   {"hsin(x)", false}, {"asin(x)", false}, {"atg(x)", false},  {"", false},
        {"(((", false},   {"pi*x", false},    {"tan(x)", true},   {"cot(x)", true},
    };
    for (const auto& [text, angle] : cases)
        EXPECT_EQ(TakesAnAngle(text), angle) << text;
}

} // namespace
} // namespace plotnik
