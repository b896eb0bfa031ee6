#include "zero_search.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <exception>
#include <limits>
#include <tuple>

#include <boost/math/tools/toms748_solve.hpp>

#include "analysis_range.h"
#include "engine/x_grid.h"
#include "grid_walks.h"

namespace plotnik::analysis {

namespace {

constexpr int kTomsIterations = 40;
// A dip is followed to the grid only when Brent's method finds a value
// under half the least one the scan saw there: a positive minimum such as
// that of x^2+1 keeps its value, a dip toward 0 keeps falling.
constexpr double kDipWorth = 0.5;

struct NotFinite {
    Point at;
};
struct ExactZero {
    Point at;
};

bool Neighbours(const Point& l, const Point& r) {
    return std::isnan(GridBetween(l.x, r.x));
}

// Vanishing on one side and not a jump or a pole on the other.
bool Settles(Approach left, Approach right) {
    auto fine = [](Approach a) { return a == Approach::Vanishing || a == Approach::Unknown; };
    return (left == Approach::Vanishing && fine(right)) || (right == Approach::Vanishing && fine(left));
}

BreakKind BreakOf(const Point& notFinite) {
    return notFinite.kind == ValueKind::NotANumber ? BreakKind::Undefined : BreakKind::Pole;
}

double LargerMagnitude(const Point& a, const Point& b) {
    return std::max(a.Finite() ? a.Magnitude() : 0.0, b.Finite() ? b.Magnitude() : 0.0);
}

// The x that stands for a stretch [lo, hi]: the middle rounded to 1, 2,
// ... 8 significant digits, the first that lies in the middle fifth of the
// stretch; else the middle.
double Representative(double lo, double hi) {
    const double middle = lo / 2 + hi / 2, reach = (hi / 2 - lo / 2) / 5;
    for (int digits = 1; digits <= 8; ++digits) {
        char text[32];
        const auto written =
            std::to_chars(text, text + sizeof text, middle, std::chars_format::scientific, digits - 1);
        double rounded = middle;
        std::from_chars(text, written.ptr, rounded);
        if (std::fabs(rounded - middle) <= reach) return rounded;
    }
    return middle;
}

} // namespace

SignChangeEnd FollowSignChange(Probe& probe, Point l, Point r, double scale) {
    using Kind = SignChangeEnd::Kind;
    // Every point evaluated narrows the grid bracket kept here, whatever
    // bracket Boost keeps; a point that is not finite or is exactly 0 ends
    // the search.
    auto take = [&](const Point& p) {
        if (!p.Finite()) throw NotFinite{p};
        if (p.v == 0) throw ExactZero{p};
        if (p.x > l.x && p.x < r.x) (p.Sign() == l.Sign() ? l : r) = p;
    };
    try {
        if (l.x < 0 && r.x > 0) take(probe.At(0));
        if (!Neighbours(l, r)) {
            auto f = [&](double x) {
                const Point p = probe.At(x);
                take(p);
                return p.v;
            };
            auto done = [&](double, double) { return Neighbours(l, r); };
            try {
                boost::uintmax_t iterations = kTomsIterations;
                boost::math::tools::toms748_solve(f, l.x, r.x, l.v, r.v, done, iterations);
            } catch (const std::exception&) {
                // Boost's checks may refuse a step function's bracket;
                // bisection finishes what it began.
            }
        }
        while (!Neighbours(l, r))
            take(probe.At(GridBetween(l.x, r.x)));
    } catch (const NotFinite& e) {
        return {e.at.kind == ValueKind::NotANumber ? Kind::Undefined : Kind::Pole, e.at, e.at};
    } catch (const ExactZero& e) {
        return {Kind::ExactZero, e.at, e.at};
    }
    // Grid neighbours of opposite sign: a zero only if |f| shrinks toward
    // them from both sides; a pole's grows, a jump's stays.
    const Approach left = ApproachFrom(probe, l, -1, scale);
    const Approach right = ApproachFrom(probe, r, +1, scale);
    if (left == Approach::Growing || right == Approach::Growing) return {Kind::Pole, l, r};
    return {Settles(left, right) ? Kind::Crossing : Kind::Jump, l, r};
}

void ZeroSearch::Run(const std::vector<Point>& scan) {
    const std::size_t n = scan.size();
    // Each run of finite points by itself: nothing is followed across a
    // point where f is not finite.
    for (std::size_t s = 0; s < n;) {
        if (!scan[s].Finite()) {
            ++s;
            continue;
        }
        std::size_t e = s;
        while (e + 1 < n && scan[e + 1].Finite())
            ++e;
        for (std::size_t k = s; k <= e; ++k) {
            const Point& p = scan[k];
            if (p.Zero()) {
                if (k > s && scan[k - 1].Zero()) continue; // taken with the first zero of its run
                std::size_t j = k;
                while (j + 1 <= e && scan[j + 1].Zero())
                    ++j;
                const std::optional<Point> lo = k > 0 ? std::optional<Point>(scan[k - 1]) : std::nullopt;
                const std::optional<Point> hi = j + 1 < n ? std::optional<Point>(scan[j + 1]) : std::nullopt;
                ZeroRun(lo, p, scan[j], hi, LargerMagnitude(lo.value_or(Point{}), hi.value_or(Point{})));
                continue;
            }
            if (k < e && !scan[k + 1].Zero() && scan[k + 1].Sign() != p.Sign()) SignChange(p, scan[k + 1]);
            if (!touching_) continue;

            // A dip of |f| (a run of equal values counts as one point):
            // the values next to it larger and of its sign.
            if (k > s && scan[k - 1].v == p.v) continue;
            std::size_t j = k;
            while (j + 1 <= e && scan[j + 1].v == p.v)
                ++j;
            const bool leftEnd = k == s, rightEnd = j == e;
            auto higher = [&](std::size_t i) {
                return scan[i].Sign() == p.Sign() && scan[i].Magnitude() > p.Magnitude();
            };
            if ((leftEnd && rightEnd) || (!leftEnd && !higher(k - 1)) || (!rightEnd && !higher(j + 1)))
                continue;
            const double scale =
                std::max(leftEnd ? 0.0 : scan[k - 1].Magnitude(), rightEnd ? 0.0 : scan[j + 1].Magnitude());
            // At the ends of the range: a sign change just past the end
            // whose smaller value is at the end.
            if (k == 0 && EndCrossing(p, -1, scale)) continue;
            if (j + 1 == n && EndCrossing(scan[j], +1, scale)) continue;
            // At the edge of a stretch where f is not finite, the last
            // finite grid point bounds the dip.
            auto edge = [&](std::size_t outside, const Point& inside) {
                return Boundary(probe_, inside, scan[outside], [](const Point& q) { return q.Finite(); })
                    .first;
            };
            const Point lo = leftEnd ? (k == 0 ? p : edge(k - 1, p)) : scan[k - 1];
            const Point hi = rightEnd ? (j + 1 == n ? scan[j] : edge(j + 1, scan[j])) : scan[j + 1];
            Dip(lo, p, hi, scale);
        }
        s = e + 1;
    }
}

void ZeroSearch::SignChange(const Point& l, const Point& r) {
    if (!(l.Finite() && r.Finite() && l.Sign() * r.Sign() < 0)) return;
    const double scale = LargerMagnitude(l, r);
    const SignChangeEnd end = FollowSignChange(probe_, l, r, scale);
    switch (end.kind) {
    case SignChangeEnd::Kind::Crossing: {
        // The end with the smaller |f| is the zero; the other is its proof.
        const bool leftCloser = end.left.Magnitude() <= end.right.Magnitude();
        Report(leftCloser ? end.left : end.right, ZeroKind::Crossing, leftCloser ? end.right : end.left);
        break;
    }
    case SignChangeEnd::Kind::ExactZero:
        ZeroRun(l, end.left, end.left, r, scale);
        break;
    case SignChangeEnd::Kind::Pole:
        breaks.push_back(
            {end.left.Finite() && end.right.Magnitude() > end.left.Magnitude() ? end.right.x : end.left.x,
             BreakKind::Pole});
        break;
    case SignChangeEnd::Kind::Jump:
        breaks.push_back({end.left.x, BreakKind::Jump});
        break;
    case SignChangeEnd::Kind::Undefined:
        breaks.push_back({end.left.x, BreakOf(end.left)});
        break;
    }
}

// f is 0 from first to last (grid points found so far); the zeros may go on
// toward lo and hi (not themselves zeros), or, without them, past the range.
// A single point of 0, or the end of a stretch of zeros, is a zero when f
// goes to 0 toward it from outside; where both sides stay away from 0 (the
// sign function at 0, a step of the floor function onto 0) it is a jump.
void ZeroSearch::ZeroRun(std::optional<Point> lo, Point first, Point last, std::optional<Point> hi,
                         double scale) {
    const auto isZero = [](const Point& q) { return q.Zero(); };
    // Past the range's end, where the zeros may go on (sin(x) in degrees
    // underflows to 0 for |x| below 1E-321), the first value that is not 0
    // is looked for further and further out, for the sign beyond.
    auto beyond = [&](Point near, double from, int dir) {
        for (double units = 1e3; near.Zero() && units <= 1e24; units *= 1e3)
            near = probe_.At(GridXAway(from, dir * units));
        return near;
    };
    Point before = probe_.At(PreviousGridX(first.x));
    if (before.Zero()) {
        if (lo) {
            std::tie(first, before) = Boundary(probe_, first, *lo, isZero);
        } else {
            before = beyond(before, first.x, -1);
        }
    }
    Point after = probe_.At(NextGridX(last.x));
    if (after.Zero()) {
        if (hi) {
            std::tie(last, after) = Boundary(probe_, last, *hi, isZero);
        } else {
            after = beyond(after, last.x, +1);
        }
    }

    // How f comes toward the zeros from each side; none where the zeros go on.
    auto side = [&](const Point& near, int dir) -> std::optional<Approach> {
        if (near.Zero()) return std::nullopt;
        if (!near.Finite()) return Approach::Unknown;
        return ApproachFrom(probe_, near, dir, scale);
    };
    const std::optional<Approach> left = side(before, -1), right = side(after, +1);
    const ZeroKind kind = before.Finite() && after.Finite() && before.Sign() * after.Sign() < 0
                              ? ZeroKind::Crossing
                              : ZeroKind::Touching;
    if (first.x < 0 && last.x > 0 && (left == Approach::Vanishing || right == Approach::Vanishing)) {
        // Zeros around 0 where f underflows (sin(x)^2): 0 is the zero.
        const Point zero = probe_.At(0);
        Report(zero.Zero() ? zero : first, kind, zero.Zero() ? zero : first);
    } else if (left == Approach::Vanishing && right == Approach::Vanishing && first.x != last.x) {
        // f goes to 0 from both sides and stays 0 between: values equal to
        // the last digit (cos(x)+1 for x within 1e-8 of pi). The middle
        // stands for them, where the zero lies when f is symmetric about it;
        // a number of at most 8 digits near the middle (the 1 of x^2-2*x+1,
        // whose stretch the doubles' spacing makes lopsided) is preferred.
        const Point stand = probe_.At(Representative(first.x, last.x));
        Report(stand.Zero() ? stand : first, kind, stand.Zero() ? stand : first);
    } else if (left == Approach::Vanishing) {
        Report(first, kind, first);
    } else if (right == Approach::Vanishing) {
        Report(last, kind, last);
    } else {
        const bool pole = left == Approach::Growing || right == Approach::Growing;
        breaks.push_back({first.x, pole ? BreakKind::Pole : BreakKind::Jump});
        if (last.x != first.x) breaks.push_back({last.x, BreakKind::Jump});
    }
}

// A dip of |f| between two points of the scan (lo and hi; at an end of the
// range or of a finite stretch one of them is the bottom itself).
void ZeroSearch::Dip(const Point& lo, const Point& bottom, const Point& hi, double scale) {
    if (lo.Zero()) return ZeroRun(std::nullopt, lo, lo, bottom, scale);
    if (hi.Zero()) return ZeroRun(bottom, hi, hi, std::nullopt, scale);
    const int sign = bottom.Sign();
    // An edge point found past a sign change: that change, not a dip.
    if (lo.Sign() != sign || hi.Sign() != sign) {
        SignChange(lo, bottom);
        SignChange(bottom, hi);
        return;
    }
    const Objective toward = [sign](const Point& q) {
        return q.Finite() ? sign * q.v : std::numeric_limits<double>::infinity();
    };
    const StopRule reached = [sign](const Point& q) { return q.Finite() && sign * q.v <= 0; };
    Walk w = BrentMinimum(probe_, lo.x, hi.x, toward, reached);
    if (!w.stopped) {
        if (!(toward(w.at) <= kDipWorth * toward(bottom))) return;
        // Brent's method ends about 1e-8 of the bracket from the bottom; a
        // descent takes it to the grid point of least |f|. Near 0 the grid
        // is too fine for that, and 0 itself is tried.
        Point start = w.at;
        if (lo.x < 0 && hi.x > 0) {
            const Point z = probe_.At(0);
            if (reached(z)) {
                w = {z, true};
            } else if (toward(z) < toward(start)) {
                start = z;
            }
        }
        if (!w.stopped) w = Descend(probe_, start, lo.x, hi.x, SearchStep(lo.x, hi.x), toward, reached);
    }
    if (w.stopped) {
        const Point& m = w.at;
        if (m.Zero()) return ZeroRun(lo, m, m, hi, scale);
        // f went past 0 and back between two points of the scan.
        SignChange(lo, m);
        SignChange(m, hi);
        return;
    }
    // A touching zero is a least |f| that is 0 within what the grid can
    // tell: x is known only to its 15th digit, so f(x) is uncertain by as
    // much as f moves between x and its grid neighbours. A least |f| within
    // that of 0 is a zero the grid cannot place more closely (sin(x)^2 at
    // pi gives 1e-29, its neighbours up to 5e-29); one beyond it is a
    // positive minimum, however small ((x-1)^2+1e-20 stays 1e-20 while its
    // neighbours move by 1e-30). The rounding of the evaluation itself shows
    // in the same difference.
    const Point& t = w.at;
    const Point before = probe_.At(PreviousGridX(t.x)), after = probe_.At(NextGridX(t.x));
    double uncertainty = -1;
    for (const Point* q : {&before, &after})
        if (q->Finite()) uncertainty = std::max(uncertainty, std::fabs(q->v - t.v));
    if (!(t.Magnitude() <= uncertainty)) return;
    // ...and f falls toward it: a lone point near 0 beside values that
    // stay away is no zero.
    const Approach left = before.Finite() ? ApproachFrom(probe_, before, -1, scale) : Approach::Unknown;
    const Approach right = after.Finite() ? ApproachFrom(probe_, after, +1, scale) : Approach::Unknown;
    if (Settles(left, right)) Report(t, ZeroKind::Touching, t);
}

bool ZeroSearch::EndCrossing(const Point& end, int outward, double scale) {
    const Point out = probe_.At(outward < 0 ? PreviousGridX(end.x) : NextGridX(end.x));
    if (!out.Finite() || out.Zero() || out.Sign() == end.Sign() || out.Magnitude() < end.Magnitude())
        return false;
    const Point& l = outward < 0 ? out : end;
    const Point& r = outward < 0 ? end : out;
    if (!Settles(ApproachFrom(probe_, l, -1, scale), ApproachFrom(probe_, r, +1, scale))) return false;
    Report(end, ZeroKind::Crossing, out);
    return true;
}

void ZeroSearch::Report(const Point& at, ZeroKind kind, const Point& other) {
    zeros.push_back({at.x, at.shown, kind, other.x, other.v});
}

bool IsProven(const ZeroFound& z) {
    return z.kind == ZeroKind::Crossing || z.neighbourValue == 0;
}

namespace {

// A stretch of grid points between two points already evaluated (none
// past the range's ends); near: the side where a listed zero lies, toward
// which the stretch is cut finer.
struct Gap {
    double s, t;
    std::optional<Point> left, right;
    bool nearLeft, nearRight;
};

bool ExactlyZero(const Enclosure& e) {
    return e.known && e.hasNumber && !e.mayBeNan && e.lo == 0 && e.hi == 0;
}

// The enclosure settles the gap: no number there, or numbers of one sign
// that the finite neighbours share (else a sign change hides at an edge).
bool Settled(const Enclosure& e, const Gap& g) {
    if (!e.known) return false;
    // No number, or a run of exact zeros (listed by its edges).
    if (!e.hasNumber || ExactlyZero(e)) return true;
    const int sign = e.lo > 0 ? 1 : e.hi < 0 ? -1 : 0;
    if (sign == 0) return false;
    for (const auto& p : {g.left, g.right})
        if (p && p->Finite() && p->Sign() != sign) return false;
    return true;
}

// The last grid point from x toward dir (up to the range's end) to which f
// stays exactly 0, as the enclosure tells.
double ZeroRunEnd(Probe& probe, double x, int dir, double end) {
    auto reach = [&](double units) {
        const double y = GridXAway(x, dir * units);
        return dir < 0 ? std::max(y, end) : std::min(y, end);
    };
    auto zeroTo = [&](double y) { return ExactlyZero(probe.Over(std::min(x, y), std::max(x, y))); };
    double good = 0, units = 1;
    while (reach(units) != x && zeroTo(reach(units))) {
        good = units;
        if (reach(units) == end) return end;
        units *= 2;
    }
    // good holds, units does not: halve the difference to the grid.
    while (units - good > 1 && reach(good) != reach(units)) {
        const double mid = good + std::floor((units - good) / 2);
        if (mid == good || reach(mid) == reach(good) || reach(mid) == reach(units)) break;
        (zeroTo(reach(mid)) ? good : units) = mid;
    }
    // The enclosure's slack stops it short of the run's edge: the points
    // take it to the last grid point of value 0.
    const auto isZero = [](const Point& q) { return q.Zero(); };
    Point last = probe.At(good == 0 ? x : reach(good));
    if (!last.Zero()) return last.x;
    for (double step = 1; step <= 1e300; step *= 4) {
        const double y =
            dir < 0 ? std::max(GridXAway(last.x, -step), end) : std::min(GridXAway(last.x, step), end);
        if (y == last.x) return last.x;
        const Point q = probe.At(y);
        if (!q.Zero()) return Boundary(probe, last, q, isZero).first.x;
        last = q;
    }
    return last.x;
}

} // namespace

ZeroVerdict CertifyZeros(Probe& probe, double lo, double hi, const std::vector<ZeroFound>& zeros) {
    ZeroVerdict verdict;
    // The listed zeros' own stretches: a crossing's two grid neighbours, a
    // zero's point.
    std::vector<std::pair<double, double>> claimed;
    std::vector<Gap> work;
    std::vector<double> xs;
    bool laidOut = false;
    const auto claimedX = [&](double x) {
        return std::any_of(claimed.begin(), claimed.end(),
                           [x](const auto& c) { return x >= c.first && x <= c.second; });
    };
    // Gaps whose points are all 0, and steps in a gap: decided once every
    // gap is, when the runs of zeros are known.
    std::vector<UndecidedStretch> zeroGaps;
    struct Step {
        UndecidedStretch gap;
        double x;
    };
    std::vector<Step> steps;
    try {
        for (const ZeroFound& z : zeros) {
            std::pair<double, double> part{std::min(z.x, z.neighbour), std::max(z.x, z.neighbour)};
            // A zero where f is exactly 0 takes the run of zeros around it
            // (sin(x)^2 underflows to 0 all around 0): doubled while the
            // enclosure is exactly 0, then halved back to the run's edge.
            if (z.neighbourValue == 0 && z.neighbour == z.x) {
                part.first = ZeroRunEnd(probe, z.x, -1, lo);
                part.second = ZeroRunEnd(probe, z.x, +1, hi);
            }
            claimed.push_back(part);
        }
        std::sort(claimed.begin(), claimed.end());
        double from = lo;
        std::optional<Point> left;
        for (std::size_t k = 0; k <= claimed.size(); ++k) {
            const bool last = k == claimed.size();
            const double to = last ? hi : std::min(hi, PreviousGridX(claimed[k].first));
            std::optional<Point> right;
            if (!last && claimed[k].first <= hi) right = probe.At(claimed[k].first);
            if (from <= to) work.push_back({from, to, left, right, left.has_value(), right.has_value()});
            if (last) break;
            left = probe.At(claimed[k].second);
            from = std::max(from, NextGridX(claimed[k].second));
        }
        laidOut = true;
        // A run of exact zeros that no listed zero claims and an enclosure
        // shows (x*0, int(x) between -1 and 1, reached by steps or lying
        // along an end of the range): f is 0 at every point of it, so it
        // is listed, stood for by its middle as the search stands for one,
        // proven; a crossing when f has opposite signs just outside it.
        const auto listRun = [&](double x) {
            if (claimedX(x)) return;
            const double a = ZeroRunEnd(probe, x, -1, lo), b = ZeroRunEnd(probe, x, +1, hi);
            claimed.push_back({a, b});
            double middle = GridX(a / 2 + b / 2);
            if (!(middle >= a && middle <= b)) middle = a;
            const Point m = probe.At(middle);
            std::optional<Point> before, after;
            if (a > lo) before = probe.At(PreviousGridX(a));
            if (b < hi) after = probe.At(NextGridX(b));
            const bool crossing =
                before && after && before->Finite() && after->Finite() && before->Sign() * after->Sign() < 0;
            verdict.added.push_back(
                {middle, m.shown, crossing ? ZeroKind::Crossing : ZeroKind::Touching, middle, 0, true});
        };
        while (!work.empty()) {
            const Gap g = work.back();
            work.pop_back();
            if (FewGridPoints(g.s, g.t, xs)) {
                // Every grid point of the gap, between its neighbours: the
                // search decides it as it decides a scan.
                std::vector<Point> points;
                if (g.left) points.push_back(*g.left);
                for (double x : xs)
                    points.push_back(probe.At(x));
                if (g.right) points.push_back(*g.right);
                // Inside a run of zeros that no enclosure showed whole: a
                // listed run's part, else a flicker of 0 among rounded
                // values (x - sin(x) near 0), left undecided.
                if (std::all_of(points.begin(), points.end(), [](const Point& p) { return p.Zero(); })) {
                    zeroGaps.push_back({g.s, g.t});
                    continue;
                }
                ZeroSearch search(probe, true);
                search.Run(points);
                // A step through or onto 0 is no zero to the search, yet f
                // is 0 there or changes sign between neighbours: not
                // settled either way, unless it steps onto a listed run of
                // zeros (that run's edge).
                for (const Break& b : search.breaks)
                    if (b.kind == BreakKind::Jump) steps.push_back({{g.s, g.t}, b.x});
                for (const ZeroFound& z : search.zeros) {
                    const bool listed = std::any_of(claimed.begin(), claimed.end(), [&](const auto& c) {
                        return (z.x >= c.first && z.x <= c.second) ||
                               (z.neighbour >= c.first && z.neighbour <= c.second);
                    });
                    if (!listed && z.x >= lo && z.x <= hi) verdict.added.push_back(z);
                }
                continue;
            }
            const Enclosure e = probe.Over(g.s, g.t);
            if (ExactlyZero(e)) listRun(g.s);
            if (Settled(e, g)) continue;
            if (!e.known && !e.followed) {
                // Nothing will be known of any part: all is left undecided.
                work.push_back(g);
                throw CapReached{};
            }
            // Cut finer toward a listed zero, where f comes near 0.
            const double span = g.t - g.s;
            double m = GridX(g.s / 2 + g.t / 2);
            if (g.nearLeft != g.nearRight) m = GridX(g.nearLeft ? g.s + span / 32 : g.t - span / 32);
            if (!(m > g.s && m < g.t)) m = GridX(g.s / 2 + g.t / 2);
            if (!(m > g.s && m < g.t)) m = NextGridX(g.s);
            const Point pm = probe.At(m);
            const double before = PreviousGridX(m), after = NextGridX(m);
            // The point itself joins the side that checks it.
            if (after <= g.t) work.push_back({after, g.t, pm, g.right, false, g.nearRight});
            if (before >= g.s) work.push_back({g.s, before, g.left, pm, g.nearLeft, false});
            if (pm.Zero()) {
                // An exact zero at a cut: decided with its neighbours.
                const double a = std::max(g.s, PreviousGridX(before)), b = std::min(g.t, NextGridX(after));
                work.push_back({a, b, std::nullopt, std::nullopt, false, false});
            }
        }
    } catch (const CapReached&) {
        // Stopped before the stretches were all laid out: nothing is decided.
        if (!laidOut) work.assign(1, {lo, hi, std::nullopt, std::nullopt, false, false});
        for (const Gap& g : work)
            verdict.undecided.push_back({g.s, g.t});
    }
    for (const UndecidedStretch& z : zeroGaps)
        if (!claimedX(z.lo) || !claimedX(z.hi)) verdict.undecided.push_back(z);
    for (const Step& step : steps)
        if (!claimedX(step.x) && !claimedX(PreviousGridX(step.x)) && !claimedX(NextGridX(step.x)))
            verdict.undecided.push_back(step.gap);
    std::sort(verdict.undecided.begin(), verdict.undecided.end(),
              [](const UndecidedStretch& a, const UndecidedStretch& b) { return a.lo < b.lo; });
    // Stretches that meet (or leave one grid point between them) are one.
    std::vector<UndecidedStretch> merged;
    for (const UndecidedStretch& u : verdict.undecided) {
        if (!merged.empty() && u.lo <= NextGridX(NextGridX(merged.back().hi))) {
            merged.back().hi = std::max(merged.back().hi, u.hi);
        } else {
            merged.push_back(u);
        }
    }
    verdict.undecided = std::move(merged);
    return verdict;
}

void SortZeros(std::vector<ZeroFound>& zeros) {
    std::sort(zeros.begin(), zeros.end(), [](const ZeroFound& a, const ZeroFound& b) { return a.x < b.x; });
    zeros.erase(std::unique(zeros.begin(), zeros.end(),
                            [](const ZeroFound& a, const ZeroFound& b) { return a.x == b.x; }),
                zeros.end());
}

namespace {

// The zeros of f (or of f - g) over the range, with their verdict, which
// the certificate's own probe and cap give.
ZerosResult ZerosOver(AnalysisRange& range, Probe certificate) {
    ZeroSearch search(range.probe(), true);
    range.Run(search);
    ZerosResult result;
    result.zeros = std::move(search.zeros);
    SortZeros(result.zeros);
    result.evaluations = range.Evaluations();
    result.incomplete = range.Incomplete();
    if (range.Finite()) {
        if (result.incomplete) {
            result.undecided.push_back({range.Lo(), range.Hi()});
        } else {
            ZeroVerdict verdict = CertifyZeros(certificate, range.Lo(), range.Hi(), result.zeros);
            result.zeros.insert(result.zeros.end(), verdict.added.begin(), verdict.added.end());
            SortZeros(result.zeros);
            result.undecided = std::move(verdict.undecided);
            result.evaluations += certificate.Evaluations();
        }
    }
    result.complete = range.Finite() && result.undecided.empty();
    for (ZeroFound& z : result.zeros)
        z.proven = IsProven(z);
    return result;
}

} // namespace

} // namespace plotnik::analysis

namespace plotnik {

ZerosResult FindZeros(std::string_view function, double a, double b, const AnalysisLimits& limits) {
    analysis::AnalysisRange range(function, a, b, limits);
    return analysis::ZerosOver(range, analysis::Probe(function, limits.certificateEvaluations));
}

ZerosResult FindIntersections(std::string_view f, std::string_view g, double a, double b,
                              const AnalysisLimits& limits, SecondCurve second) {
    analysis::AnalysisRange range(f, g, a, b, limits, second);
    return analysis::ZerosOver(range, analysis::Probe(f, g, limits.certificateEvaluations, second));
}

} // namespace plotnik
