#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>

#include "engine/expression.h"
#include "engine/faults.h"
#include "engine/number_text.h"

namespace plotnik {
namespace {

// Any byte string evaluates to a value or raises one of the program's
// faults: a value is a double, as every result is; the faults are division
// by zero, overflow, and for an empty text alone the range error. Anything
// else (another exception, a range error for a text that is there, a value
// beyond a double) is what this guards against.
::testing::AssertionResult EvaluatesOrFaults(const std::string& text) {
    try {
        const Extended v = ObliczWyrazenie(text);
        if (!IsNan(v) && static_cast<Extended>(static_cast<double>(v)) != v)
            return ::testing::AssertionFailure() << "a value that is no double: " << static_cast<double>(v);
        return ::testing::AssertionSuccess();
    } catch (const EZeroDivide&) {
        return ::testing::AssertionSuccess();
    } catch (const EOverflow&) {
        return ::testing::AssertionSuccess();
    } catch (const ERangeError&) {
        if (text.empty()) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "a range error for a text of " << text.size() << " bytes";
    } catch (const std::exception& e) {
        return ::testing::AssertionFailure() << "unexpected exception: " << e.what();
    } catch (...) {
        return ::testing::AssertionFailure() << "unexpected exception of an unknown type";
    }
}

// The faults the program defines, and NaN, are results, not failures.
TEST(BadInput, FaultsAndNanAreResults) {
    EXPECT_TRUE(EvaluatesOrFaults("1/0"));
    EXPECT_TRUE(EvaluatesOrFaults("1e308*10"));
    EXPECT_TRUE(EvaluatesOrFaults(""));
    EXPECT_TRUE(EvaluatesOrFaults("sqr(0-1)")); // NaN is a value
}

TEST(BadInput, ExtremeTexts) {
    const std::string cases[] = {
        std::string("1+\0+2", 5),
        std::string(1, '\0'),
        std::string(999, '!'),
        std::string(1000, '!'),
        std::string(10 * 1024 * 1024, '7'),
        std::string(10 * 1024 * 1024, '('),
        "\xff\xfe\x80",
        "(((",
        ")))",
        ")(",
        "1)+(2",
        "e(e(e))",
        "2e(3)",
        "((((((((((((((((((((1))))))))))))))))))))",
        "-",
        "--",
        "(-",
        "((-(-(-",
        "=",
        "==",
        "x",
        "hatanhatanhatan",
        "|||||",
        "1e-",
        "9e999999",
        "1" + std::string(998, '0') + "!",
    };
    for (const std::string& text : cases)
        EXPECT_TRUE(EvaluatesOrFaults(text)) << text.substr(0, 40);
    EXPECT_EQ(ObliczWyrazenie(std::string(10 * 1024 * 1024, '7')), 0); // too long: rejected
}

TEST(BadInput, FuzzFindings) {
    // "los" with a negative upper end once converted it to unsigned unchecked.
    EXPECT_TRUE(EvaluatesOrFaults("10gauslos\xca"));
}

TEST(BadInput, DeepestNestingWithinTheLimit) {
    // 499 "(" and 499 ")" around one digit: 999 characters, 1000 with "=".
    const std::string text = std::string(499, '(') + "5" + std::string(499, ')');
    EXPECT_EQ(ObliczWyrazenie(text), 5);
    const std::string functions = [] {
        std::string s;
        while (s.size() + 7 <= 993)
            s += "sin(";
        const std::size_t open = s.size() / 4;
        s += "0";
        s.append(open, ')');
        return s;
    }();
    EXPECT_EQ(ObliczWyrazenie(functions), 0);
}

TEST(BadInput, RandomByteStrings) {
    std::mt19937 random(20261216);
    const std::string alphabet = "0123456789.,e+-*/^v!()= xpilnsacotghqzkmdbr|\x00\xb3\xff";
    for (int round = 0; round < 20000; ++round) {
        std::string text(random() % 60, ' ');
        for (char& c : text) {
            c = random() % 4 == 0 ? static_cast<char>(random() % 256) : alphabet[random() % alphabet.size()];
        }
        ASSERT_TRUE(EvaluatesOrFaults(text)) << text;
        // The compute action's path: x put in as number text.
        ASSERT_TRUE(EvaluatesOrFaults(PodstawX(text, FloatToStr(round * 0.37 - 500))));
    }
}

} // namespace
} // namespace plotnik
