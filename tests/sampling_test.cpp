#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/expression.h"
#include "engine/faults.h"
#include "engine/functions.h"
#include "engine/number_text.h"
#include "engine/sampling.h"
#include "operators.h"

namespace plotnik {
namespace {

class Sampling : public ::testing::Test {
  protected:
    void SetUp() override { TrybKata = 0; }
    void TearDown() override { TrybKata = 0; }
};

TEST_F(Sampling, ColumnsRunFromXminInStepsRoundedToDouble) {
    const PlotColumns start(-10, 10, 331);
    EXPECT_EQ(start.X(0), -10);
    EXPECT_EQ(FloatToStr(start.X(1)), "-9.93957703927492");
    EXPECT_EQ(FloatToStr(start.X(330)), "9.93957703927493"); // the rounded step, 330 times
    // The sum is formed in extended precision and rounded once: in double
    // arithmetic column 56 would be -8.879999999999999.
    const PlotColumns thousand(-10, 10, 1000);
    EXPECT_EQ(thousand.X(56), -8.88);
    // The middle column is not quite 0: 500 rounded steps of 0.02.
    EXPECT_EQ(FloatToStr(thousand.X(500)), "2.08166817117217E-16");
    // Mirrored and equal bounds.
    const PlotColumns mirrored(10, -10, 4);
    EXPECT_EQ(mirrored.X(1), 5);
    EXPECT_EQ(mirrored.X(3), -5);
    EXPECT_EQ(PlotColumns(2, 2, 3).X(2), 2);
    // A step beyond the double range is the overflow fault.
    EXPECT_THROW(PlotColumns(-1e308, 1e308, 1), EOverflow);
    EXPECT_EQ(PlotColumns(-1e308, 1e308, 2).X(1), 0);
}

TEST_F(Sampling, ValueAtXPutsInTheNumberTextOfX) {
    Sampler sampler;
    EXPECT_EQ(sampler.Value("x^2+x", -1.5), 0.75);
    EXPECT_EQ(sampler.XText(), "-1.5");
    EXPECT_EQ(FloatToStr(sampler.Value("x*3", 1.0 / 3)), "0.999999999999999"); // 15 digits of x go in
    EXPECT_EQ(sampler.XText(), "0.333333333333333");
    EXPECT_EQ(sampler.Value("x", 1e-5), 1e-5);
    EXPECT_EQ(sampler.XText(), "1E-5");
    // F is taken as it stands: a capital X is no x, a space starts a word.
    EXPECT_EQ(sampler.Value("X", 3), kInf);
    EXPECT_EQ(sampler.Value("sin x", 30), kInf);
    EXPECT_THROW(sampler.Value("0^x", -1), EZeroDivide);
    // The compute action prepares the text first.
    EXPECT_EQ(PrepareFunction(" SIN (X)\t+ 1 "), "sin(x)\t+1");
    EXPECT_EQ(PrepareFunction("\xa5X\xb9"), "\xa5x\xb9"); // only A to Z change
    EXPECT_EQ(FunctionValue("SIN (X)", 30), 0.5);
    EXPECT_EQ(FunctionValue("2*X", 0.1), 0.2);
    // Nothing but spaces gives 0 without an evaluation (which would raise).
    EXPECT_EQ(FunctionValue("   ", 5), 0);
    EXPECT_EQ(sampler.PreparedValue("", 5), 0);
    EXPECT_THROW(ObliczWyrazenie(""), ERangeError);
    // A column's value is the value at its x.
    PlotColumns columns(-2, 2, 8);
    for (int c = 0; c < 8; ++c) {
        EXPECT_EQ(columns.Value("x^3-x", c), sampler.Value("x^3-x", columns.X(c))) << c;
        EXPECT_EQ(columns.PreparedValue("1/x", c), FunctionValue("1 / X", columns.X(c))) << c;
    }
    // A random draw takes the next number of the one seed, as every evaluation does.
    const std::uint32_t seed = Seed();
    const double first = static_cast<double>(columns.Value("1los1000000+x*0", 0));
    SetSeed(seed);
    EXPECT_EQ(static_cast<double>(ObliczWyrazenie("1los1000000")), first);
}

TEST_F(Sampling, BoundsAreReadThroughTheEngineWithFallbacks) {
    EXPECT_EQ(ReadBound("1/3", -10), 0.333333333333333);
    EXPECT_EQ(ReadBound("2*PI", 10), 6.28318530717959);
    EXPECT_EQ(ReadBound("-7", -10), -7);
    EXPECT_EQ(ReadBound("sqr(0-1)", -10), -10);
    EXPECT_EQ(ReadBound("1/0", 10), 10);
    EXPECT_EQ(ReadBound("0-1/0", -10), -10);
    EXPECT_EQ(ReadBound("(1+2", 10), 0); // rejected by the engine: 0
    EXPECT_THROW(ReadBound("", -10), ERangeError);
    EXPECT_THROW(ReadBound("1e400", 10), EOverflow);
    // In the current angle unit, as the window reads them.
    TrybKata = 1;
    EXPECT_EQ(ReadBound("asin(1)", 10), 1.5707963267949);
}

} // namespace
} // namespace plotnik
