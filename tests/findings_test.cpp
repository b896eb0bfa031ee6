// The analyses' answers as one list: each kind where it belongs, in the
// order shown, with what its kind needs, and the statuses they carry.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "engine/findings.h"
#include "engine/functions.h"
#include "engine/number_text.h"
#include "engine/sampling.h"

namespace plotnik {
namespace {

constexpr double kPi = std::numbers::pi;

class FindingsTest : public ::testing::Test {
  protected:
    void SetUp() override { TrybKata = 1; }
    void TearDown() override { TrybKata = 0; }
};

// The value a click at x shows.
double ValueAt(const std::string& f, double x) {
    return static_cast<double>(Sampler().ValueAtText(PrepareFunction(f), FloatToStr(x)));
}

struct Expected {
    FindingKind kind;
    double x, fx;
};

struct ListCase {
    AnalysisKind analysis;
    const char* f;
    double a, b;
    std::vector<std::string> others;
    std::vector<Expected> list;
};

// Worked values: (x-1)^2*(x+2) is 0 at -2 (crossing) and at 1 (touching);
// x^3-3x has a maximum 2 at -1, a minimum -2 at 1, on [-3, 3] the values
// -18 and 18 at the ends, and its inflection (f'' = 6x) at 0; sin bends at
// every multiple of pi; x^2 meets 1 at -1 and 1, and 4 at -2 and 2.
TEST_F(FindingsTest, EachAnalysisAsOneList) {
    const ListCase cases[] = {
        {AnalysisKind::Zeros,
         "(x-1)^2*(x+2)",
         -3,
         3,
         {},
         {{FindingKind::Zero, -2, 0}, {FindingKind::TouchingZero, 1, 0}}},
        {AnalysisKind::Extrema,
         "x^3-3*x",
         -3,
         3,
         {},
         {{FindingKind::LocalMaximum, -1, 2},
          {FindingKind::LocalMinimum, 1, -2},
          {FindingKind::LeastValue, -3, -18},
          {FindingKind::GreatestValue, 3, 18}}},
        {AnalysisKind::Intersections,
         "x^2",
         -3,
         3,
         {"1", "4"},
         {{FindingKind::Intersection, -1, 1},
          {FindingKind::Intersection, 1, 1},
          {FindingKind::Intersection, -2, 4},
          {FindingKind::Intersection, 2, 4}}},
        {AnalysisKind::Intersections, "x^2", -3, 3, {"2*x-1"}, {{FindingKind::TouchingIntersection, 1, 1}}},
        {AnalysisKind::Inflections, "x^3-3*x", -3, 3, {}, {{FindingKind::Inflection, 0, 0}}},
        {AnalysisKind::Inflections,
         "sin(x)",
         -4,
         4,
         {},
         {{FindingKind::Inflection, -kPi, 0},
          {FindingKind::Inflection, 0, 0},
          {FindingKind::Inflection, kPi, 0}}},
        {AnalysisKind::Zeros, "x^2+1", -3, 3, {}, {}},
        {AnalysisKind::Intersections, "x", -3, 3, {}, {}}, // nothing to meet
    };
    for (const ListCase& c : cases) {
        const Findings r = Analyse(c.analysis, c.f, c.a, c.b, {}, c.others);
        EXPECT_FALSE(r.incomplete) << c.f;
        ASSERT_EQ(r.list.size(), c.list.size()) << c.f;
        for (std::size_t i = 0; i < c.list.size(); ++i) {
            const Finding& f = r.list[i];
            EXPECT_EQ(f.kind, c.list[i].kind) << c.f << " #" << i;
            EXPECT_TRUE(IsPoint(f.kind));
            // An extremum's x is known to about 8 digits, f(x) to the last.
            EXPECT_NEAR(f.x, c.list[i].x, 1e-7) << c.f << " #" << i;
            EXPECT_NEAR(f.fx, c.list[i].fx, 1e-12) << c.f << " #" << i;
            EXPECT_EQ(f.fx, ValueAt(c.f, f.x)) << c.f << " #" << i;
        }
    }
}

// Which second function each intersection is with: its index.
TEST_F(FindingsTest, AnIntersectionNamesItsCurve) {
    const std::vector<std::string> others = {"2", "sin(x)", "0-2"};
    const Findings r = Analyse(AnalysisKind::Intersections, "x", -3, 3, {}, others);
    ASSERT_EQ(r.list.size(), 3u);
    const double xs[] = {2, 0, -2};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(r.list[i].other, i);
        EXPECT_NEAR(r.list[i].x, xs[i], 1e-7);
    }
}

// A crossing is shown by two evaluations (0 at x, or the signs at x and its
// grid neighbour differ); what a search estimates says so.
TEST_F(FindingsTest, StatusSaysWhatTheGridShows) {
    const Findings zeros = Analyse(AnalysisKind::Zeros, "sin(x)*(x-1)^2", -4, 4);
    ASSERT_EQ(zeros.list.size(), 4u);
    for (const Finding& f : zeros.list) {
        if (f.kind == FindingKind::TouchingZero) {
            EXPECT_EQ(f.status, FindingStatus::Estimated);
            EXPECT_NEAR(f.x, 1, 1e-7);
            continue;
        }
        ASSERT_EQ(f.kind, FindingKind::Zero);
        EXPECT_EQ(f.status, FindingStatus::ShownOnGrid);
        const double here = ValueAt("sin(x)*(x-1)^2", f.x);
        if (here == 0) continue;
        const double there = ValueAt("sin(x)*(x-1)^2", f.neighbour);
        EXPECT_EQ(there, f.neighbourValue);
        EXPECT_NE(std::signbit(here), std::signbit(there)) << FloatToStr(f.x);
    }
    const Findings meet =
        Analyse(AnalysisKind::Intersections, "x^3", -2, 2, {}, std::vector<std::string>{"x"});
    ASSERT_EQ(meet.list.size(), 3u);
    for (const Finding& f : meet.list)
        EXPECT_EQ(f.status, FindingStatus::ShownOnGrid);
    for (const Finding& f : Analyse(AnalysisKind::Extrema, "x^3-3*x", -3, 3).list)
        EXPECT_EQ(f.status, FindingStatus::Estimated);
}

// The least and greatest value carry their proof and tolerance; the local
// extrema none. With no cap left for the proof both stay unproven.
TEST_F(FindingsTest, GlobalExtremaCarryTheirProof) {
    const Findings found = Analyse(AnalysisKind::Extrema, "x^3-3*x", -3, 3);
    ASSERT_EQ(found.list.size(), 4u);
    for (const Finding& f : found.list) {
        const bool global = f.kind == FindingKind::LeastValue || f.kind == FindingKind::GreatestValue;
        EXPECT_EQ(f.proven, global);
        // 1E-12 of 100, the power of ten above |f| = 18 at the ends.
        EXPECT_EQ(f.tolerance, global ? 1e-10 : 0);
    }
    AnalysisLimits none;
    none.certificateEvaluations = 0;
    for (const Finding& f : Analyse(AnalysisKind::Extrema, "x^3-3*x", -3, 3, none).list)
        EXPECT_FALSE(f.proven);
}

TEST_F(FindingsTest, TheAreaIsOneFinding) {
    // The integral of sin over [0, pi] is 2, as is its area; over [-pi, pi]
    // 0 and 4.
    const Findings half = Analyse(AnalysisKind::Area, "sin(x)", 0, kPi);
    ASSERT_EQ(half.list.size(), 1u);
    const Finding& f = half.list[0];
    EXPECT_EQ(f.kind, FindingKind::Integral);
    EXPECT_FALSE(IsPoint(f.kind));
    EXPECT_NEAR(f.integral, 2, 1e-12);
    EXPECT_NEAR(f.area, 2, 1e-12);
    // The error bounds them, proven.
    EXPECT_LE(f.error, 2e-8);
    EXPECT_TRUE(f.proven);
    const Findings whole = Analyse(AnalysisKind::Area, "sin(x)", kPi, -kPi);
    ASSERT_EQ(whole.list.size(), 1u);
    EXPECT_NEAR(whole.list[0].integral, 0, 1e-12);
    EXPECT_NEAR(whole.list[0].area, 4, 1e-12);

    // Why there is none, and where.
    const struct {
        const char* f;
        double a, b;
        FindingKind kind;
        double from, to; // where x lies
    } none[] = {
        {"1/x", -1, 1, FindingKind::Pole, -1e-9, 1e-9},
        {"tg(x)", 0, 4, FindingKind::Pole, kPi / 2 - 1e-9, kPi / 2 + 1e-9},
        {"sqr(x)", -1, -0.5, FindingKind::Undefined, -1, -0.5},
        {"x", -1, kInf, FindingKind::Undefined, kInf, kInf},
    };
    for (const auto& c : none) {
        const Findings r = Analyse(AnalysisKind::Area, c.f, c.a, c.b);
        ASSERT_EQ(r.list.size(), 1u) << c.f;
        EXPECT_EQ(r.list[0].kind, c.kind) << c.f;
        EXPECT_FALSE(IsPoint(r.list[0].kind));
        EXPECT_GE(r.list[0].x, c.from) << c.f;
        EXPECT_LE(r.list[0].x, c.to) << c.f;
    }
}

// A search stopped by its cap: the points found so far stay, the area has
// nothing to say, and the intersections add up over their curves.
TEST_F(FindingsTest, TheCapMarksTheListIncomplete) {
    const AnalysisLimits tight{kDefaultAnalysisSamples, 500};
    const Findings zeros = Analyse(AnalysisKind::Zeros, "sin(50*x)", -10, 10, tight);
    EXPECT_TRUE(zeros.incomplete);
    EXPECT_FALSE(zeros.list.empty());
    EXPECT_LE(zeros.evaluations, tight.MaxEvaluations());
    const Findings area = Analyse(AnalysisKind::Area, "sin(50*x)", -10, 10, tight);
    EXPECT_TRUE(area.incomplete);
    EXPECT_TRUE(area.list.empty());

    // One curve within its cap, one past it: incomplete, each search with a
    // cap of its own.
    const std::vector<std::string> others = {"0.5", "sin(49*x)"};
    const Findings meet = Analyse(AnalysisKind::Intersections, "sin(50*x)", -10, 10, tight, others);
    EXPECT_TRUE(meet.incomplete);
    EXPECT_GT(meet.evaluations, tight.MaxEvaluations(2));
    EXPECT_LE(meet.evaluations, 2 * tight.MaxEvaluations(2));
    const Findings easy =
        Analyse(AnalysisKind::Intersections, "x", -10, 10, tight, std::vector<std::string>{"0.5", "x^2"});
    EXPECT_FALSE(easy.incomplete);
    EXPECT_EQ(easy.list.size(), 3u);
}

} // namespace
} // namespace plotnik
