// The axis scale's ticks and labels over ranges ordinary and extreme: every
// label reads back to its tick's value, ticks are equally spaced, steps are
// round, labels short, distinct and apart.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "axis_scale.h"
#include "engine/extended.h"
#include "engine/number_text.h"

namespace plotnik {
namespace {

// A font of 6 pixels a character (π counts as one), 13 pixels high.
double Width(const std::string& label) {
    double n = 0;
    for (const unsigned char c : label)
        n += (c & 0xc0) != 0x80; // UTF-8 lead bytes only
    // A UTF-8 continuation byte has 10 as its top bits and is not counted, so "3π/2", five bytes
    // long, is four characters and 24 pixels wide.
    return 6 * n;
}
// The label is ignored but stays in the signature, so that this and Width can be swapped as the
// measure for a vertical or a horizontal axis.
double Height(const std::string&) {
    return 13;
}

double Read(const std::string& text) {
    // Text the engine cannot read becomes NaN, which equals nothing, so a malformed label fails
    // the comparison instead of passing as some number.
    return ToDouble(StrToFloatDef(text, std::nan("")));
}

// A number text as m * 10^e exactly ("+0.0005", "-1.5E300", "1000000").
struct Exact {
    // Wider than 64 bits because SumText multiplies this up to match the other number's exponent,
    // which can add many digits.
    __int128 m = 0;
    int e = 0;
};
Exact ExactOf(const std::string& text) {
    Exact x;
    // The text must hold only a sign, digits, one point and an exponent after "E", since other
    // characters are not checked. "-1.5E300" collects the digits 15 with e = -1, then adds 300,
    // giving -15 * 10^299; "+0.0005" gives 5 * 10^-4.
    std::size_t i = 0;
    const bool negative = text[0] == '-';
    if (text[0] == '-' || text[0] == '+') ++i;
    bool fraction = false;
    for (; i < text.size() && text[i] != 'E'; ++i) {
        if (text[i] == '.') {
            fraction = true;
            continue;
        }
        x.m = x.m * 10 + (text[i] - '0');
        if (fraction) --x.e;
    }
    if (i < text.size()) x.e += std::stoi(text.substr(i + 1));
    if (negative) x.m = -x.m;
    return x;
}
// a + b as a text the engine reads, exactly.
std::string SumText(Exact a, Exact b) {
    // The number with the larger exponent is scaled up to the smaller one, because dividing the
    // other would lose digits. At most one of the two loops runs. 1000000 and +0.0002 become
    // 10000000000 and 2 at e = -4, and the result is "10000000002E-4".
    while (a.e > b.e) {
        a.m *= 10;
        --a.e;
    }
    while (b.e > a.e) {
        b.m *= 10;
        --b.e;
    }
    __int128 v = a.m + b.m;
    const bool negative = v < 0;
    if (negative) v = -v;
    std::string s;
    // Digits come out lowest first, hence the insertion at the front. The test is at the end so
    // that a sum of zero still yields "0".
    do {
        s.insert(s.begin(), static_cast<char>('0' + static_cast<int>(v % 10)));
        v /= 10;
    } while (v != 0);
    return (negative ? "-" : "") + s + "E" + std::to_string(a.e);
}

// What every scale must be, whatever the range.
void ExpectSound(const AxisScale& scale, double lo, double hi, int pixels, StepFamily family, bool vertical) {
    SCOPED_TRACE(testing::Message() << "[" << lo << "; " << hi << "] over " << pixels);
    const auto extent = vertical ? Height : Width;
    // At most nine ticks per 331 pixels, but two are allowed on any axis: 662 pixels permit 18,
    // 120 permit 3, and 17 would permit none without the minimum.
    EXPECT_LE(scale.ticks.size(), static_cast<std::size_t>(std::max(2, pixels * 9 / 331)));
    std::set<std::string> seen;
    // Far enough below any position that the first label passes the gap check further down.
    double lastEnd = -1e300;
    for (std::size_t k = 0; k < scale.ticks.size(); ++k) {
        const AxisTick& t = scale.ticks[k];
        // Both ends are excluded: a tick exactly on a bound counts as a failure.
        EXPECT_GT(t.value, lo);
        EXPECT_LT(t.value, hi);
        EXPECT_LE(Width(t.label), 6 * kMaxLabelLength) << t.label;
        EXPECT_TRUE(seen.insert(t.label).second) << "twice: " << t.label;
        if (k > 0) {
            EXPECT_GT(t.value, scale.ticks[k - 1].value);
        }
        // Boxes apart and on the axis.
        const double start = LabelStart(PositionOnAxis(t.value, lo, hi, pixels), extent(t.label), pixels);
        EXPECT_GE(start, 0);
        EXPECT_LE(start + extent(t.label), pixels + 1e-9);
        // The gap of 3 pixels is the one the tests pass to ChooseAxisScale as its last argument;
        // the two must change together.
        EXPECT_GE(start, lastEnd + 3) << t.label;
        lastEnd = start + extent(t.label);
        // The label reads back to the value.
        if (const std::size_t p = t.label.find("π"); p != std::string::npos) {
            // k pi / d, to the double's last unit.
            const std::string numerator = t.label.substr(0, p);
            // "π/2" and "-π" have no digits before the π, and std::stold would throw on an empty
            // text or a lone minus, so these stand for 1 and -1.
            const long double k = numerator.empty() ? 1 : numerator == "-" ? -1 : std::stold(numerator);
            const std::size_t slash = t.label.find('/');
            const long double d = slash == std::string::npos ? 1 : std::stold(t.label.substr(slash + 1));
            EXPECT_NEAR(t.value, static_cast<double>(k * 3.14159265358979323846264L / d),
                        4e-16 * std::fabs(t.value))
                << t.label;
        } else if (scale.base.empty()) {
            EXPECT_EQ(Read(t.label), t.value) << t.label;
        } else {
            ASSERT_EQ(t.label[0], '+');
            // The sum is made in decimal and read once. Adding the two as doubles would round each
            // part and then the sum, and could miss the tick by a last unit.
            EXPECT_EQ(Read(SumText(ExactOf(scale.base), ExactOf(t.label))), t.value)
                << scale.base << " " << t.label;
        }
    }
    // Equally spaced in pixels, to a pixel.
    for (std::size_t k = 2; k < scale.ticks.size(); ++k) {
        // Starts at the third tick, as two ticks have a single gap and nothing to compare it with.
        const auto at = [&](std::size_t i) { return PositionOnAxis(scale.ticks[i].value, lo, hi, pixels); };
        EXPECT_NEAR(at(k) - at(k - 1), at(1) - at(0), 1.0);
    }
    // A round step.
    if (scale.ticks.size() >= 2 && family == StepFamily::Decimal) {
        // Only decimal steps are read here, since a step such as "π/2" is no number to the engine.
        const double step = Read(scale.step);
        ASSERT_GT(step, 0) << scale.step;
        // The small addition keeps a power of ten whose logarithm comes out just under a whole
        // number from giving a mantissa of 10 instead of 1. For 0.0002 the floor is -4 and the
        // mantissa 2.
        const double mantissa = step / std::pow(10.0, std::floor(std::log10(step) + 1e-9));
        EXPECT_TRUE(std::fabs(mantissa - 1) < 1e-9 || std::fabs(mantissa - 2) < 1e-9 ||
                    std::fabs(mantissa - 5) < 1e-9)
            << scale.step;
    }
}

struct RangeCase {
    double lo, hi;
};

TEST(AxisScale, IsSoundOverOrdinaryAndExtremeRanges) {
    // Some of these strain the arithmetic itself: the width of -1.7e308 to 1.7e308 exceeds the
    // largest double, only zero lies between -5e-324 and 5e-324, and the last pair are
    // neighbouring doubles with nothing between them. ExpectSound accepts a scale without ticks,
    // so that last case can pass.
    const std::vector<RangeCase> ranges = {
        {-10, 10},
        {0, 1},
        {5, 10},
        {-0.3, 0.7},
        {0, 1e-12},
        {1, 1 + 1e-12},
        {1e6, 1e6 + 1e-3},
        {-1e6 - 1e-3, -1e6},
        {123456789.123, 123456789.125},
        {1e12, 2e12},
        {-1e300, 1e300},
        {-1.7e308, 1.7e308},
        {1e300, 1.000001e300},
        {1e-300, 2e-300},
        {-5e-324, 5e-324},
        {0.1, 0.1000000000000001},
        {-1e15, 1e15},
        {999.5, 1000.5},
        {-2, -1},
        {4.9406564584124654e-324, 1e-323},
    };
    for (const RangeCase& r : ranges)
        for (const int pixels : {331, 662, 120, 17})
            for (const bool vertical : {false, true}) {
                const AxisScale s =
                    ChooseAxisScale(r.lo, r.hi, pixels, StepFamily::Decimal, vertical ? Height : Width, 3);
                ExpectSound(s, r.lo, r.hi, pixels, StepFamily::Decimal, vertical);
            }
}

// Zoomed in and out by halves and doubles twenty times each way.
TEST(AxisScale, IsSoundInAngleSteps) {
    const double pi = 3.141592653589793;
    const std::vector<std::pair<StepFamily, RangeCase>> ranges = {
        {StepFamily::Pi, {0, 2 * pi}},        {StepFamily::Pi, {-10, 10}},
        {StepFamily::Pi, {-pi / 4, pi / 4}},  {StepFamily::Pi, {1, 150}},
        {StepFamily::Degrees, {-360, 360}},   {StepFamily::Degrees, {0, 9000}},
        {StepFamily::Degrees, {-45.5, 44.5}}, {StepFamily::Grads, {0, 400}},
        {StepFamily::Grads, {-90, 10000}},
    };
    for (const auto& [family, r] : ranges)
        for (const int pixels : {331, 120})
            ExpectSound(ChooseAxisScale(r.lo, r.hi, pixels, family, Width, 3), r.lo, r.hi, pixels, family,
                        false);
}

TEST(AxisScale, IsSoundAcrossZooms) {
    for (const double centre : {0.0, 3.7, -1e5}) {
        // Twenty halvings take this from 10 to about 9.5e-6, then multiplying by 4 brings it to
        // 2621440 on the last round.
        double half = 10;
        for (int k = 0; k < 40; ++k) {
            const double lo = centre - half, hi = centre + half;
            ExpectSound(ChooseAxisScale(lo, hi, 331, StepFamily::Decimal, Width, 3), lo, hi, 331,
                        StepFamily::Decimal, false);
            half = k < 20 ? half / 2 : half * 4;
        }
    }
}

std::vector<std::string> Labels(const AxisScale& s) {
    std::vector<std::string> out;
    for (const AxisTick& t : s.ticks)
        out.push_back(t.label);
    return out;
}

TEST(AxisScale, ChoosesTheWorkedSteps) {
    struct Case {
        double lo, hi;
        StepFamily family;
        std::vector<std::string> labels;
        std::string base, step;
    };
    const double pi = 3.141592653589793;
    // Two limits decide these at 331 pixels. From -10 to 10 a step of 1 would need 19 ticks, over
    // the nine allowed, while 2 needs exactly nine. Above 1000000 a step of 0.0001 would keep to
    // nine, but its ticks are 33 pixels apart and "+0.0001" is 42 wide, so 0.0002 is expected.
    const std::vector<Case> cases = {
        {-10, 10, StepFamily::Decimal, {"-8", "-6", "-4", "-2", "0", "2", "4", "6", "8"}, "", "2"},
        {0,
         1,
         StepFamily::Decimal,
         {"0.1", "0.2", "0.3", "0.4", "0.5", "0.6", "0.7", "0.8", "0.9"},
         "",
         "0.1"},
        {0,
         1,
         StepFamily::Decimal,
         {"0.1", "0.2", "0.3", "0.4", "0.5", "0.6", "0.7", "0.8", "0.9"},
         "",
         "0.1"},
        {-2 * pi, 2 * pi, StepFamily::Pi, {"-3π/2", "-π", "-π/2", "0", "π/2", "π", "3π/2"}, "", "π/2"},
        {0, 360, StepFamily::Degrees, {"45", "90", "135", "180", "225", "270", "315"}, "", "45"},
        {0, 400, StepFamily::Grads, {"50", "100", "150", "200", "250", "300", "350"}, "", "50"},
        {1e6,
         1e6 + 0.001,
         StepFamily::Decimal,
         {"+0.0002", "+0.0004", "+0.0006", "+0.0008"},
         "1000000",
         "0.0002"},
        {0, 2e-11, StepFamily::Decimal, {"5E-12", "1E-11", "1.5E-11"}, "", "5E-12"}, // "1.2E-11" would crowd
    };
    for (const Case& c : cases) {
        const AxisScale s = ChooseAxisScale(c.lo, c.hi, 331, c.family, Width, 3);
        EXPECT_EQ(Labels(s), c.labels) << c.lo << " " << c.hi;
        EXPECT_EQ(s.base, c.base);
        EXPECT_EQ(s.step, c.step);
    }
    // 0.3 is the double the engine reads for "0.3", not three tenths' sum.
    const AxisScale tenths = ChooseAxisScale(0, 0.95, 331, StepFamily::Decimal, Width, 3);
    ASSERT_GE(tenths.ticks.size(), 3u);
    EXPECT_EQ(tenths.ticks[2].label, "0.3");
    // The comparison is exact: 0.1 added three times gives 0.30000000000000004 and would fail.
    EXPECT_EQ(tenths.ticks[2].value, 0.3);
}

TEST(AxisScale, GivesNoTicksWithoutARange) {
    // NaN needs its own case because every ordering comparison with it is false, so a plain check
    // for lo >= hi would let it through.
    const double nan = std::nan(""), inf = INFINITY;
    for (const RangeCase& r : std::vector<RangeCase>{{1, 1}, {2, 1}, {nan, 1}, {0, inf}, {-inf, inf}})
        EXPECT_TRUE(ChooseAxisScale(r.lo, r.hi, 331, StepFamily::Decimal, Width, 3).ticks.empty());
    EXPECT_TRUE(ChooseAxisScale(0, 1, 0, StepFamily::Decimal, Width, 3).ticks.empty());
}

TEST(AxisScale, PicksAnAngleFamilyForTrigonometricRanges) {
    struct Case {
        bool trig;
        int unit;
        double lo, hi;
        StepFamily family;
    };
    // The units 0, 1 and 2 lead to degrees, multiples of π and grads, but only for a trigonometric
    // function over a fitting range. From 0 to 1 is too narrow for steps of π and 0 to 1000 too
    // wide, so both fall back to decimal, as unit 3 does.
    const std::vector<Case> cases = {
        {true, 1, -10, 10, StepFamily::Pi},      {false, 1, -10, 10, StepFamily::Decimal},
        {true, 1, 0, 1, StepFamily::Decimal},    {true, 1, 0, 150, StepFamily::Pi},
        {true, 1, 0, 1000, StepFamily::Decimal}, {true, 0, -360, 360, StepFamily::Degrees},
        {true, 0, -10, 10, StepFamily::Decimal}, {true, 2, 0, 400, StepFamily::Grads},
        {true, 3, 0, 2, StepFamily::Decimal},
    };
    for (const Case& c : cases)
        EXPECT_EQ(XStepFamily(c.trig, c.unit, c.lo, c.hi), c.family) << c.unit << " " << c.lo << " " << c.hi;
}

} // namespace
} // namespace plotnik
