#include "grid_walks.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include <boost/math/tools/minima.hpp>

#include "engine/x_grid.h"

namespace plotnik::analysis {

namespace {

// |f| at the near point at most a quarter of |f| kSettleUnits further out:
// f goes to 0 there (a simple zero shrinks 1000-fold, a cube root's 10-fold).
constexpr double kShrink = 0.25;
// Growing by half again over the same distance: a pole (1/x grows
// 1000-fold, 1/sqr(x) 30-fold); a jump's |f| stays.
constexpr double kGrowth = 1.5;
// Below a millionth of the function's size around (the values at the
// scan's points beside it), a value is lost in the evaluation's rounding:
// x^3-6*x^2+12*x-8 next to 2 is noise of about 1e-15 from terms near 8,
// while the scan's points around it show 1e-6; a jump that small is no
// jump a plot can show.
constexpr double kNoise = 0x1p-20;
// So is a value at the bottom of the double range (le^(-1/x^2) next to 0
// underflows to 0 at about 2E-308).
constexpr double kUnderflow = 0x1p-970;
// Objective values beyond this are all the same to Brent's method: its
// parabola through three of them stays finite.
constexpr double kWorst = 1e300;
constexpr int kBrentIterations = 80;
constexpr int kWalkSteps = 400;
// From about 1e-9 of the bracket to a grid unit 1e-35 beside 1e-20 (and
// not on to the smallest doubles around 0).
constexpr int kHalvings = 110;

// The doubles in their order as integers: -0 and 0 both 0.
std::int64_t OrderKey(double x) {
    const auto bits = std::bit_cast<std::int64_t>(x);
    return bits >= 0 ? bits : std::numeric_limits<std::int64_t>::min() - bits;
}

double FromOrderKey(std::int64_t k) {
    return std::bit_cast<double>(k >= 0 ? k : std::numeric_limits<std::int64_t>::min() - k);
}

struct Stopped {
    Point at;
};

// x from t in [0, 1] over [lo, hi], ends exact; also for ranges wider than
// the doubles can subtract.
double Between(double lo, double hi, double t) {
    if (t <= 0) return lo;
    if (t >= 1) return hi;
    const double span = hi - lo;
    return std::isfinite(span) ? lo + span * t : lo * (1 - t) + hi * t;
}

} // namespace

double SearchStep(double lo, double hi) {
    return std::fabs(hi * 0x1p-22 - lo * 0x1p-22);
}

double GridBetween(double lo, double hi) {
    if (lo > hi) std::swap(lo, hi);
    const __int128 sum = static_cast<__int128>(OrderKey(lo)) + OrderKey(hi);
    double m = GridX(FromOrderKey(static_cast<std::int64_t>(sum / 2)));
    if (m <= lo || m >= hi) m = NextGridX(lo);
    return m < hi ? m : std::numeric_limits<double>::quiet_NaN();
}

std::pair<Point, Point> Boundary(Probe& probe, Point in, Point out,
                                 const std::function<bool(const Point&)>& inside) {
    for (;;) {
        const double m = GridBetween(in.x, out.x);
        if (std::isnan(m)) return {in, out};
        const Point p = probe.At(m);
        (inside(p) ? in : out) = p;
    }
}

Approach ApproachFrom(Probe& probe, const Point& near, int dir, double scale) {
    const double a = near.Magnitude();
    if (a <= kNoise * scale || a <= kUnderflow) return Approach::Vanishing;
    const Point far = probe.At(GridXAway(near.x, dir * kSettleUnits));
    if (!far.Finite()) return Approach::Unknown;
    const double b = far.Magnitude();
    if (a <= kShrink * b) return Approach::Vanishing;
    if (a > kGrowth * b) return Approach::Growing;
    return Approach::Bounded;
}

Walk BrentMinimum(Probe& probe, double lo, double hi, const Objective& objective, const StopRule& stop) {
    // On t in [0, 1]: Boost's tolerance has an absolute part, which on x
    // itself would swamp a narrow bracket.
    Walk best;
    double bestValue = 0;
    bool any = false;
    auto f = [&](double t) {
        const Point p = probe.At(Between(lo, hi, t));
        if (stop(p)) throw Stopped{p};
        double value = objective(p);
        if (std::isnan(value)) value = kWorst;
        if (!any || value < bestValue) {
            any = true;
            bestValue = value;
            best.at = p;
        }
        return std::clamp(value, -kWorst, kWorst);
    };
    try {
        boost::uintmax_t iterations = kBrentIterations;
        boost::math::tools::brent_find_minima(f, 0.0, 1.0, std::numeric_limits<double>::digits / 2,
                                              iterations);
    } catch (const Stopped& s) {
        return {s.at, true};
    }
    return best;
}

Walk Descend(Probe& probe, Point start, double lo, double hi, double step, const Objective& objective,
             const StopRule& stop) {
    Point at = start;
    int steps = 0, halvings = 0;
    // Steps of `step`, halved whenever neither side is better.
    while (steps++ < kWalkSteps && halvings < kHalvings && step >= GridUnit(at.x)) {
        bool moved = false;
        for (const int dir : {-1, 1}) {
            const double y = GridX(std::clamp(at.x + dir * step, lo, hi));
            if (y == at.x) continue;
            const Point p = probe.At(y);
            if (stop(p)) return {p, true};
            if (objective(p) < objective(at)) {
                at = p;
                moved = true;
                break;
            }
        }
        if (!moved) {
            step /= 2;
            ++halvings;
        }
    }
    // Then grid neighbour by grid neighbour.
    for (; steps < kWalkSteps; ++steps) {
        bool moved = false;
        for (const int dir : {-1, 1}) {
            const double y = dir < 0 ? PreviousGridX(at.x) : NextGridX(at.x);
            if (!(y >= lo && y <= hi)) continue;
            const Point p = probe.At(y);
            if (stop(p)) return {p, true};
            if (objective(p) < objective(at)) {
                at = p;
                moved = true;
                break;
            }
        }
        if (!moved) break;
    }
    return {at, false};
}

bool GrowsWithoutBound(Probe& probe, const Point& p, int dir) {
    if (!p.Finite()) return false;
    const Point nearer = probe.At(GridXAway(p.x, dir * 1e3));
    const Point farther = probe.At(GridXAway(p.x, dir * 1e6));
    if (!nearer.Finite() || !farther.Finite()) return false;
    const double lastRise = p.Magnitude() - nearer.Magnitude();
    const double firstRise = nearer.Magnitude() - farther.Magnitude();
    return firstRise > 0 && lastRise >= 0.5 * firstRise;
}

PeakKind ClassifyPeak(Probe& probe, const Point& p, double lo, double hi) {
    const auto pole = [](const Point& q) {
        return q.kind == ValueKind::PlusInfinity || q.kind == ValueKind::MinusInfinity ||
               q.kind == ValueKind::Fault;
    };
    Point start = p;
    if (lo < 0 && hi > 0) {
        // A peak at 0 the climb could not reach: the grid around 0 goes
        // down to the smallest doubles, which are tried at once.
        const Point z = probe.At(0);
        if (pole(z)) return {PeakKind::Pole, 0};
        if (z.Finite() && z.Magnitude() > start.Magnitude()) start = z;
        for (const int dir : {-1, 1}) {
            const Point q = probe.At(dir * std::numeric_limits<double>::denorm_min());
            if (pole(q) ||
                (q.Finite() && q.Magnitude() > start.Magnitude() && GrowsWithoutBound(probe, q, dir)))
                return {PeakKind::Pole, 0};
        }
    }
    const Objective higher = [](const Point& q) { return q.Finite() ? -q.Magnitude() : kWorst; };
    const StopRule notFinite = [](const Point& q) { return !q.Finite(); };
    const Walk climb = Descend(probe, start, lo, hi, SearchStep(lo, hi), higher, notFinite);
    if (climb.stopped)
        return {climb.at.kind == ValueKind::NotANumber ? PeakKind::Undefined : PeakKind::Pole, climb.at.x};
    const bool grows = GrowsWithoutBound(probe, climb.at, -1) || GrowsWithoutBound(probe, climb.at, +1);
    return {grows ? PeakKind::Pole : PeakKind::Bounded, climb.at.x};
}

} // namespace plotnik::analysis
