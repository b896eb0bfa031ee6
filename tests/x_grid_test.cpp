#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "engine/number_text.h"
#include "engine/x_grid.h"

namespace plotnik {
namespace {

struct Neighbours {
    double x;
    const char* previous;
    const char* next;
};

TEST(XGrid, NeighboursDifferByOneInTheFifteenthDigit) {
    constexpr double kMax = std::numeric_limits<double>::max();
    const Neighbours cases[] = {
        {1, "0.999999999999999", "1.00000000000001"},
        {-1, "-1.00000000000001", "-0.999999999999999"},
        {3.14159265358979, "3.14159265358978", "3.1415926535898"},
        {9.99999999999999, "9.99999999999998", "10"},
        {0.1, "0.0999999999999999", "0.100000000000001"},
        {1e-5, "9.99999999999999E-6", "1.00000000000001E-5"},
        {123456789012345, "123456789012344", "123456789012346"},
        {999999999999999, "999999999999998", "1E15"},
        {0, "-4.94065645841247E-324", "4.94065645841247E-324"},
        {5e-324, "0", "9.88131291682493E-324"},
        {kMax, "1.79769313486231E308", "INF"},
        {-kMax, "-INF", "-1.79769313486231E308"},
    };
    for (const Neighbours& c : cases) {
        EXPECT_EQ(FloatToStr(PreviousGridX(c.x)), c.previous) << FloatToStr(c.x);
        EXPECT_EQ(FloatToStr(NextGridX(c.x)), c.next) << FloatToStr(c.x);
    }
}

// Every double stands for the grid point of its text, whose neighbours
// are the next texts up and down.
TEST(XGrid, GridPointIsTheTextReadBack) {
    for (const double x : {1.0 / 3, -2.0 / 3, 1e300 / 7, 1e-300 / 7, 6.02214076e23, 0.5}) {
        const double g = GridX(x);
        EXPECT_EQ(FloatToStr(g), FloatToStr(x));
        EXPECT_EQ(GridX(g), g);
        EXPECT_LT(PreviousGridX(x), g);
        EXPECT_GT(NextGridX(x), g);
        EXPECT_EQ(PreviousGridX(NextGridX(x)), g);
        EXPECT_EQ(NextGridX(PreviousGridX(x)), g);
    }
    EXPECT_EQ(FloatToStr(GridUnit(3.5)), "1E-14");
    EXPECT_EQ(FloatToStr(GridUnit(-250)), "1E-12");
    EXPECT_EQ(GridUnit(0), std::numeric_limits<double>::denorm_min());
    EXPECT_EQ(FloatToStr(GridXAway(1, 1000)), "1.00000000001");
    EXPECT_EQ(FloatToStr(GridXAway(1, -0.2)), "0.999999999999998"); // units of the grid above 1
    EXPECT_EQ(FloatToStr(GridXAway(1, 0.2)), "1.00000000000001");   // at least one step
    EXPECT_TRUE(std::isnan(GridX(std::numeric_limits<double>::quiet_NaN())));
}

// Below the normal doubles the grid is as coarse as the doubles: each
// neighbour still has a text of its own.
TEST(XGrid, NeighboursInTheSubnormalRangeMove) {
    double x = 1e-310;
    for (int k = 0; k < 5; ++k) {
        const double next = NextGridX(x);
        EXPECT_GT(next, x);
        EXPECT_NE(FloatToStr(next), FloatToStr(x));
        x = next;
    }
}

} // namespace
} // namespace plotnik
