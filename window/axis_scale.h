// The ticks and their number labels along one axis of the plot: round
// steps, labels that read back to their ticks' values exactly, never crowded.
// No Qt here: the caller measures the labels in its own font.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace plotnik {

// The steps an axis may take besides 1, 2 and 5 times a power of ten: a
// trigonometric function's x axis steps in fractions of pi (radians), in
// 15/30/45/90... (degrees) or 25/50/100... (grads).
enum class StepFamily { Decimal, Pi, Degrees, Grads };

struct AxisTick {
    double value;      // the double the label stands for
    std::string label; // "0.3", "2E-12", "3π/2", or an offset "+0.0005"
};

struct AxisScale {
    std::vector<AxisTick> ticks; // in increasing value, no two alike
    // When not empty, the labels are offsets from this number (written once).
    std::string base;
    std::string step; // the step as a label would write it ("2", "π/2")
};

// The label's extent along the axis in pixels (its width on a horizontal
// axis, its height on a vertical one).
using LabelExtent = std::function<double(const std::string&)>;

inline constexpr int kMaxLabelLength = 10;

// The scale for values from lo to hi over `pixels` pixels: the smallest
// step whose ticks inside the range (not at its ends, the plot's edges)
// number at most 9 to 331 pixels and whose labels, `gap` pixels apart at
// least, do not overlap. No ticks for a range that is empty or not finite;
// fewer where the doubles are too sparse to tell the ticks apart.
AxisScale ChooseAxisScale(double lo, double hi, int pixels, StepFamily family, const LabelExtent& extent,
                          double gap);

// Where the axis' value v lies, 0 at lo and `pixels` at hi.
double PositionOnAxis(double v, double lo, double hi, int pixels);

// Where a label of that size along the axis starts: centred on its tick at
// `at`, moved inward just enough to stay on the axis' pixels.
double LabelStart(double at, double size, int pixels);

// The family for a plot's x axis: pi fractions in radians (unit 1), 15/30/
// 45/90 in degrees (0), 25/50/100 in grads (2), when the function holds a
// trigonometric function and the range is about pi/2 to 50 pi wide (in that
// unit's measure); decimal otherwise.
StepFamily XStepFamily(bool trigonometric, int unit, double lo, double hi);

} // namespace plotnik
