// The words that go with a plot: the page's caption, the SVG's curve
// titles, the answers' heading, and the window's number texts they use.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QTimeZone>

#include <cmath>
#include <limits>

#include "extended_support.h"
#include "number_texts.h"
#include "plot_caption.h"
#include "test_support.h"

using namespace plotnik;

namespace {

// The special values reach the tests as inputs whose texts are compared; a NaN compares unequal
// even to itself, so comparing the numbers would fail.
constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// One value runs through three formatters that differ where it matters. 0.1 + 0.2 is stored as
// 0.30000000000000004, yet must read 0.3. -2.0000000004 differs from -2 in the tenth decimal
// place, so the readout drops the tail while the other two keep it; 1E-10 likewise reads 0 there,
// but -1E-5 survives.
TEST(NumberTexts, TheBoxesTheReadoutAndTheResult) {
    const struct {
        double value;
        const char* number;  // NumberText
        const char* readout; // ReadoutText, to 9 places
        const char* result;  // ResultText
    } cases[] = {
        {2.5, "2.5", "2.5", "2.5"},
        {0.1 + 0.2, "0.3", "0.3", "0.3"},
        {3.14159265358979, "3.14159265358979", "3.141592654", "3.14159265358979"},
        {-2.0000000004, "-2.0000000004", "-2", "-2.0000000004"},
        {1e-10, "1E-10", "0", "1E-10"},
        {-1e-5, "-1E-5", "-1E-5", "-1E-5"},
        {1e15, "1E15", "1E15", "1E15"},
        {kNan, "NAN", "NAN", "Wynik jest nieokreślony"},
        {kInfinity, "INF", "INF", "nieskończoność"},
        {-kInfinity, "-INF", "-INF", "-nieskończoność"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        EXPECT_EQ(NumberText(c.value), QString::fromUtf8(c.number));
        // The double and the extended overload must give the same text, even where widening
        // carries the double's rounding error along.
        EXPECT_EQ(NumberText(Ext(c.value)), QString::fromUtf8(c.number));
        EXPECT_EQ(ReadoutText(c.value), QString::fromUtf8(c.readout));
        EXPECT_EQ(ResultText(Ext(c.value)), QString::fromUtf8(c.result));
    }
    // An extended value beyond the double range keeps its own text.
    EXPECT_EQ(NumberText(Ext(1e400L)), QStringLiteral("1E400"));
}

// Numbers on both sides of the known range 0 to 3 are tried: 4 and -1 come back as digits.
TEST(UnitName, TheFourUnitsByNameOthersByNumber) {
    const struct {
        int unit;
        const char* name;
    } cases[] = {{0, "stopnie"}, {1, "radiany"}, {2, "gradusy"}, {3, "cykle"}, {4, "4"}, {-1, "-1"}};
    for (const auto& c : cases)
        EXPECT_EQ(UnitName(c.unit), QString::fromUtf8(c.name)) << c.unit;
}

// Fills in what the caption and title tests need and draws nothing. The function text is
// Windows-1250 bytes, so \xB3 stands for ł, while expected texts are UTF-8. Empty braces for the
// bounds give the defaults, -10 to 10 on both axes.
CurveDrawn Curve(const char* function, Bounds p, int unit, QRgb colour = 0xFF000000) {
    CurveDrawn curve;
    curve.function = function;
    curve.bounds = p;
    curve.angleUnit = unit;
    curve.colour = colour;
    return curve;
}

// The curves' own bounds differ from the page's on purpose: x^2 carries -1 to 1, yet the x line
// must show the -2 to 3 passed in.
TEST(CaptionLines, EachCurveInOrderThenTheBoundsAndTheDate) {
    // A fixed moment in UTC keeps the expected date line independent of the clock and the local
    // time zone.
    const QDateTime when(QDate(2024, 3, 5), QTime(14, 7), QTimeZone::utc());
    const struct {
        const char* description;
        std::vector<std::variant<AxesDrawn, CurveDrawn>> layers;
        Bounds bounds;
        std::vector<const char*> lines;
    } cases[] = {
        {"nothing drawn",
         {},
         {-10, 10, -10, 10},
         {"x ∈ [-10; 10], y ∈ [-10; 10]", "Plotnik, 5 marca 2024, 14:07"}},
        {"the axes make no line, the curves one each, Windows-1250 read",
         {AxesDrawn{0xFF008000, 5, 5}, Curve("x^2", {-1, 1, -1, 1}, 1), Curve("\xB3os(x)", {}, 3)},
         {-2, 3, -1, 4.5},
         {"f(x) = x^2 (radiany)", "f(x) = łos(x) (cykle)", "x ∈ [-2; 3], y ∈ [-1; 4.5]",
          "Plotnik, 5 marca 2024, 14:07"}},
        {"number texts, a placeholder taken as it is",
         {Curve("%1+x", {}, 7)},
         {1e-5, 1e15, 0.1 + 0.2, 2.0 / 3.0},
         {"f(x) = %1+x (7)", "x ∈ [1E-5; 1E15], y ∈ [0.3; 0.666666666666667]",
          "Plotnik, 5 marca 2024, 14:07"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.description);
        PlotRecord record;
        record.layers = c.layers;
        QStringList expected;
        for (const char* line : c.lines)
            expected << QString::fromUtf8(line);
        // Comparing whole lists also catches a missing, extra or misplaced line.
        EXPECT_EQ(CaptionLines(record, c.bounds, when), expected);
    }
}

// Here the bounds come from the curve itself. Reversed ones stay reversed (10 do -10), and markup
// characters come back unescaped.
TEST(CurveTitle, TheTextTheBoundsItWasDrawnForAndTheUnit) {
    const struct {
        CurveDrawn curve;
        const char* title;
    } cases[] = {
        {Curve("sin(x)", {-1, 2.5, -10, 10}, 1), "f(x)=sin(x); x od -1 do 2.5, y od -10 do 10; radiany"},
        {Curve("x<\"&", {10, -10, 1e-5, 1e300}, 0),
         "f(x)=x<\"&; x od 10 do -10, y od 1E-5 do 1E300; stopnie"},
        {Curve("\xB3%2", {}, 9), "f(x)=ł%2; x od -10 do 10, y od -10 do 10; 9"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CurveTitle(c.curve), QString::fromUtf8(c.title));
}

// The typed text is kept as it is, capitals and trailing space included, hence the gap before the
// comma after Sin(X). Text such as %2%3 must not be taken for a placeholder and replaced. The y
// bounds don't appear.
TEST(FunctionOverRange, TheTypedTextOverTheVisibleXWithItsUnit) {
    const struct {
        const char* function;
        Bounds bounds;
        int unit;
        const char* heading;
    } cases[] = {
        {"x^2", {-2, 3, -1, 4.5}, 1, "f(x) = x^2, x ∈ [-2; 3] (radiany)"},
        {"Sin(X) ", {0.5, -1e-5, 0, 1}, 2, "f(x) = Sin(X) , x ∈ [0.5; -1E-5] (gradusy)"},
        {"%2%3", {}, 0, "f(x) = %2%3, x ∈ [-10; 10] (stopnie)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FunctionOverRange(QString::fromUtf8(c.function), c.bounds, c.unit),
                  QString::fromUtf8(c.heading));
}

} // namespace
