// The searches the analyses share, all on grid points: a boundary by
// bisection, Brent's minimisation, a descent down to one grid unit, and the
// tests that tell a zero from a pole or a jump by how |f| behaves toward it.
#pragma once

#include <functional>
#include <utility>

#include "analysis_probe.h"

namespace plotnik::analysis {

// Grid steps between a place and the point that shows how f behaves toward
// it: far enough that |f| of a simple zero shrinks a thousandfold over them,
// close enough (about 1e-12 of x) to stay next to the place.
inline constexpr double kSettleUnits = 1000;

// A grid point strictly between lo and hi (either order), near the middle
// of their doubles' order (so a bracket around 0 reaches any magnitude in at
// most 64 halvings); NaN when they are grid neighbours.
double GridBetween(double lo, double hi);

// Bisection on the grid between in (where inside holds) and out (where it
// does not), either order: the grid neighbours at the boundary, the first
// still inside.
std::pair<Point, Point> Boundary(Probe& probe, Point in, Point out,
                                 const std::function<bool(const Point&)>& inside);

// How |f| behaves toward a place, seen from `near`, the grid point next to
// it on one side; dir points away from the place (-1 from the left side).
enum class Approach {
    Vanishing, // |f| shrinks toward the place (or is below the noise of scale)
    Bounded,   // |f| stays: a jump
    Growing,   // |f| grows: a pole
    Unknown,   // f is not finite further out
};
// scale: the size of f in the scan around the place; |f| at near below a
// millionth of it is the evaluation's rounding, not a value to follow.
Approach ApproachFrom(Probe& probe, const Point& near, int dir, double scale);

// The first step of a descent that follows Brent's method over [lo, hi]:
// a few times the tolerance Brent's method works to.
double SearchStep(double lo, double hi);

using Objective = std::function<double(const Point&)>;
using StopRule = std::function<bool(const Point&)>;

// Where a search ended: the best point it evaluated, or (stopped) the first
// point at which its stop rule held.
struct Walk {
    Point at;
    bool stopped = false;
};

// Brent's method (Boost) for the smallest objective over [lo, hi], to about
// the square root of the double precision of hi - lo. A point that is not
// finite counts as the worst.
Walk BrentMinimum(Probe& probe, double lo, double hi, const Objective& objective, const StopRule& stop);

// From start, a pattern search within [lo, hi]: steps of `step`, halved
// down to one grid unit, then grid neighbour by grid neighbour, to a grid
// point whose objective neither neighbour betters.
Walk Descend(Probe& probe, Point start, double lo, double hi, double step, const Objective& objective,
             const StopRule& stop);

// Whether |f| rises without bound toward p from the side dir (+1: from
// larger x): f at p and 10^3 and 10^6 grid units away that way, |f| growing
// toward p and its last rise not smaller than half the one before. Each
// step brings x a thousandfold closer, so a pole's rise grows, a
// logarithm's stays (ln at 4.94E-324 is -744.4, 10^3 units away -737.5, 10^6
// away -730.6) and a bounded f's shrinks.
bool GrowsWithoutBound(Probe& probe, const Point& p, int dir);

struct PeakKind {
    enum Kind { Bounded, Pole, Undefined } kind;
    double x; // where the climb ended: the pole's grid point, or next to it
};

// Whether a peak of |f| found at p inside [lo, hi] is a pole: |f| climbed
// on the grid to its top (0 tried first, where the grid is finest), then
// GrowsWithoutBound from either side. A fault or an infinity met on the way
// is a pole, NAN undefined.
PeakKind ClassifyPeak(Probe& probe, const Point& p, double lo, double hi);

} // namespace plotnik::analysis
