// The enclosures of an integral and an area on their own: worked values
// that lie inside them, and widths that show each bound is as tight as its
// form allows (a form that left out a term would exclude the truth).
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/functions.h"
#include "integral_bound.h"

namespace plotnik::analysis {
namespace {

struct RadiansGuard {
    std::int32_t saved = TrybKata;
    RadiansGuard() { TrybKata = 1; }
    ~RadiansGuard() { TrybKata = saved; }
};

struct BoundCase {
    const char* what;
    const char* f;
    std::vector<double> cuts;
    double integral, area;         // worked by hand
    double widestIntegral, widest; // how wide the enclosures may be when reached
};

TEST(IntegralBound, WorkedValuesLieInside) {
    RadiansGuard radians;
    const BoundCase cases[] = {
        // Simpson is exact for a line: the integral's enclosure is the
        // rounding alone; the zero at -1/3 is no cut, and |f| is bounded by
        // halving the stretch across it to the aim.
        {"a line", "3*x+1", {-2, 5}, 38.5, 281.0 / 6, 1e-11, 1e-8 * 281.0 / 6},
        {"a line across 0", "3*x+1", {-2, 0.5}, -25.0 / 8, 125.0 / 24, 1e-11, 1e-8 * 125.0 / 24},
        // A cubic: f'' varies, its spread bounds Simpson's error.
        {"a cubic", "x^3", {0, 2}, 4, 4, 4e-8, 4e-8},
        // Steps inside a stretch: no jet, values times the width.
        {"steps", "pod(x)", {-2.5, 2.5}, -2.5, 6.5, 6.5e-8, 6.5e-8},
        // Nothing at all to integrate: exactly 0, not a rounding's worth.
        {"zero", "0", {-1, 3}, 0, 0, 0, 0},
    };
    for (const BoundCase& c : cases) {
        SCOPED_TRACE(c.what);
        Probe probe(c.f, 100000);
        const IntegralBound b = BoundIntegral(probe, c.cuts, 1e-8);
        ASSERT_TRUE(b.bounded);
        EXPECT_TRUE(b.reached);
        EXPECT_LE(b.integral.lo, c.integral);
        EXPECT_GE(b.integral.hi, c.integral);
        EXPECT_LE(b.area.lo, c.area);
        EXPECT_GE(b.area.hi, c.area);
        EXPECT_LE(b.integral.Width(), c.widestIntegral);
        EXPECT_LE(b.area.Width(), c.widest);
        EXPECT_GE(b.area.lo, 0);
    }
}

// Stopped by the cap, an enclosure still holds the truth, only wider; one
// that cannot cover every stretch says so.
TEST(IntegralBound, CapAndStretchesWithoutABound) {
    RadiansGuard radians;
    for (const long cap : {2L, 40L, 400L}) {
        Probe probe("x^3", cap);
        const IntegralBound b = BoundIntegral(probe, {0, 2}, 1e-8);
        EXPECT_FALSE(b.reached) << cap;
        if (!b.bounded) continue;
        EXPECT_LE(b.integral.lo, 4) << cap;
        EXPECT_GE(b.integral.hi, 4) << cap;
        EXPECT_GT(b.integral.Width(), 4e-8) << cap;
        EXPECT_LE(probe.Evaluations(), cap);
    }
    // Undefined at 0 alone: that point is the engine's value on a set of x
    // no halving removes.
    Probe undefined("sin(x)/x", 100000);
    const IntegralBound b = BoundIntegral(undefined, {-1, 1}, 1e-8);
    EXPECT_FALSE(b.bounded);
    EXPECT_FALSE(b.reached);
    EXPECT_LT(undefined.Evaluations(), 100000);
}

} // namespace
} // namespace plotnik::analysis
