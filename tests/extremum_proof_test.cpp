// The least and the greatest value over a closed range, proven: against
// values computed independently (mpmath, or worked by hand), and against
// the engine's own values at many x of the range, none of which may lie
// beyond a proven answer by more than its tolerance.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "engine/analysis.h"
#include "engine/functions.h"
#include "engine/number_text.h"
#include "engine/sampling.h"
#include "extrema_certificate.h"
#include "extremum_truths.h"

namespace plotnik {
namespace {

struct UnitGuard {
    std::int32_t saved = TrybKata;
    ~UnitGuard() { TrybKata = saved; }
};

// The value a click at x shows (the compute action's, through x's text).
double ValueAt(const std::string& f, double x) {
    Sampler sampler;
    return static_cast<double>(sampler.ValueAtText(PrepareFunction(f), FloatToStr(x)));
}

// A proven answer checked where anyone can check it: the engine's value at
// random x over the whole range, at random x close to the answer and at both
// ends never lies beyond it by more than the tolerance (dir +1 for the
// greatest value, -1 for the least).
void ExpectNeverBeaten(const std::string& f, double a, double b, const ExtremumFound& e, int dir) {
    ASSERT_TRUE(e.proven) << f;
    std::mt19937_64 random(20261218);
    std::uniform_real_distribution<double> whole(a, b);
    std::vector<double> xs = {a, b, e.x};
    for (int k = 0; k < 4000; ++k)
        xs.push_back(whole(random));
    for (const double width : {1e-3, 1e-6, 1e-9}) {
        std::uniform_real_distribution<double> near(std::max(a, e.x - width), std::min(b, e.x + width));
        for (int k = 0; k < 500; ++k)
            xs.push_back(near(random));
    }
    int beaten = 0;
    for (const double x : xs) {
        const double v = ValueAt(f, x);
        if (!std::isfinite(v)) continue;
        if (dir * (v - e.fx) > e.tolerance && ++beaten <= 3)
            ADD_FAILURE() << f << ": " << FloatToStr(v) << " at " << FloatToStr(x) << " beyond "
                          << FloatToStr(e.fx) << " by more than " << FloatToStr(e.tolerance);
    }
    EXPECT_EQ(beaten, 0);
}

// The tolerance a result reports: a power of ten, at least 1E-12 of the
// larger |f| of the two answers and no more than ten times that.
void ExpectTolerance(const ExtremaResult& r, const ExtremumFound& e) {
    const double scale = std::max(std::fabs(r.globalMinimum->fx), std::fabs(r.globalMaximum->fx));
    if (scale == 0) return;
    EXPECT_GE(e.tolerance * (1 + 1e-15), 1e-12 * scale);
    EXPECT_LE(e.tolerance, 1e-11 * scale * (1 + 1e-15));
    const std::string text = FloatToStr(e.tolerance);
    EXPECT_EQ(text.substr(0, 2), "1E") << text;
}

TEST(ExtremumProof, MatchesIndependentValues) {
    UnitGuard guard;
    for (const truths::ExtremumTruth& t : truths::kExtremumTruths) {
        SCOPED_TRACE(std::string(t.function) + " in unit " + std::to_string(t.unit));
        TrybKata = t.unit;
        const ExtremaResult r = FindExtrema(t.function, t.a, t.b);
        ASSERT_TRUE(r.globalMinimum && r.globalMaximum);
        const struct {
            const ExtremumFound& found;
            const char* truth;
            int dir;
        } answers[] = {{*r.globalMinimum, t.least, -1}, {*r.globalMaximum, t.greatest, +1}};
        for (const auto& answer : answers) {
            const double truth = std::strtod(answer.truth, nullptr);
            EXPECT_TRUE(answer.found.proven) << answer.truth;
            if (!answer.found.proven) continue;
            // The answer is an engine value and no engine value lies beyond
            // it by more than the tolerance: the true extremum, up to the
            // rounding of a value near it, is within the tolerance.
            EXPECT_NEAR(answer.found.fx, truth, answer.found.tolerance + 1e-14 * std::fabs(truth))
                << FloatToStr(answer.found.fx) << " at " << FloatToStr(answer.found.x);
            ExpectTolerance(r, answer.found);
            ExpectNeverBeaten(t.function, t.a, t.b, answer.found, answer.dir);
        }
    }
}

// Flat stretches, corners, jumps and a constant, worked by hand.
struct HandCase {
    const char* f;
    double a, b;
    double least, greatest;
};

TEST(ExtremumProof, PlateausCornersAndConstants) {
    UnitGuard guard;
    TrybKata = 1;
    const HandCase cases[] = {
        {"int(x)", -2.5, 2.5, -2, 2}, {"pod(x)", -2.5, 2.5, -3, 2},
        {"nad(x/3)", -7, 5.5, -2, 2}, {"abs(x-0.3)+1", -1, 1, 1, 2.3},
        {"abs(x)", -10, 10, 0, 10},   {"5", -10, 10, 5, 5},
        {"x^2", 3, 3, 9, 9},
    };
    for (const HandCase& c : cases) {
        SCOPED_TRACE(c.f);
        const ExtremaResult r = FindExtrema(c.f, c.a, c.b);
        ASSERT_TRUE(r.globalMinimum && r.globalMaximum);
        EXPECT_NEAR(r.globalMinimum->fx, c.least, r.globalMinimum->tolerance + 1e-15);
        EXPECT_NEAR(r.globalMaximum->fx, c.greatest, r.globalMaximum->tolerance + 1e-15);
        ExpectNeverBeaten(c.f, c.a, c.b, *r.globalMinimum, -1);
        ExpectNeverBeaten(c.f, c.a, c.b, *r.globalMaximum, +1);
    }
}

// The peak narrower than a scan step sits on a slope: the scan rises all
// the way to x = 10, so the search's own answer is the end, 0.5. The proof
// finds the peak and reports its top.
TEST(ExtremumProof, FindsAPeakBetweenTheScansPoints) {
    UnitGuard guard;
    TrybKata = 1;
    const std::string f = "x/20+2/(1+1e10*(x-0.1234567)^2)";
    const ExtremaResult r = FindExtrema(f, -10, 10);
    ASSERT_TRUE(r.globalMaximum);
    EXPECT_TRUE(r.globalMaximum->proven);
    EXPECT_NEAR(r.globalMaximum->x, 0.1234567, 1e-7);
    // Worked by hand: f' = 0 where x - 0.1234567 = 1 / (20 * 4e10) = 1.25e-12,
    // f there 2 + 0.1234567 / 20 + 3.125e-14.
    EXPECT_NEAR(r.globalMaximum->fx, 2.00617283500003125, r.globalMaximum->tolerance);
    // The search alone never saw it: no local maximum is listed there.
    for (const ExtremumFound& e : r.local)
        EXPECT_GT(std::fabs(e.x - 0.1234567), 1e-3);
}

// Where f runs off to infinity the answer on that side does not exist; the
// other side may still be proven. Where f is undefined only its numbers count.
TEST(ExtremumProof, PolesAndUndefinedStretches) {
    UnitGuard guard;
    TrybKata = 1;
    const ExtremaResult tangent = FindExtrema("tg(x)", 0, 4);
    EXPECT_FALSE(tangent.globalMinimum || tangent.globalMaximum);
    const ExtremaResult square = FindExtrema("1/x^2", -1, 1);
    EXPECT_FALSE(square.globalMaximum);
    ASSERT_TRUE(square.globalMinimum);
    EXPECT_EQ(square.globalMinimum->fx, 1);
    if (square.globalMinimum->proven) ExpectNeverBeaten("1/x^2", -1, 1, *square.globalMinimum, -1);
    // Next to the pole no bound closes in: the proof gives up long before
    // its cap rather than halve stretches to the smallest doubles.
    EXPECT_LT(square.evaluations, AnalysisLimits{}.MaxEvaluations() + 5000);
    const ExtremaResult log = FindExtrema("ln(x)", -10, 10);
    EXPECT_FALSE(log.globalMinimum);
    ASSERT_TRUE(log.globalMaximum);
    ExpectNeverBeaten("ln(x)", -10, 10, *log.globalMaximum, +1);
    EXPECT_NEAR(log.globalMaximum->fx, std::log(10.0), 1e-15);
    // Undefined on the left half, a domain edge at its least value.
    const ExtremaResult root = FindExtrema("sqr(x)", -10, 10);
    ASSERT_TRUE(root.globalMinimum && root.globalMaximum);
    EXPECT_EQ(root.globalMinimum->x, 0);
    EXPECT_EQ(root.globalMinimum->fx, 0);
    ExpectNeverBeaten("sqr(x)", -10, 10, *root.globalMinimum, -1);
}

// Ordinary texts over the start view: every proven answer holds.
TEST(ExtremumProof, OrdinaryTextsHold) {
    UnitGuard guard;
    TrybKata = 1;
    const char* const texts[] = {
        "2*sin(x)",
        "x^2+3*x-1",
        "sqr(abs(x))*cos(3*x)",
        "(((((((((((((((x+1)*2-3)/4+5)*6-7)/8+9)*2-1)/3+4)*5-6)/7+8)*9-1)/2+3)*4-5)/6+7)*2-1)/5+2)",
        "2^x",
        "hsin(x)",
        "sin(x)*cos(2*x)+tan(x/7)-sqr(abs(x)+1)*atan(x/3)+ln(x*x+1)/(1+x*x/50)-hcos(x/9)*htan(x/4)+asin(x/20)"
        "+0.25*x^3-1.5*x^2+x*(x-3)/(x*x+7)-2.75*x/(1+x*x)+0.5",
    };
    for (const char* f : texts) {
        SCOPED_TRACE(f);
        const ExtremaResult r = FindExtrema(f, -10, 10);
        ASSERT_TRUE(r.globalMinimum && r.globalMaximum);
        EXPECT_TRUE(r.globalMinimum->proven && r.globalMaximum->proven);
        if (r.globalMinimum->proven) ExpectNeverBeaten(f, -10, 10, *r.globalMinimum, -1);
        if (r.globalMaximum->proven) ExpectNeverBeaten(f, -10, 10, *r.globalMaximum, +1);
    }
}

// The proof's cap: reached, it leaves the search's answers unproven.
TEST(ExtremumProof, ACapTooSmallLeavesThemUnproven) {
    UnitGuard guard;
    TrybKata = 1;
    AnalysisLimits limits;
    const ExtremaResult free = FindExtrema("sin(x)*x", -10, 10, limits);
    limits.certificateEvaluations = 3;
    const ExtremaResult capped = FindExtrema("sin(x)*x", -10, 10, limits);
    ASSERT_TRUE(capped.globalMinimum && capped.globalMaximum);
    EXPECT_FALSE(capped.globalMinimum->proven);
    EXPECT_FALSE(capped.globalMaximum->proven);
    EXPECT_FALSE(capped.incomplete); // the search itself was not cut short
    EXPECT_LT(capped.evaluations, free.evaluations);
    // The search's answers stay.
    EXPECT_NEAR(capped.globalMaximum->fx, 7.916727371587781849788581, 1e-12);
    EXPECT_NEAR(capped.globalMinimum->fx, -5.440211108893698134047477, 1e-12);
}

// A random draw cannot be bounded: never proven, and soon given up.
TEST(ExtremumProof, RandomDrawsStayUnproven) {
    UnitGuard guard;
    TrybKata = 1;
    AnalysisLimits limits;
    const ExtremaResult r = FindExtrema("x+los(1)", -3, 3, limits);
    ASSERT_TRUE(r.globalMinimum && r.globalMaximum);
    EXPECT_FALSE(r.globalMinimum->proven);
    EXPECT_FALSE(r.globalMaximum->proven);
    EXPECT_LE(r.evaluations, limits.MaxEvaluations() + 10);
}

struct ToleranceCase {
    double scale, rounding, tolerance;
};

TEST(ExtremumProof, ToleranceIsTheNextPowerOfTen) {
    const ToleranceCase cases[] = {
        {7.9, 0, 1e-11},     {1, 0, 1e-12},       {10, 0, 1e-11},     {10.5, 0, 1e-10},
        {-970, 0, 1e-9},     {0, 0, 0},           {1, 1e-13, 1e-12},  {1, 2.6e-13, 1e-11},
        {0, 1e-300, 1e-299}, {1e-300, 0, 1e-312}, {2.5e-3, 0, 1e-14},
    };
    for (const ToleranceCase& c : cases)
        EXPECT_EQ(analysis::ExtremumTolerance(c.scale, c.rounding), c.tolerance)
            << c.scale << " " << c.rounding;
}

} // namespace
} // namespace plotnik
