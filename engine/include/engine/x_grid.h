// The x a function can be given: Sampler::Value puts in the number text of
// x (15 significant digits), so the program's finest resolution in x is one
// unit in the 15th digit. These are the points of that grid, as the doubles
// whose number texts they are.
#pragma once

#include <cstddef>
#include <vector>

namespace plotnik {

// The grid point that stands for x: its number text (FloatToStr) read back
// as the nearest double. Evaluating at x and at GridX(x) gives the same
// value. A value that is not finite, or whose text leaves the double range,
// comes back as it is.
double GridX(double x);

// The grid points next to GridX(x): one unit more or less in its 15th
// significant digit (after 9.99999999999999 comes 10; before 1, 0.999999999999999).
// Next to 0 lie the smallest doubles, ±4.94065645841247E-324. Beyond the
// double range: ±infinity.
double NextGridX(double x);
double PreviousGridX(double x);

// One unit in the 15th significant digit of GridX(x) (the smallest positive
// double at 0): the spacing of the grid there, going up.
double GridUnit(double x);

// The grid point about `units` units (either sign) away from GridX(x): at
// least one grid point, when units is not 0 and there is one.
double GridXAway(double x, double units);

// The proofs look at a stretch of this many grid points or fewer point by
// point.
inline constexpr std::size_t kFewGridPoints = 8;

// The grid points from s to t into xs, when there are at most
// kFewGridPoints of them; false (xs partly filled) when there are more.
bool FewGridPoints(double s, double t, std::vector<double>& xs);

} // namespace plotnik
