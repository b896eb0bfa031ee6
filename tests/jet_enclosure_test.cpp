// The jets over a stretch: intervals holding the exact f, f' and f'' at
// every x of it, and a bound on how far the engine's own value strays from
// f. Checked against the dual numbers at random points of random stretches,
// for every name of the vocabulary in every angle unit, and against
// high-precision values computed outside the program (jet_truths.h).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "engine/derivative.h"
#include "engine/enclosure.h"
#include "engine/expression.h"
#include "engine/faults.h"
#include "engine/functions.h"
#include "engine/sampling.h"
#include "engine/x_grid.h"
#include "jet_truths.h"

namespace plotnik {
namespace {

struct UnitGuard {
    std::int32_t saved = TrybKata;
    ~UnitGuard() { TrybKata = saved; }
};

// A text and the name of the vocabulary it stands for.
struct NamedText {
    std::string name, text;
};

// Every one-argument name (the aliases too) inside a smooth argument, and
// every operator between smooth operands, x in several places.
std::vector<NamedText> Texts() {
    const std::vector<std::string> functions = {
        "abs",  "sign", "int",  "pod",  "nad",  "sin",  "cos",   "tan",   "cot",   "asin",  "acos",
        "atan", "acot", "hsin", "hcos", "htan", "hcot", "hasin", "hacos", "hatan", "hacot", "ln",
        "sqr",  "tg",   "ctg",  "atg",  "actg", "htg",  "hctg",  "hatg",  "hactg", "znak"};
    const std::vector<std::string> operators = {"+",    "-", "*", "/",   "mod", "min",
                                                "maks", "^", "v", "log", "hyp", "odl"};
    std::vector<NamedText> texts;
    for (const auto& f : functions)
        for (const char* form : {"F(x)", "F(0.3*x-0.1)", "x*F(x/9+0.1)", "F(x*x+0.2)"}) {
            std::string text = form;
            text.replace(text.find('F'), 1, f);
            texts.push_back({f, text});
        }
    for (const auto& o : operators)
        for (const char* form : {"xO3", "2.5Ox", "(x*x+1)O(x-0.3)", "(sin(x)+2)Ox", "(x-0.4)O2",
                                 "(x-0.4)O0.75", "(x+9)O(0-3)", "0.5O(x*x+1.5)", "(x*x+2)O(0.5*x+1.25)"}) {
            std::string text = form;
            text.replace(text.find('O'), 1, o);
            texts.push_back({o, text});
        }
    for (const char* text : {"x^3-2*x+1", "(x-1)^5*sin(x)", "sqr(x*x+1)/(x*x+2)", "3v(x)",
                             "sin(20*x)*hcos(x/3)", "ln(x*x+0.5)*x", "x^x", "-x+pi", "x^-2", "2x", "sinx^2"})
        texts.push_back({text, text});
    return texts;
}

// A stretch of one of several widths near 0 or at a random place of
// [-6, 6]; or around a place where the rules change their case (a pole, a
// peak or an edge in some unit); or at a random magnitude.
void RandomStretch(std::mt19937_64& rng, double& a, double& b) {
    std::uniform_real_distribution<double> unit(0, 1);
    const double kind = unit(rng);
    if (kind < 0.5) {
        static const double kWidths[] = {1e-9, 1e-5, 1e-3, 0.05, 0.5, 3};
        const double width = kWidths[std::uniform_int_distribution<int>(0, 5)(rng)] * (0.5 + unit(rng));
        const double centre = unit(rng) < 0.2 ? (unit(rng) - 0.5) * 2 * width : (unit(rng) * 2 - 1) * 6;
        a = centre - width / 2;
        b = centre + width / 2;
        return;
    }
    if (kind < 0.75) {
        static const double kSpecial[] = {
            0,  0.4, 1.0 / 3, 0.5, 1,   -1,  0.25, 1.5707963267948966, 3.141592653589793,
            90, 180, 100,     200, 0.9, 1.1, 710.5};
        const double centre =
            kSpecial[std::uniform_int_distribution<int>(0, 15)(rng)] * (unit(rng) < 0.8 ? 1 : -1);
        const double width = std::pow(10.0, -unit(rng) * 12);
        a = centre - width * unit(rng);
        b = a + width;
        return;
    }
    const double scale = std::pow(10.0, std::uniform_int_distribution<int>(-7, 16)(rng));
    a = (unit(rng) * 2 - 1) * scale;
    b = a + std::pow(10.0, -unit(rng) * 8) * scale;
}

// PLOTNIK_ENCLOSURE_ROUNDS=n runs n times as many stretches (a long run
// outside the suite).
int Rounds() {
    const char* text = std::getenv("PLOTNIK_ENCLOSURE_ROUNDS");
    const int n = text ? std::atoi(text) : 1;
    return n > 0 ? n : 1;
}

// The dual numbers are exact but for their own rounding: a few units of the
// last place of the largest magnitude the enclosure allows.
bool Within(double v, double lo, double hi) {
    const double slack = 1e-12 * std::max({std::fabs(lo), std::fabs(hi), 1e-300});
    return v >= lo - slack && v <= hi + slack;
}

TEST(JetEnclosureTest, HoldsTheDualNumbersEverywhereInTheStretch) {
    UnitGuard guard;
    const int rounds = Rounds();
    std::mt19937_64 rng(2026 + rounds);
    std::uniform_real_distribution<double> unit(0, 1);
    EnclosureSampler enclosures;
    DerivativeSampler duals;
    Sampler sampler;
    long known = 0, points = 0;
    const auto texts = Texts();
    std::map<std::string, int> knownOfName;
    for (std::int32_t mode = 0; mode < 4; ++mode) {
        TrybKata = mode;
        for (std::size_t t = 0; t < texts.size(); ++t) {
            const std::string& text = texts[t].text;
            for (int stretch = 0; stretch < 40 * rounds; ++stretch) {
                double a, b;
                RandomStretch(rng, a, b);
                const JetEnclosure e = enclosures.JetOver(text, a, b);
                if (!e.known) continue;
                ++known;
                ++knownOfName[texts[t].name];
                ASSERT_TRUE(e.lo <= e.hi && e.d1Lo <= e.d1Hi && e.d2Lo <= e.d2Hi && e.rounding >= 0) << text;
                // At any real x (not only the grid's), the engine reads x's
                // text, whose value lies within the rounding bound too.
                for (int k = 0; k < 5; ++k) {
                    const double x = a + (b - a) * unit(rng);
                    double v;
                    try {
                        v = static_cast<double>(sampler.Value(text, x));
                    } catch (const Exception&) {
                        ADD_FAILURE() << text << " faults at " << x << " inside a known stretch";
                        continue;
                    }
                    ASSERT_TRUE(v >= e.lo - e.rounding && v <= e.hi + e.rounding)
                        << text << " in unit " << mode << " at x = " << x << ": " << v << " outside [" << e.lo
                        << ", " << e.hi << "] +- " << e.rounding;
                    // The stretch of this x alone: the text's value is off x.
                    const JetEnclosure p = enclosures.JetOver(text, x, x);
                    ASSERT_TRUE(p.known) << text << " at " << x << " inside a known stretch";
                    ASSERT_TRUE(v >= p.lo - p.rounding && v <= p.hi + p.rounding)
                        << text << " in unit " << mode << " at x = " << x << " alone: " << v << " outside ["
                        << p.lo << ", " << p.hi << "] +- " << p.rounding;
                }
                for (int k = 0; k < 30; ++k) {
                    // Grid points, where the engine reads x exactly.
                    double x = GridX(k == 0 ? a : k == 1 ? b : a + (b - a) * unit(rng));
                    if (x < a) x = NextGridX(x);
                    if (x > b) x = PreviousGridX(x);
                    if (!(a <= x && x <= b)) continue;
                    PointDerivatives d;
                    try {
                        d = duals.At(text, x);
                    } catch (const Exception&) {
                        ADD_FAILURE() << text << " faults at " << x << " inside a known stretch";
                        continue;
                    }
                    ++points;
                    const auto where = [&] {
                        char buf[200];
                        std::snprintf(buf, sizeof buf, " in unit %d at x = %.17g in [%.17g, %.17g]", mode, x,
                                      a, b);
                        return text + buf;
                    };
                    // The engine's value is f's, within the rounding bound.
                    ASSERT_TRUE(d.value >= e.lo - e.rounding && d.value <= e.hi + e.rounding)
                        << where() << ": " << d.value << " outside [" << e.lo << ", " << e.hi << "] +- "
                        << e.rounding;
                    ASSERT_TRUE(d.first && d.second) << where() << ": no derivative";
                    ASSERT_TRUE(Within(*d.first, e.d1Lo, e.d1Hi))
                        << where() << ": f' = " << *d.first << " outside [" << e.d1Lo << ", " << e.d1Hi
                        << "]";
                    ASSERT_TRUE(Within(*d.second, e.d2Lo, e.d2Hi))
                        << where() << ": f'' = " << *d.second << " outside [" << e.d2Lo << ", " << e.d2Hi
                        << "]";
                }
            }
        }
    }
    std::printf("%ld stretches known, %ld points\n", known, points);
    // Every name is smooth somewhere, so each one is known on some stretch.
    for (const auto& t : texts)
        EXPECT_GT(knownOfName[t.name], 0) << t.name << " is never known";
    EXPECT_GT(points, 200000);
}

// Overlap of [lo, hi] with the truth's two doubles, which hold it.
bool Meets(double lo, double hi, double truthLo, double truthHi) {
    return lo <= truthHi && truthLo <= hi;
}

TEST(JetEnclosureTest, HoldsHighPrecisionTruths) {
    UnitGuard guard;
    EnclosureSampler enclosures;
    Sampler sampler;
    int checked = 0;
    for (const auto& t : truths::kJetTruths) {
        TrybKata = t.unit;
        // As the compute action takes the text (without its spaces).
        const std::string text = PrepareFunction(t.function);
        const double value = static_cast<double>(sampler.Value(text, t.x));
        // At x alone and over stretches around it.
        for (double half : {0.0, 1e-9, 1e-4, 1e-2}) {
            const JetEnclosure e = enclosures.JetOver(text, t.x - half, t.x + half);
            ASSERT_TRUE(e.known) << t.function << " at " << t.x << " +- " << half;
            const double lo[3] = {e.lo, e.d1Lo, e.d2Lo}, hi[3] = {e.hi, e.d1Hi, e.d2Hi};
            for (int k = 0; k < 3; ++k)
                EXPECT_TRUE(Meets(lo[k], hi[k], t.lo[k], t.hi[k]))
                    << t.function << " in unit " << t.unit << " at " << t.x << " +- " << half
                    << ": derivative " << k << " [" << lo[k] << ", " << hi[k] << "] misses " << t.lo[k];
            // The engine's own value lies within the rounding bound of f.
            // value - f is exact; less its rest, rounded once.
            const double away = std::fabs((value - t.f) - t.fRest);
            EXPECT_LE(away, e.rounding * (1 + 0x1p-51))
                << t.function << " in unit " << t.unit << " at " << t.x << ": " << value << " is " << away
                << " from f, beyond " << e.rounding;
            // The bound is a few units of the value's last place at x alone.
            if (half == 0) {
                EXPECT_LE(e.rounding, 1e-13 * std::max(1.0, std::fabs(value))) << t.function << " at " << t.x;
            }
            ++checked;
        }
    }
    EXPECT_GT(checked, 300);
}

struct StretchCase {
    const char* text;
    int unit;
    double a, b;
};

TEST(JetEnclosureTest, SaysNothingWhereFMayNotBeSmooth) {
    UnitGuard guard;
    EnclosureSampler enclosures;
    // A corner, a jump, a pole, a domain edge (inside or at an end), a
    // random draw, an overflow or a fault somewhere in the stretch.
    const StretchCase cases[] = {
        {"abs(x-0.5)", 1, 0, 1},
        {"znak(x)", 1, -1, 1},
        {"sign(x-0.5)", 1, 0, 1},
        {"int(x)", 1, 0.5, 1.5},
        {"pod(x)", 1, 1.5, 2.5},
        {"nad(x)", 1, -0.5, 0.5},
        {"x mod 1", 1, 0.5, 1.5},
        {"3 mod x", 1, 1.2, 1.8},
        {"x min 1", 1, 0, 2},
        {"x maks (2-x)", 1, 0, 2},
        {"1/(x-0.5)", 1, 0, 1},
        {"tan(x)", 1, 1, 2},
        {"tan(x)", 0, 80, 100},
        {"tg(x)", 2, 99, 101},
        {"cot(x)", 3, -0.1, 0.1},
        {"ln(x)", 1, 0, 1},
        {"ln(x)", 1, -1, 1},
        {"sqr(x)", 1, 0, 1},
        {"sqr(x-1)", 1, 0, 2},
        {"asin(x)", 1, 0.5, 1},
        {"acos(x)", 0, -1, -0.5},
        {"hatan(x)", 1, 0.5, 1},
        {"hacot(x)", 1, 1, 2},
        {"hacos(x)", 1, 0, 1},
        {"hasin(x)", 1, 0.9, 1.1},
        {"acot(x)", 1, -1, 1},
        {"hcot(x)", 2, -1, 1},
        {"x gaus 1", 1, 0, 1},
        {"x+(1 los 6)", 1, 0.5, 0.5},
        {"gaus(0,1)+x", 1, 2, 2},
        {"x!", 1, 1, 3},
        {"x!", 1, 2, 2},
        {"x^0.5", 1, 0, 1},
        {"x^0.5", 1, -1, 1},
        {"(x-1)^(1/3)", 1, 0, 2},
        {"x^x", 1, -1, 1},
        {"x hyp x", 1, -1, 1},
        {"x log 2", 1, 0.5, 1.5},
        {"hsin(x)", 1, 700, 800},
        {"x*10^200*10^200", 1, 1, 2},
        {"foo(x)", 1, 0, 1},
        {"x^(0-2)", 1, -1, 1},
        {"1/0+x", 1, 0, 1},
        {"(x-x)v2", 1, 0, 1},
        {"sin(x*1E300)", 1, 1, 2},
    };
    for (const auto& c : cases) {
        TrybKata = c.unit;
        EXPECT_FALSE(enclosures.JetOver(PrepareFunction(c.text), c.a, c.b).known)
            << c.text << " over [" << c.a << ", " << c.b << "] in unit " << c.unit;
    }
    // Nothing to evaluate, or no stretch.
    TrybKata = 1;
    EXPECT_FALSE(enclosures.JetOver("", 0, 1).known);
    EXPECT_FALSE(enclosures.JetOver("x", 1, 0).known);
    EXPECT_FALSE(enclosures.JetOver("x", 0, HUGE_VAL).known);
    EXPECT_FALSE(enclosures.JetOver("x", std::nan(""), 1).known);
}

TEST(JetEnclosureTest, KnowsTheSameNamesAwayFromTheirBreaks) {
    UnitGuard guard;
    EnclosureSampler enclosures;
    Sampler sampler;
    // The same texts where nothing breaks: f within the enclosure at the
    // ends, f' and f'' as the text's reading gives them there.
    struct Smooth {
        StretchCase stretch;
        double d1, d2; // at both ends
    };
    const Smooth cases[] = {
        {{"abs(x-0.5)", 1, 0.6, 1}, 1, 0},    {{"znak(x)*x", 1, 0.5, 1}, 1, 0},
        {{"int(x)+x", 1, 1.2, 1.8}, 1, 0},    {{"pod(x)", 1, -0.9, -0.1}, 0, 0},
        {{"nad(x)*x", 1, 2.1, 2.9}, 3, 0},    {{"x mod 1", 1, 1.2, 1.8}, 1, 0},
        {{"x min 1", 1, 1.5, 2}, 0, 0},       {{"x maks 1", 1, 1.5, 2}, 1, 0},
        {{"hacos(x)+x", 1, -0.5, 0.5}, 1, 0}, {{"3!*x", 1, -1, 1}, 6, 0},
        {{"x^2", 1, -1, 1}, HUGE_VAL, 2},     {{"(x-2)^(0-1)", 1, 0, 1}, HUGE_VAL, HUGE_VAL},
        {{"int(2.5)*x", 1, 0, 1}, 2, 0},      {{"x*(2 v 4)", 1, 0, 1}, 2, 0},
        {{"x hyp 0", 1, 1, 2}, 1, 0},
    };
    for (const auto& c : cases) {
        TrybKata = c.stretch.unit;
        const std::string text = PrepareFunction(c.stretch.text);
        const JetEnclosure e = enclosures.JetOver(text, c.stretch.a, c.stretch.b);
        ASSERT_TRUE(e.known) << text;
        for (double x : {c.stretch.a, c.stretch.b}) {
            const double v = static_cast<double>(sampler.Value(text, x));
            EXPECT_TRUE(e.lo - e.rounding <= v && v <= e.hi + e.rounding) << text << " at " << x;
        }
        if (c.d1 != HUGE_VAL) {
            EXPECT_TRUE(e.d1Lo <= c.d1 && c.d1 <= e.d1Hi) << text;
        }
        if (c.d2 != HUGE_VAL) {
            EXPECT_TRUE(e.d2Lo <= c.d2 && c.d2 <= e.d2Hi) << text;
        }
    }
}

// The enclosure of f over a stretch of width w exceeds f's own range there
// by O(w^2) (Taylor's form about the middle), f''s by O(w).
TEST(JetEnclosureTest, ExcessShrinksWithTheSquareOfTheWidth) {
    UnitGuard guard;
    TrybKata = 1;
    EnclosureSampler enclosures;
    Sampler sampler;
    // Increasing near 0.7, so its range is f(b) - f(a); the two terms taken
    // apart would give a width of (cos(0.7) + 0.35) w instead of 0.41 w.
    const std::string text = "sin(x)-x*x/4";
    double previous = 0;
    for (double w : {0.02, 0.01, 0.005, 0.0025}) {
        const double a = 0.7 - w / 2, b = 0.7 + w / 2;
        const JetEnclosure e = enclosures.JetOver(text, a, b);
        ASSERT_TRUE(e.known);
        const double range = static_cast<double>(sampler.Value(text, b) - sampler.Value(text, a));
        const double excess = (e.hi - e.lo) - range;
        EXPECT_GT(excess, -4 * e.rounding) << w;
        // |f''| = sin(x) + 1/2 < 1.2 here: an excess of about w^2 / 8.
        EXPECT_LT(excess, w * w / 4) << w;
        if (previous > 0) {
            EXPECT_GT(excess / previous, 0.15) << w;
            EXPECT_LT(excess / previous, 0.35) << w;
        }
        previous = excess;
        // f' = cos(x) - x/2: its enclosure's width is O(w).
        EXPECT_LT(e.d1Hi - e.d1Lo, 4 * w) << w;
        EXPECT_LT(e.d2Hi - e.d2Lo, 4 * w) << w;
    }
}

// A factorial of a constant past 2^53 rounds once a factor, as many
// factors as the engine's 32-bit floor of it gives (which wraps for a
// constant past the int range): the engine's value stays within the bound.
TEST(JetEnclosureTest, FactorialsOfLargeConstantsKeepTheirBound) {
    UnitGuard guard;
    TrybKata = 1;
    EnclosureSampler enclosures;
    Sampler sampler;
    for (const char* text : {"x*25!", "x*170.5!", "x+2E51!", "x*4294967318!", "(0-5E9)!*x"}) {
        const JetEnclosure j = enclosures.JetOver(text, 1, 2);
        if (!j.known) continue;
        for (const double x : {1.0, 1.25, 1.7, 2.0}) {
            const double v = static_cast<double>(sampler.Value(text, x));
            EXPECT_GE(v, j.lo - j.rounding) << text << " at " << x;
            EXPECT_LE(v, j.hi + j.rounding) << text << " at " << x;
        }
    }
    // 25! is past 2^53: known, and not exact.
    EXPECT_TRUE(enclosures.JetOver("x*25!", 1, 2).known);
}

} // namespace
} // namespace plotnik
