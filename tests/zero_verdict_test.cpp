// The verdict on a list of zeros: each class of hard case, with zeros whose
// places are worked by hand, either answered right or named undecided.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/analysis.h"
#include "engine/functions.h"

namespace plotnik {
namespace {

struct UnitGuard {
    std::int32_t saved = TrybKata;
    ~UnitGuard() { TrybKata = saved; }
};

enum class Verdict { Complete, Undecided };

struct ZeroCase {
    const char* what;
    const char* f;
    double a, b;
    std::vector<double> zeros; // the true zeros, to the grid
    int unproven;              // how many of them only come near 0
    Verdict verdict;
};

const ZeroCase kCases[] = {
    // Two zeros a fifth of a scan step apart, a sample on one (the step is
    // 0.01: 1324 samples over 13.23).
    {"close pair on a sample", "(x-1)*(x-1.003)", 0, 13.23, {1, 1.003}, 0, Verdict::Complete},
    {"close pair between samples", "(x-2.0051)*(x-2.0052)", -10, 10, {2.0051, 2.0052}, 0, Verdict::Complete},
    // A domain edge where f is 0, a crossing within one step of it.
    {"edge beside a crossing", "sqr(x)*(x-0.001)", -1, 1, {0, 0.001}, 0, Verdict::Complete},
    {"edge of sqr", "sqr(x)", -10, 10, {0}, 0, Verdict::Complete},
    {"edges of a root's domain", "sqr(4-x^2)", -10, 10, {-2, 2}, 0, Verdict::Complete},
    // A strip of definition narrower than a step, with zeros at its edges.
    {"narrow strip", "sqr(x-0.1231)*sqr(0.1235-x)", -10, 10, {0.1231, 0.1235}, 0, Verdict::Complete},
    // Touching zeros: near 0 only, so not proven; the rest is settled.
    {"touching", "sin(x)^2", 2, 4, {M_PI}, 1, Verdict::Complete},
    {"double root", "(x-1.5)^2", -10, 10, {1.5}, 0, Verdict::Complete},
    // Many zeros, poles and an underflow around 0.
    {"fast sine",
     "sin(50*x)",
     -1,
     1,
     {-15 * M_PI / 50, -14 * M_PI / 50, -13 * M_PI / 50, -12 * M_PI / 50,
      -11 * M_PI / 50, -10 * M_PI / 50, -9 * M_PI / 50,  -8 * M_PI / 50,
      -7 * M_PI / 50,  -6 * M_PI / 50,  -5 * M_PI / 50,  -4 * M_PI / 50,
      -3 * M_PI / 50,  -2 * M_PI / 50,  -M_PI / 50,      0,
      M_PI / 50,       2 * M_PI / 50,   3 * M_PI / 50,   4 * M_PI / 50,
      5 * M_PI / 50,   6 * M_PI / 50,   7 * M_PI / 50,   8 * M_PI / 50,
      9 * M_PI / 50,   10 * M_PI / 50,  11 * M_PI / 50,  12 * M_PI / 50,
      13 * M_PI / 50,  14 * M_PI / 50,  15 * M_PI / 50},
     0,
     Verdict::Complete},
    {"tangent's poles", "tan(x)", -4, 4, {-M_PI, 0, M_PI}, 0, Verdict::Complete},
    {"pole, no zero", "1/(x-1)", -10, 10, {}, 0, Verdict::Complete},
    {"cube underflows around 0", "x^3", -10, 10, {0}, 0, Verdict::Complete},
    {"no zero", "x^2+1", -10, 10, {}, 0, Verdict::Complete},
    // An odd root through 0 looks like a step at the grid: named undecided.
    {"fifth root through 0.3", "sign(x-0.3)*abs(x-0.3)^(1/5)", -10, 10, {}, 0, Verdict::Undecided},
    // A step through 0 is no zero, nor proven free of one.
    {"sign", "sign(x)", -10, 10, {}, 0, Verdict::Undecided},
    // Runs of exact zeros no scan lists: each stood for by its middle, its
    // steps its edges.
    {"run between two steps", "int(x)", -3, 3, {0}, 0, Verdict::Complete},
    {"runs off centre", "abs(int(x))-1", -3, 3.5, {-1.5, 1.5}, 0, Verdict::Complete},
    {"zero everywhere", "x*0", -10, 10, {0}, 0, Verdict::Complete},
    {"run along an end", "int(x)^2", -0.5, 7, {0.25}, 0, Verdict::Complete},
};

TEST(ZeroVerdict, EachClassAnsweredRightOrNamedUndecided) {
    UnitGuard guard;
    TrybKata = 1;
    for (const ZeroCase& c : kCases) {
        const ZerosResult r = FindZeros(c.f, c.a, c.b);
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(r.incomplete);
        ASSERT_EQ(r.zeros.size(), c.zeros.size()) << c.f;
        int unproven = 0;
        for (std::size_t k = 0; k < c.zeros.size(); ++k) {
            EXPECT_NEAR(r.zeros[k].x, c.zeros[k], 1e-13 * (1 + std::fabs(c.zeros[k]))) << c.f;
            unproven += !r.zeros[k].proven;
        }
        EXPECT_EQ(unproven, c.unproven) << c.f;
        EXPECT_EQ(r.complete, c.verdict == Verdict::Complete) << c.f;
        EXPECT_EQ(r.undecided.empty(), r.complete) << c.f;
        for (const UndecidedStretch& u : r.undecided) {
            EXPECT_LE(u.lo, u.hi);
            EXPECT_GE(u.lo, c.a);
            EXPECT_LE(u.hi, c.b);
        }
    }
}

// The undecided stretch of a step lies where the step is.
TEST(ZeroVerdict, UndecidedStretchesHoldTheirDoubt) {
    const ZerosResult r = FindZeros("sign(x-0.3)*abs(x-0.3)^(1/5)", -10, 10);
    ASSERT_EQ(r.undecided.size(), 1u);
    EXPECT_LE(r.undecided[0].lo, 0.3);
    EXPECT_GE(r.undecided[0].hi, 0.3);
    EXPECT_LT(r.undecided[0].hi - r.undecided[0].lo, 1e-12);
}

// A zero exactly 0 at x = 0 is 0 in every unit (no subnormal neighbour).
TEST(ZeroVerdict, ZeroAtZeroIsZeroInEveryUnit) {
    UnitGuard guard;
    for (std::int32_t unit = 0; unit < 4; ++unit) {
        TrybKata = unit;
        const ZerosResult r = FindZeros("sin(x)", -0.25, 0.25);
        ASSERT_EQ(r.zeros.size(), 1u) << unit;
        EXPECT_EQ(r.zeros[0].x, 0) << unit;
        EXPECT_TRUE(r.zeros[0].proven);
        EXPECT_TRUE(r.complete) << unit;
    }
}

// The cap stops the certificate: what it did not reach is undecided, never
// claimed complete; intersections carry the same verdict.
TEST(ZeroVerdict, CapAndIntersections) {
    AnalysisLimits tight;
    tight.certificateEvaluations = 50;
    const ZerosResult r = FindZeros("sin(200*x)", -10, 10, tight);
    EXPECT_FALSE(r.complete);
    EXPECT_FALSE(r.undecided.empty());
    const ZerosResult meet = FindIntersections("x^2", "2", -10, 10);
    ASSERT_EQ(meet.zeros.size(), 2u);
    EXPECT_NEAR(meet.zeros[0].x, -std::sqrt(2.0), 1e-14);
    EXPECT_TRUE(meet.zeros[0].proven && meet.zeros[1].proven);
    EXPECT_TRUE(meet.complete);
}

} // namespace
} // namespace plotnik
