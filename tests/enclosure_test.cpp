// The enclosure over a stretch holds the point path's value at every x of
// it: random stretches and random points in them, for every name of the
// vocabulary, in every angle unit.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "engine/enclosure.h"
#include "engine/faults.h"
#include "engine/functions.h"
#include "engine/sampling.h"

namespace plotnik {
namespace {

struct UnitGuard {
    std::int32_t saved = TrybKata;
    ~UnitGuard() { TrybKata = saved; }
};

const std::vector<std::string> kFunctions = {
    "abs",  "sign", "int",  "pod",  "nad",  "!",    "sin",  "cos",   "tan",   "cot",   "asin",
    "acos", "atan", "acot", "hsin", "hcos", "htan", "hcot", "hasin", "hacos", "hatan", "hacot",
    "ln",   "sqr",  "tg",   "ctg",  "atg",  "actg", "htg",  "hctg",  "hatg",  "hactg", "znak"};
const std::vector<std::string> kOperators = {"+",    "-", "*", "/",   "mod", "min",
                                             "maks", "^", "v", "log", "hyp", "odl"};

// Texts where x stands as an operand in several places, each name of the
// vocabulary among them.
std::vector<std::string> Texts() {
    std::vector<std::string> texts;
    for (const auto& f : kFunctions) {
        texts.push_back(f + "(x)");
        texts.push_back(f + "(3*x-1)");
        texts.push_back("x*" + f + "(x/7)");
    }
    for (const auto& o : kOperators) {
        texts.push_back("x" + o + "3");
        texts.push_back("2.5" + o + "x");
        texts.push_back("(x" + o + "(x-0.3))");
        texts.push_back("(sin(x)" + o + "x)");
        texts.push_back("(x-0.4)" + o + "2");
        texts.push_back("(x-0.4)" + o + "3");
        texts.push_back("(x-0.4)" + o + "(0-2)");
        texts.push_back("0.5" + o + "(x-0.4)");
    }
    texts.push_back("1/(x-1)");
    // Divisors that reach 0 at an end or underflow to 0 around it.
    texts.push_back("1/x^2");
    texts.push_back("(0-3)/(x*x*x*x)");
    texts.push_back("x/(x-0.4)^2");
    texts.push_back("x^2-2");
    texts.push_back("(x^3-x)*sqr(abs(x))");
    texts.push_back("3v(x)");
    texts.push_back("sin(200*x)");
    texts.push_back("ln(x)*x");
    texts.push_back("foo(x)");
    return texts;
}

// Stretches of several sizes at several magnitudes, on either side of 0,
// half of them around the places where the rules change their case (the
// zeros of the texts' inner terms, the poles and peaks in each unit, the
// edges of domains, the subnormal numbers).
void RandomStretch(std::mt19937_64& rng, double& a, double& b) {
    std::uniform_real_distribution<double> unit(0, 1);
    static const double kSpecial[] = {
        0,    0.4, 1.0 / 3, 0.5, 1,   -1,    0.25, 1.5707963267948966, 3.141592653589793, 90, 180, 100, 200,
        0.75, 2,   7,       21,  170, 710.5, 40700};
    if (unit(rng) < 0.5) {
        const double centre =
            kSpecial[std::uniform_int_distribution<int>(0, 19)(rng)] * (unit(rng) < 0.8 ? 1 : -1);
        const double width = std::pow(10.0, -unit(rng) * (unit(rng) < 0.1 ? 320 : 12));
        a = centre - width * unit(rng);
        b = a + width;
        return;
    }
    const double scale = std::pow(10.0, std::uniform_int_distribution<int>(-7, 16)(rng));
    const double centre = (unit(rng) * 2 - 1) * scale;
    const double width = std::pow(10.0, -unit(rng) * 8) * scale;
    a = centre;
    b = centre + width;
}

// PLOTNIK_ENCLOSURE_ROUNDS=n runs n times as many stretches (a long run
// outside the suite).
int Rounds() {
    const char* text = std::getenv("PLOTNIK_ENCLOSURE_ROUNDS");
    const int n = text ? std::atoi(text) : 1;
    return n > 0 ? n : 1;
}

TEST(EnclosureTest, HoldsThePointValueEverywhereInTheStretch) {
    UnitGuard guard;
    const int rounds = Rounds();
    std::mt19937_64 rng(31);
    std::uniform_real_distribution<double> unit(0, 1);
    Sampler sampler;
    EnclosureSampler enclosures;
    long checked = 0, known = 0;
    const auto texts = Texts();
    for (std::int32_t mode = 0; mode < 4; ++mode) {
        TrybKata = mode;
        for (const auto& text : texts) {
            for (int stretch = 0; stretch < 60 * rounds; ++stretch) {
                double a, b;
                RandomStretch(rng, a, b);
                const Enclosure e = enclosures.Over(text, a, b);
                if (!e.known) continue;
                ++known;
                for (int k = 0; k < 10; ++k) {
                    const double x = k == 0 ? a : k == 1 ? b : a + (b - a) * unit(rng);
                    double v;
                    try {
                        v = static_cast<double>(sampler.Value(text, x));
                    } catch (const Exception&) {
                        EXPECT_TRUE(e.mayFault)
                            << text << " faults at " << x << " in [" << a << ", " << b << "]";
                        continue;
                    }
                    ++checked;
                    if (std::isnan(v)) {
                        EXPECT_TRUE(e.mayBeNan)
                            << text << " NaN at " << x << " in [" << a << ", " << b << "]";
                        continue;
                    }
                    ASSERT_TRUE(e.hasNumber && e.lo <= v && v <= e.hi)
                        << text << " in unit " << mode << " at x = " << x << " gives " << v << ", outside ["
                        << e.lo << ", " << e.hi << "] over [" << a << ", " << b << "]";
                }
            }
        }
    }
    RecordProperty("stretches", static_cast<int>(known));
    RecordProperty("points", static_cast<int>(checked));
    std::printf("%ld stretches, %ld points\n", known, checked);
    // Most stretches are followed (x is an operand in every text above).
    EXPECT_GT(known, 4 * static_cast<long>(texts.size()) * 60 * rounds * 8 / 10);
    EXPECT_GT(checked, 100000);
}

// Narrow stretches give narrow answers, and the answers decide what they
// should: no zero of ln(x) on [2, 3], sqr undefined left of 0.
TEST(EnclosureTest, IsNarrowWhereTheFunctionIsSmooth) {
    UnitGuard guard;
    TrybKata = 1;
    EnclosureSampler enclosures;
    struct Case {
        const char* text;
        double a, b, lo, hi; // an independent range of the true function there
    };
    const Case cases[] = {
        {"ln(x)", 2, 3, 0.6931471805599453, 1.0986122886681098},
        {"sin(x)", 1, 2, 0.8414709848078965, 1.0},
        {"x^2-2", 1, 1.5, -1, 0.25},
        {"1/(x-1)", 2, 3, 0.5, 1},
    };
    for (const auto& c : cases) {
        const Enclosure e = enclosures.Over(c.text, c.a, c.b);
        ASSERT_TRUE(e.known) << c.text;
        EXPECT_FALSE(e.mayBeNan || e.mayFault) << c.text;
        EXPECT_LE(e.lo, c.lo) << c.text;
        EXPECT_GE(e.hi, c.hi) << c.text;
        EXPECT_NEAR(e.lo, c.lo, 1e-12) << c.text;
        EXPECT_NEAR(e.hi, c.hi, 1e-12) << c.text;
    }
    const Enclosure root = enclosures.Over("sqr(x)", -2, -1);
    ASSERT_TRUE(root.known);
    EXPECT_FALSE(root.hasNumber);
    EXPECT_TRUE(root.mayBeNan);
    // A product past the double range faults; the fault survives the sums
    // with 0 that close the text.
    const Enclosure beyond = enclosures.Over("x*1E308", 2, 3);
    ASSERT_TRUE(beyond.known);
    EXPECT_TRUE(beyond.mayFault);
    EXPECT_EQ(beyond.lo, INFINITY);
    // 2.5^x takes repeated squaring at the whole x, which overflows.
    EXPECT_TRUE(enclosures.Over("2.5^x", -40700.5, -40699.5).mayFault);
    const Enclosure pole = enclosures.Over("1/(x-1)", 0.5, 1.5);
    EXPECT_TRUE(pole.known && pole.lo == -INFINITY && pole.hi == INFINITY);
}

} // namespace
} // namespace plotnik
