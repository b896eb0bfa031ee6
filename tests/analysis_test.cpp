#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <numbers>
#include <string>
#include <vector>

#include "area_truths.h"
#include "engine/analysis.h"
#include "engine/derivative.h"
#include "engine/functions.h"
#include "engine/number_text.h"
#include "engine/sampling.h"

namespace plotnik {
namespace {

constexpr double kPi = std::numbers::pi;

class Analysis : public ::testing::Test {
  protected:
    void SetUp() override { TrybKata = 1; }
    void TearDown() override { TrybKata = 0; }
};

// The value a click at x shows (the compute action's, through x's text).
double ValueAt(const std::string& f, double x) {
    Sampler sampler;
    return static_cast<double>(sampler.ValueAtText(PrepareFunction(f), FloatToStr(x)));
}

// The next x with another number text, stepping through the doubles: the
// grid neighbour found without the engine's grid code.
double TextNeighbour(double x, int dir) {
    double y = x;
    do {
        y = std::nextafter(y, dir * kInf);
    } while (FloatToStr(y) == FloatToStr(x));
    return y;
}

// What anyone can check with plotnik-eval -x: a crossing's x and its
// neighbour in the 15th digit have values of opposite sign (or f(x) is 0),
// and the reported x has the smaller |f|. g is the second function of an
// intersection.
void ExpectProvenCrossing(const ZeroFound& z, const std::string& f, const std::string& g = "") {
    auto value = [&](double x) { return g.empty() ? ValueAt(f, x) : ValueAt(f, x) - ValueAt(g, x); };
    ASSERT_EQ(z.kind, ZeroKind::Crossing) << FloatToStr(z.x);
    EXPECT_EQ(z.fx, ValueAt(f, z.x)) << FloatToStr(z.x);
    const double here = value(z.x);
    if (here == 0) {
        EXPECT_EQ(z.neighbour, z.x);
        return;
    }
    const int dir = z.neighbour > z.x ? 1 : -1;
    EXPECT_EQ(FloatToStr(z.neighbour), FloatToStr(TextNeighbour(z.x, dir))) << FloatToStr(z.x);
    const double there = value(z.neighbour);
    EXPECT_LT(here * there, 0) << f << " at " << FloatToStr(z.x) << " and " << FloatToStr(z.neighbour);
    EXPECT_LE(std::fabs(here), std::fabs(there)) << f << " at " << FloatToStr(z.x);
}

struct ZeroCase {
    int unit;
    const char* f;
    double a, b;
    std::vector<double> crossings; // near these, in order
    std::vector<double> touching;
};

// Each expected zero within 1e-13 of the reported x (relative to the
// range), every crossing proven, and nothing else found.
TEST_F(Analysis, ZerosOfKnownFunctions) {
    const ZeroCase cases[] = {
        {1, "x^2-2", -10, 10, {-std::sqrt(2.0), std::sqrt(2.0)}, {}},
        {1, "sin(x)", -10, 10, {-3 * kPi, -2 * kPi, -kPi, 0, kPi, 2 * kPi, 3 * kPi}, {}},
        {0, "sin(x)", -400, 400, {-360, -180, 0, 180, 360}, {}},
        {1, "(x-1)^2", -10, 10, {}, {1}},
        {1, "x^3-x", -10, 10, {-1, 0, 1}, {}},
        {1, "1/x", -1, 1, {}, {}},
        {1, "tg(x)", 0, 4, {0, kPi}, {}}, // not pi/2
        {0, "tg(x)", 1, 359, {180}, {}},  // not 90 nor 270
        {1, "znak(x)", -10, 10, {}, {}},  // the sign function is 0 at 0: a jump, no zero
        {1, "pod(x)-0.5", -3, 3, {}, {}}, // steps over 0 at every integer
        {1, "sin(x)^2", -4, 4, {}, {-kPi, 0, kPi}},
        {1, "cos(x)+1", -4, 4, {}, {-kPi, kPi}}, // 0 to the last digit for 1e-8 around pi
        {1, "x^2-2*x+1", -10, 10, {}, {1}},      // likewise around 1
        {1, "x^4", -10, 10, {}, {0}},
        {1, "sqr(abs(x-2.5))", -10, 10, {}, {2.5}},  // a cusp
        {1, "ln(x)", -1, 2, {1}, {}},                // undefined for x <= 0
        {1, "sqr(x)", -1, 1, {}, {0}},               // at the edge of where it is defined
        {1, "x-1+0^(x+5)", -10, 10, {1}, {}},        // division by zero below -5: skipped
        {1, "x^2-1e-6", -10, 10, {-1e-3, 1e-3}, {}}, // closer than the scan's samples
        {1, "x^2+1e-20", -10, 10, {}, {}},           // close to 0, never 0
        {1, "(x-1)^2+1e-20", -10, 10, {}, {}},
        {1, "x*0", -10, 10, {}, {0}}, // 0 everywhere: one run, stood for by its middle
    };
    for (const ZeroCase& c : cases) {
        TrybKata = c.unit;
        const ZerosResult r = FindZeros(c.f, c.a, c.b);
        EXPECT_FALSE(r.incomplete) << c.f;
        std::vector<double> crossings, touching;
        for (const ZeroFound& z : r.zeros) {
            if (z.kind == ZeroKind::Crossing) {
                crossings.push_back(z.x);
                ExpectProvenCrossing(z, c.f);
            } else {
                touching.push_back(z.x);
                EXPECT_EQ(z.fx, ValueAt(c.f, z.x));
            }
        }
        ASSERT_EQ(crossings.size(), c.crossings.size()) << c.f;
        ASSERT_EQ(touching.size(), c.touching.size()) << c.f;
        const double near = 1e-13 * (c.b - c.a);
        for (std::size_t k = 0; k < crossings.size(); ++k)
            EXPECT_NEAR(crossings[k], c.crossings[k], near) << c.f;
        for (std::size_t k = 0; k < touching.size(); ++k)
            EXPECT_NEAR(touching[k], c.touching[k], near) << c.f;
    }
}

// 319 zeros 0.063 apart, each followed to its last digit.
TEST_F(Analysis, EveryZeroOfAFastSine) {
    const ZerosResult r = FindZeros("sin(50*x)", -10, 10);
    ASSERT_EQ(r.zeros.size(), 319u);
    for (std::size_t k = 0; k < r.zeros.size(); ++k) {
        EXPECT_NEAR(r.zeros[k].x, (static_cast<double>(k) - 159) * kPi / 50, 1e-14);
        ExpectProvenCrossing(r.zeros[k], "sin(50*x)");
    }
    EXPECT_LT(r.evaluations, 20000);
}

// A zero on an end of the range, or a sign change just past it whose
// smaller value is at the end, belongs to the range.
TEST_F(Analysis, ZerosAtTheEndsOfTheRange) {
    const ZerosResult r = FindZeros("sin(x)", 0, 3.14159265358979);
    ASSERT_EQ(r.zeros.size(), 2u);
    EXPECT_EQ(r.zeros[0].x, 0);
    EXPECT_EQ(r.zeros[1].x, 3.14159265358979);
    ExpectProvenCrossing(r.zeros[1], "sin(x)");
    // Just short of the sign change: its smaller value lies outside.
    EXPECT_TRUE(FindZeros("sin(x)", 1, 3.14159265358978).zeros.empty());
    // The bounds in either order.
    EXPECT_EQ(FindZeros("x^3-x", 10, -10).zeros.size(), 3u);
}

TEST_F(Analysis, IntersectionsTakeEachFunctionOnItsOwn) {
    const ZerosResult r = FindIntersections("sin(x)", "cos(x)", -10, 10);
    ASSERT_EQ(r.zeros.size(), 6u);
    for (std::size_t k = 0; k < r.zeros.size(); ++k) {
        EXPECT_NEAR(r.zeros[k].x, kPi / 4 + (static_cast<double>(k) - 3) * kPi, 1e-13);
        ExpectProvenCrossing(r.zeros[k], "sin(x)", "cos(x)");
    }
    // A tangent line touches.
    const ZerosResult t = FindIntersections("x^2", "2*x-1", -10, 10);
    ASSERT_EQ(t.zeros.size(), 1u);
    EXPECT_EQ(t.zeros[0].x, 1);
    EXPECT_EQ(t.zeros[0].kind, ZeroKind::Touching);
    // "1-(x=5)" would be cut at "=": the two texts are never joined.
    const ZerosResult q = FindIntersections("1", "x=5", -10, 10);
    ASSERT_EQ(q.zeros.size(), 1u);
    EXPECT_EQ(q.zeros[0].x, 1);
    EXPECT_EQ(q.zeros[0].fx, 1);
}

// The curve of g' as the second function: worked by hand, g' missing where
// it does not exist (a sign change across its gap is no meeting).
TEST_F(Analysis, IntersectionsWithTheCurveOfADerivative) {
    const ZerosResult one = FindIntersections("1", "x^2/2", -10, 10, {}, SecondCurve::Derivative);
    ASSERT_EQ(one.zeros.size(), 1u);
    EXPECT_EQ(one.zeros[0].x, 1);
    EXPECT_EQ(one.zeros[0].fx, 1);
    // sin(x) meets cos(x), the derivative of sin(x) in radians, where tan x = 1.
    const ZerosResult sc = FindIntersections("sin(x)", "sin(x)", -10, 10, {}, SecondCurve::Derivative);
    ASSERT_EQ(sc.zeros.size(), 6u);
    for (std::size_t k = 0; k < sc.zeros.size(); ++k)
        EXPECT_NEAR(sc.zeros[k].x, kPi / 4 + (static_cast<double>(k) - 3) * kPi, 1e-13);
    // x^3/3 - x has the derivative x^2 - 1, which meets 3 at x = -2 and 2.
    const ZerosResult cubic = FindIntersections("3", "x^3/3-x", -10, 10, {}, SecondCurve::Derivative);
    ASSERT_EQ(cubic.zeros.size(), 2u);
    EXPECT_EQ(cubic.zeros[0].x, -2);
    EXPECT_EQ(cubic.zeros[1].x, 2);
    // abs(x)' is -1 then 1 with no value at 0: 0.5 crosses neither.
    EXPECT_TRUE(FindIntersections("0.5", "abs(x)", -10, 10, {}, SecondCurve::Derivative).zeros.empty());
    // A random draw has no derivative anywhere: nothing to meet.
    EXPECT_TRUE(FindIntersections("0", "x*los(9)", -10, 10, {}, SecondCurve::Derivative).zeros.empty());
}

struct ExtremumCase {
    ExtremumKind kind;
    double x, fx;
};

TEST_F(Analysis, ExtremaOfACubic) {
    const ExtremaResult r = FindExtrema("x^3-3*x", -10, 10);
    ASSERT_EQ(r.local.size(), 2u);
    EXPECT_EQ(r.local[0].kind, ExtremumKind::Maximum);
    EXPECT_NEAR(r.local[0].x, -1, 1e-7);
    EXPECT_EQ(FloatToStr(r.local[0].fx), "2"); // the value to its last digit
    EXPECT_EQ(r.local[0].fx, ValueAt("x^3-3*x", r.local[0].x));
    EXPECT_EQ(r.local[1].kind, ExtremumKind::Minimum);
    EXPECT_NEAR(r.local[1].x, 1, 1e-7);
    EXPECT_EQ(FloatToStr(r.local[1].fx), "-2");
    ASSERT_TRUE(r.globalMinimum && r.globalMaximum);
    EXPECT_EQ(r.globalMinimum->x, -10);
    EXPECT_EQ(r.globalMinimum->fx, -970);
    EXPECT_EQ(r.globalMaximum->x, 10);
    EXPECT_EQ(r.globalMaximum->fx, 970);
}

TEST_F(Analysis, ExtremaBesidePolesJumpsAndCusps) {
    // Poles: no extremum there, and no global one on their side.
    const ExtremaResult tangent = FindExtrema("tg(x)", 0, 4);
    EXPECT_TRUE(tangent.local.empty());
    EXPECT_FALSE(tangent.globalMinimum || tangent.globalMaximum);
    const ExtremaResult square = FindExtrema("1/x^2", -1, 1);
    EXPECT_TRUE(square.local.empty());
    EXPECT_FALSE(square.globalMaximum);
    ASSERT_TRUE(square.globalMinimum);
    EXPECT_EQ(square.globalMinimum->fx, 1);
    const ExtremaResult log = FindExtrema("ln(abs(x))", -1, 1);
    EXPECT_FALSE(log.globalMinimum);
    // A cusp is placed on its grid point.
    const ExtremaResult cusp = FindExtrema("abs(x-0.3)+1", -1, 1);
    ASSERT_EQ(cusp.local.size(), 1u);
    EXPECT_EQ(cusp.local[0].x, 0.3);
    EXPECT_EQ(cusp.local[0].fx, 1);
    // Steps have no local extremum; the ends hold the global ones.
    const ExtremaResult steps = FindExtrema("pod(x)", -2.5, 2.5);
    EXPECT_TRUE(steps.local.empty());
    ASSERT_TRUE(steps.globalMinimum && steps.globalMaximum);
    EXPECT_EQ(steps.globalMinimum->fx, -3);
    EXPECT_EQ(steps.globalMaximum->fx, 2);
    // At the edge of where f is defined.
    const ExtremaResult root = FindExtrema("sqr(x)", -1, 1);
    ASSERT_TRUE(root.globalMinimum);
    EXPECT_EQ(root.globalMinimum->x, 0);
    EXPECT_EQ(root.globalMinimum->fx, 0);
}

TEST_F(Analysis, ExtremaOfAFastSine) {
    const ExtremaResult r = FindExtrema("sin(50*x)", -10, 10);
    ASSERT_EQ(r.local.size(), 318u);
    for (std::size_t k = 0; k < r.local.size(); ++k) {
        const double expected = (static_cast<double>(k) - 158.5) * kPi / 50;
        EXPECT_NEAR(r.local[k].x, expected, 1e-8) << k;
        EXPECT_NEAR(std::fabs(r.local[k].fx), 1, 1e-15) << k;
    }
}

TEST_F(Analysis, Areas) {
    struct AreaCase {
        const char* f;
        double a, b, integral, area;
    };
    const AreaCase cases[] = {
        {"sin(x)", 0, kPi, 2, 2},
        {"x^2", 0, 3, 9, 9},
        {"x^2", 3, 0, -9, 9},
        {"sin(x)", -kPi, kPi, 0, 4},
        {"1/sqr(x)", 0, 1, 2, 2}, // an end where f is infinite
        {"ln(x)", 0, 1, -1, 1},
        {"znak(x)", -1, 2, 1, 3},                                    // a jump
        {"pod(x)", -2.5, 2.5, -2.5, 6.5},                            // steps without a sign change
        {"sin(x)/x", -1, 1, 1.8921661407343660, 1.8921661407343660}, // undefined at 0 alone
        {"le^(0-x^2)", -10, 10, std::sqrt(kPi), std::sqrt(kPi)},
    };
    for (const AreaCase& c : cases) {
        const AreaResult r = FindArea(c.f, c.a, c.b);
        ASSERT_EQ(r.obstacle, AreaObstacle::None) << c.f;
        EXPECT_FALSE(r.incomplete) << c.f;
        EXPECT_LE(r.error, 1e-8 * c.area) << c.f;
        // The estimate covers the true error (with the last digits' rounding).
        EXPECT_NEAR(r.integral, c.integral, r.error + 4e-16 * c.area) << c.f;
        EXPECT_NEAR(r.area, c.area, r.error + 4e-16 * c.area) << c.f;
        // The numbers printed are as close as the quadrature makes them,
        // well inside the bound.
        EXPECT_NEAR(r.integral, c.integral, 1e-10 * c.area) << c.f;
        EXPECT_NEAR(r.area, c.area, 1e-10 * c.area) << c.f;
    }
    // An end singularity met only near the end: the estimate owns up to it.
    const AreaResult end = FindArea("1/sqr(1-x)", 0, 1);
    ASSERT_EQ(end.obstacle, AreaObstacle::None);
    EXPECT_NEAR(end.integral, 2, end.error);
    EXPECT_LT(end.error, 1e-5);
}

// Areas against values computed independently (scripts/area-truths.py,
// mpmath): the error bounds both numbers, proven (within 1e-8 of the area)
// or where the cap stopped the bounds; an integrable singularity (at an
// end, or inside with both sides summed) gives its value with an
// estimate, unproven.
TEST_F(Analysis, AreasAgainstIndependentValues) {
    for (const truths::AreaTruth& t : truths::kAreaTruths) {
        SCOPED_TRACE(std::string(t.function) + " over [" + t.a + ", " + t.b + "], unit " +
                     std::to_string(t.unit));
        TrybKata = t.unit;
        const double integral = std::strtod(t.integral, nullptr), area = std::strtod(t.area, nullptr);
        const AreaResult r = FindArea(t.function, std::strtod(t.a, nullptr), std::strtod(t.b, nullptr));
        ASSERT_EQ(r.obstacle, AreaObstacle::None);
        ASSERT_FALSE(r.incomplete);
        EXPECT_EQ(r.proven, t.proven);
        // The truths, read as doubles, are within half a unit of the last place.
        EXPECT_LE(std::fabs(r.integral - integral), r.error + 0x1p-53 * std::fabs(integral));
        EXPECT_LE(std::fabs(r.area - area), r.error + 0x1p-53 * area);
        if (r.proven) {
            EXPECT_LE(r.error, 1e-8 * area);
        }
        EXPECT_GE(r.area, 0);
    }
}

// The bounds' cap: stopped short, the area is unproven, and its error is
// the enclosure reached, still a bound; with no room for a single
// enclosure the error is the quadrature's estimate.
TEST_F(Analysis, AreaProofStoppedByItsCap) {
    const double truth = 2; // sin over [0, pi]
    AnalysisLimits limits;
    limits.certificateEvaluations = 40;
    const AreaResult shortOfIt = FindArea("sin(x)", 0, kPi, limits);
    ASSERT_EQ(shortOfIt.obstacle, AreaObstacle::None);
    EXPECT_FALSE(shortOfIt.proven);
    EXPECT_GT(shortOfIt.error, 1e-9);
    EXPECT_LE(std::fabs(shortOfIt.integral - truth), shortOfIt.error);
    EXPECT_LE(std::fabs(shortOfIt.area - truth), shortOfIt.error);
    limits.certificateEvaluations = 0;
    const AreaResult none = FindArea("sin(x)", 0, kPi, limits);
    EXPECT_FALSE(none.proven);
    EXPECT_LT(none.error, 1e-9);
    EXPECT_NEAR(none.integral, truth, 1e-12);
    // The default cap proves it, and a reversed range negates the integral alone.
    const AreaResult reversed = FindArea("sin(x)", kPi, 0);
    EXPECT_TRUE(reversed.proven);
    EXPECT_LE(std::fabs(reversed.integral + truth), reversed.error);
    EXPECT_LE(std::fabs(reversed.area - truth), reversed.error);
}

TEST_F(Analysis, IntegralsThatDoNotExist) {
    struct NoAreaCase {
        const char* f;
        double a, b;
        AreaObstacle obstacle;
        double x;
    };
    const NoAreaCase cases[] = {
        {"1/x", -1, 1, AreaObstacle::Pole, 0},
        {"1/x^2", -1, 1, AreaObstacle::Pole, 0},         // no sign change at the pole
        {"1/(x-0.3)^2", -1, 1, AreaObstacle::Pole, 0.3}, // between the scan's points
        {"tg(x)", 0, 4, AreaObstacle::Pole, kPi / 2},
        {"1/x", 0, 1, AreaObstacle::Pole, 0}, // at an end, too strong to integrate
        {"1/(1-x)", 0, 1, AreaObstacle::Pole, 1},
        // Inside, one side is enough to have no integral.
        {"1/abs(x)", -1, 1, AreaObstacle::Pole, 0},
        {"1/sqr(abs(x))+1/(x-0.5)", -1, 1, AreaObstacle::Pole, 0.5},
        {"1/(x-0.5)^2+1/sqr(abs(x))", -1, 1, AreaObstacle::Pole, 0.5},
    };
    for (const NoAreaCase& c : cases) {
        const AreaResult r = FindArea(c.f, c.a, c.b);
        EXPECT_EQ(r.obstacle, c.obstacle) << c.f;
        EXPECT_NEAR(r.obstacleX, c.x, 1e-9) << c.f;
    }
    EXPECT_EQ(FindArea("sqr(x)", -1, 1).obstacle, AreaObstacle::Undefined);
}

// A cap is a promise: the evaluations never pass it (the scan's, one a
// point for each function, and the refinement's), and a search cut short
// says so and keeps what it found.
TEST_F(Analysis, EvaluationCapHolds) {
    for (const long refinement : {0L, 1L, 500L, 1000L, 1600L}) {
        const AnalysisLimits limits{kDefaultAnalysisSamples, refinement};
        const long cap = limits.MaxEvaluations();
        EXPECT_EQ(cap, refinement + kDefaultAnalysisSamples);
        const ZerosResult zeros = FindZeros("sin(50*x)", -10, 10, limits);
        EXPECT_LE(zeros.evaluations, cap);
        EXPECT_TRUE(zeros.incomplete) << refinement;
        for (const ZeroFound& z : zeros.zeros)
            ExpectProvenCrossing(z, "sin(50*x)");
        const ZerosResult both = FindIntersections("sin(50*x)", "0.5", -10, 10, limits);
        EXPECT_LE(both.evaluations, limits.MaxEvaluations(2));
        EXPECT_TRUE(both.incomplete);
        const ExtremaResult extrema = FindExtrema("sin(50*x)", -10, 10, limits);
        EXPECT_LE(extrema.evaluations, cap);
        EXPECT_TRUE(extrema.incomplete);
        const AreaResult area = FindArea("sin(50*x)", -10, 10, limits);
        EXPECT_LE(area.evaluations, cap);
        EXPECT_TRUE(area.incomplete);
    }
    // The sample count is clamped, and so is its share of the cap.
    EXPECT_EQ((AnalysisLimits{1, 10}.MaxEvaluations()), 12);
    EXPECT_EQ((AnalysisLimits{1000000, 10}.MaxEvaluations(2)), 10 + 2L * kMaxAnalysisSamples);
    // Cut between the sign changes: the zeros found are the first ones.
    const ZerosResult part =
        FindZeros("sin(50*x)", -10, 10, {kDefaultAnalysisSamples, 2500 - kDefaultAnalysisSamples});
    ASSERT_FALSE(part.zeros.empty());
    EXPECT_NEAR(part.zeros.front().x, -159 * kPi / 50, 1e-14);
    // Enough for the whole search: complete, with room to spare.
    const ZerosResult whole = FindZeros("sin(50*x)", -10, 10, {kDefaultAnalysisSamples, 20000});
    EXPECT_FALSE(whole.incomplete);
    EXPECT_EQ(whole.zeros.size(), 319u);
}

// The scan's samples decide what can be seen: two zeros 0.002 apart show
// as a dip of four samples, and equal bounds are no range.
TEST_F(Analysis, SamplesAndDegenerateRanges) {
    EXPECT_EQ(FindZeros("x^2-1e-6", -10, 10, {4, kDefaultEvaluationCap}).zeros.size(), 2u);
    // Without the certificate a coarse scan misses zeros and says so; the
    // certificate finds every one.
    const ZerosResult coarse = FindZeros("sin(50*x)", -10, 10, {100, kDefaultEvaluationCap, 0});
    EXPECT_LT(coarse.zeros.size(), 319u);
    EXPECT_FALSE(coarse.complete);
    ASSERT_EQ(coarse.undecided.size(), 1u);
    EXPECT_EQ(coarse.undecided[0].lo, -10);
    EXPECT_EQ(coarse.undecided[0].hi, 10);
    const ZerosResult certified = FindZeros("sin(50*x)", -10, 10, {100, kDefaultEvaluationCap});
    EXPECT_EQ(certified.zeros.size(), 319u);
    EXPECT_TRUE(certified.complete);
    EXPECT_TRUE(FindZeros("x", 1, 1).zeros.empty());
    EXPECT_EQ(FindArea("x", 2, 2).integral, 0);
    const ExtremaResult point = FindExtrema("x^2", 3, 3);
    ASSERT_TRUE(point.globalMinimum);
    EXPECT_EQ(point.globalMinimum->fx, 9);
    EXPECT_TRUE(FindZeros("x", kInf, 1).zeros.empty());
}

struct InflectionCase {
    int unit;
    const char* f;
    double a, b;
    std::vector<double> points; // near these, in order
    // The verdict: complete (0) when every other part is bounded to one sign
    // of f'' (or f is undefined there); else how wide a stretch left
    // undecided may be, where f'' has no bound (it passes the double range
    // beside a pole or an edge, x^3 underflows, f draws at random).
    double openAtMost = 0;
};

// f'' at x and at a grid neighbour of x have opposite signs, or f'' is 0 or
// does not exist at x itself: what plotnik-eval --derivative shows there.
void ExpectProvenInflection(const InflectionFound& p, const std::string& f) {
    const PointDerivatives here = DerivativesAt(f, p.x);
    EXPECT_EQ(here.value, p.fx) << f << " at " << FloatToStr(p.x);
    if (!here.second || *here.second == 0) return;
    bool changes = false;
    for (const int dir : {-1, 1}) {
        const PointDerivatives there = DerivativesAt(f, TextNeighbour(p.x, dir));
        changes |= there.second && *there.second * *here.second < 0;
    }
    EXPECT_TRUE(changes) << f << " at " << FloatToStr(p.x);
}

// Where f'' changes sign and f is continuous; not across a pole, a jump or
// an undefined stretch, nor where f'' touches 0 without changing sign.
TEST_F(Analysis, InflectionPoints) {
    const InflectionCase cases[] = {
        {1, "x^3-3*x^2", -5, 5, {1}},
        {1, "sin(x)", -4, 7, {-kPi, 0, kPi, 2 * kPi}},
        {0, "sin(x)", -200, 200, {-180, 0, 180}},
        {1, "x*abs(x)", -1, 2, {0}}, // no f'' at 0, but f' is there
        // f'' = x (6/100 - 2/(1+x^2)^2): 0 at 0 and where (1+x^2)^2 = 100/3.
        {1,
         "atan(x)+x^3/100",
         -3,
         3,
         {-std::sqrt(std::sqrt(100.0 / 3) - 1), 0, std::sqrt(std::sqrt(100.0 / 3) - 1)}},
        {1, "1/x", -1, 1, {}, 1e-90},  // a pole
        {1, "znak(x)+x^3", -1, 1, {}}, // a jump
        {1, "tan(x)", 1, 2, {}},       // a pole of the tangent
        {1, "tan(x)", -1, 1, {0}},
        {1, "sqr(x)", -1, 1, {}, 1e-90}, // undefined on the left
        {1, "x^4", -1, 1, {}},           // f'' touches 0
        {1, "x los 3", -1, 1, {}, 2},    // random draws have no f''
        {1, "ln(x^2+1)", -3, 3, {-1, 1}},
        {1, "int(x)*x", -3, 3, {}}, // lines between the steps
        {0, "x^3+sin(x)", -100, 100, {0}, 1e-90},
    };
    for (const InflectionCase& c : cases) {
        TrybKata = c.unit;
        const InflectionsResult r = FindInflections(c.f, c.a, c.b);
        EXPECT_FALSE(r.incomplete) << c.f;
        ASSERT_EQ(r.points.size(), c.points.size()) << c.f;
        for (std::size_t k = 0; k < c.points.size(); ++k) {
            EXPECT_NEAR(r.points[k].x, c.points[k], 1e-13 * std::max(1.0, std::fabs(c.points[k]))) << c.f;
            ExpectProvenInflection(r.points[k], c.f);
            EXPECT_TRUE(r.points[k].proven) << c.f;
        }
        EXPECT_EQ(r.complete, c.openAtMost == 0) << c.f;
        EXPECT_EQ(r.complete, r.undecided.empty()) << c.f;
        // What is left open lies in the range, where f'' has no bound.
        for (const UndecidedStretch& u : r.undecided) {
            EXPECT_LE(c.a, u.lo) << c.f;
            EXPECT_LE(u.lo, u.hi) << c.f;
            EXPECT_LE(u.hi, c.b) << c.f;
            EXPECT_LE(u.hi - u.lo, c.openAtMost) << c.f;
        }
    }
}

TEST_F(Analysis, InflectionsOfAFastSine) {
    const InflectionsResult r = FindInflections("sin(50*x)", -10, 10);
    EXPECT_FALSE(r.incomplete);
    EXPECT_TRUE(r.complete);
    ASSERT_EQ(r.points.size(), 319u); // 50x = k pi, |k| <= 159
    for (std::size_t k = 0; k < r.points.size(); ++k)
        EXPECT_NEAR(r.points[k].x, (static_cast<double>(k) - 159) * kPi / 50, 1e-13);
    // The cap holds, and what was found before it stands.
    const AnalysisLimits limits{kDefaultAnalysisSamples, 1000};
    const InflectionsResult cut = FindInflections("sin(50*x)", -10, 10, limits);
    EXPECT_TRUE(cut.incomplete);
    EXPECT_LE(cut.evaluations, limits.MaxEvaluations());
    ASSERT_FALSE(cut.points.empty());
    EXPECT_LT(cut.points.size(), 319u);
    EXPECT_EQ(cut.points.front().x, r.points.front().x);
    EXPECT_FALSE(cut.complete);
    // The certificate's own cap: what it leaves is undecided, never complete.
    AnalysisLimits proofCut;
    proofCut.certificateEvaluations = 500;
    const InflectionsResult shortProof = FindInflections("sin(50*x)", -10, 10, proofCut);
    EXPECT_EQ(shortProof.points.size(), 319u);
    EXPECT_FALSE(shortProof.complete);
    ASSERT_FALSE(shortProof.undecided.empty());
    EXPECT_LE(shortProof.evaluations, proofCut.MaxEvaluations() + proofCut.certificateEvaluations);
}

} // namespace
} // namespace plotnik
