// FindArea: the integral of f over [a, b] and the area between its curve
// and the x axis. The range is cut at every sign change and jump the zero
// search finds; each piece is integrated by adaptive Gauss-Kronrod, or by
// tanh-sinh where an end of the range is a point where f is not finite.
#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <optional>

#include <boost/math/quadrature/gauss_kronrod.hpp>
#include <boost/math/quadrature/tanh_sinh.hpp>

#include "analysis_range.h"
#include "engine/analysis.h"
#include "engine/x_grid.h"
#include "grid_walks.h"
#include "integral_bound.h"
#include "zero_search.h"

namespace plotnik::analysis {

namespace {

// Gauss-Kronrod with 21 points halves a piece until its estimate agrees
// with Gauss's to 1e-10, at most 12 times; tanh-sinh refines at most 10
// times to the same tolerance.
constexpr unsigned kKronrodDepth = 12;
constexpr std::size_t kTanhSinhLevels = 10;
constexpr double kTolerance = 1e-10;
// A peak of |f| twice the size of both its neighbours in the scan is
// sharper than the scan can show: it is looked at for a pole.
constexpr double kSharpPeak = 2;
// A difference between neighbours in the scan eight times those beside it
// is a step (or too steep to tell from one).
constexpr double kStepOutlier = 8;
// The x put in are rounded to 15 digits, which moves each value by up to
// about x * f'(x) * 5e-15; the error estimate counts 1.4e-14 of the area.
constexpr double kRoundingOfX = 0x1p-46;
// Toward a singular end e, d * |f(e + d)| must shrink as d does, like d^s
// with s at least this (1/x^0.95 is integrable, 1/x is not).
constexpr double kIntegrableSlope = 0.05;
// The bounds aim at an error of 1e-8 of the area: a hundred times the
// estimate's aim, for the bounds narrow with the fourth power of the
// stretches' width (rather than faster), and ordinary areas stay well
// inside a tenth of a second.
constexpr double kProofTolerance = 1e-8;
constexpr double kInfinity = std::numeric_limits<double>::infinity();

struct NoIntegral {
    AreaObstacle obstacle;
    double x;
};

// A quadrature node where f is infinite (or faults) inside a piece.
struct PoleInside {
    double x;
};
// Poles met that way before the integral is given up.
constexpr int kMaxPolesMet = 16;

AreaObstacle ObstacleOf(const Point& p) {
    return p.kind == ValueKind::NotANumber ? AreaObstacle::Undefined : AreaObstacle::Pole;
}

struct Estimate {
    double value = 0, error = 0, l1 = 0;
};

// Adaptive Gauss-Kronrod: the 21-point rule (Boost) on [from, to], and
// each half again while the difference from the 10-point Gauss rule, the
// error estimate, is above kTolerance of the value (or of `floor`, the
// first estimate's |f| integral, for a piece whose value is near 0). Boost
// 1.74's own adaptive driver compares that difference unscaled, as if on
// [-1, 1].
template <class F> Estimate Kronrod(F& f, double from, double to, unsigned depth, double floor) {
    Estimate e;
    e.value = boost::math::quadrature::gauss_kronrod<double, 21>::integrate(f, from, to, 0, kTolerance,
                                                                            &e.error, &e.l1);
    e.error *= (to - from) / 2;
    if (floor == 0) floor = e.l1;
    if (depth == 0 || e.error <= kTolerance * std::max(std::fabs(e.value), floor)) return e;
    const double middle = from / 2 + to / 2;
    const Estimate left = Kronrod(f, from, middle, depth - 1, floor / 2);
    const Estimate right = Kronrod(f, middle, to, depth - 1, floor / 2);
    return {left.value + right.value, left.error + right.error, left.l1 + right.l1};
}

// Halving a piece ends a thousand grid units short of the grid: below it
// the values are steps of the 15-digit x, which no halving smooths.
unsigned KronrodDepth(double from, double to) {
    const double units = (to - from) / std::max(GridUnit(from), GridUnit(to));
    if (!(units > 0)) return 0;
    return static_cast<unsigned>(std::clamp(std::floor(std::log2(units / 1024)), 0.0, double(kKronrodDepth)));
}

class AreaSearch {
  public:
    explicit AreaSearch(Probe& probe) : probe_(probe) {}

    // Throws CapReached; where there is no integral, sets obstacle and
    // obstacleX.
    void Run(const std::vector<Point>& scan) {
        try {
            Integrate(scan);
        } catch (const NoIntegral& n) {
            obstacle = n.obstacle;
            obstacleX = n.x;
        }
    }

    double integral = 0, error = 0, area = 0;
    AreaObstacle obstacle = AreaObstacle::None;
    double obstacleX = 0;
    // The pieces' ends in increasing x, the range's ends included.
    std::vector<double> cuts;
    // Some piece ends where f is not finite: nothing bounds what is left
    // out next to it.
    bool singular = false;
    // f is undefined at a point whose neighbours agree (sin(x)/x at 0): the
    // engine's f is undefined on the grid cell around it, which no bound
    // covers.
    bool removable = false;

  private:
    // Throws NoIntegral or CapReached.
    void Integrate(const std::vector<Point>& scan) {
        std::vector<Point> kept = WithoutRemovablePoints(scan);
        ZeroSearch zeros(probe_, false);
        zeros.Run(kept);
        cuts = {kept.front().x, kept.back().x};
        for (const Break& b : zeros.breaks) {
            if (b.kind == BreakKind::Undefined) throw NoIntegral{AreaObstacle::Undefined, b.x};
            if (b.kind == BreakKind::Pole) poles_.push_back(b.x);
            cuts.push_back(b.x);
        }
        for (const ZeroFound& z : zeros.zeros)
            cuts.push_back(z.x);
        LookAtSharpPeaks(kept);
        LocateSteps(kept, cuts);
        // The widest ranges: halves whose width is a double.
        if (!std::isfinite(kept.back().x - kept.front().x)) cuts.push_back(0);

        cuts.insert(cuts.end(), poles_.begin(), poles_.end());
        std::sort(cuts.begin(), cuts.end());
        cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());

        // A pole inside splits the range into two pieces, each with a
        // singular end: the integral exists when both do.
        if (!kept.front().Finite()) poles_.push_back(kept.front().x);
        if (!kept.back().Finite()) poles_.push_back(kept.back().x);
        // A quadrature node may land on a pole no scan saw: the pieces are
        // cut there too, and integrated again.
        for (int tries = 0;; ++tries) {
            try {
                singular = !poles_.empty();
                integral = error = area = 0;
                for (std::size_t i = 0; i + 1 < cuts.size(); ++i)
                    Piece(cuts[i], cuts[i + 1], IsPole(cuts[i]), IsPole(cuts[i + 1]));
                return;
            } catch (const PoleInside& pole) {
                if (tries == kMaxPolesMet) throw NoIntegral{AreaObstacle::Pole, pole.x};
                poles_.push_back(pole.x);
                const auto at = std::lower_bound(cuts.begin(), cuts.end(), pole.x);
                if (at == cuts.end() || *at != pole.x) cuts.insert(at, pole.x);
            }
        }
    }

    bool IsPole(double x) const { return std::find(poles_.begin(), poles_.end(), x) != poles_.end(); }

    // Whether [l, r] holds a pole already found.
    bool HoldsPole(double l, double r) const {
        return std::any_of(poles_.begin(), poles_.end(), [&](double x) { return x >= l && x <= r; });
    }

    // A point where f is not finite but both its grid neighbours agree (as
    // sin(x)/x at 0): the limit there, which an integral does not see.
    std::optional<double> Removable(const Point& p) {
        const Point l = probe_.At(PreviousGridX(p.x)), r = probe_.At(NextGridX(p.x));
        if (!l.Finite() || !r.Finite()) return std::nullopt;
        if (std::fabs(l.v - r.v) > 0x1p-30 * std::max(l.Magnitude(), r.Magnitude())) return std::nullopt;
        if (GrowsWithoutBound(probe_, l, -1) || GrowsWithoutBound(probe_, r, +1)) return std::nullopt;
        return (l.v + r.v) / 2;
    }

    // Inside the range, f not finite at a point of the scan means no
    // integral, unless the point is removable or a pole whose both sides
    // are integrable (the pieces' ends decide).
    std::vector<Point> WithoutRemovablePoints(const std::vector<Point>& scan) {
        std::vector<Point> kept;
        for (std::size_t k = 0; k < scan.size(); ++k) {
            const Point& p = scan[k];
            if (!p.Finite() && k > 0 && k + 1 < scan.size()) {
                if (Removable(p)) {
                    removable = true;
                    continue;
                }
                if (ObstacleOf(p) != AreaObstacle::Pole) throw NoIntegral{ObstacleOf(p), p.x};
                poles_.push_back(p.x);
                continue;
            }
            kept.push_back(p);
        }
        return kept;
    }

    // A pole where f keeps its sign (1/x^2) shows in the scan only as a
    // sharp peak.
    void LookAtSharpPeaks(const std::vector<Point>& scan) {
        for (std::size_t k = 1; k + 1 < scan.size(); ++k) {
            const Point& p = scan[k];
            if (!p.Finite() || scan[k - 1].v == p.v) continue;
            std::size_t j = k;
            while (j + 2 < scan.size() && scan[j + 1].v == p.v)
                ++j;
            const Point &l = scan[k - 1], &r = scan[j + 1];
            if (!l.Finite() || !r.Finite() || l.Sign() != p.Sign() || r.Sign() != p.Sign()) continue;
            if (!(p.Magnitude() >= kSharpPeak * std::max(l.Magnitude(), r.Magnitude()))) continue;
            if (HoldsPole(l.x, r.x)) continue;
            const Walk top = BrentMinimum(
                probe_, l.x, r.x, [](const Point& q) { return -q.Magnitude(); },
                [](const Point& q) { return !q.Finite(); });
            if (top.stopped) {
                if (ObstacleOf(top.at) != AreaObstacle::Pole) throw NoIntegral{ObstacleOf(top.at), top.at.x};
                poles_.push_back(top.at.x);
                continue;
            }
            const PeakKind peak = ClassifyPeak(probe_, top.at, l.x, r.x);
            switch (peak.kind) {
            case PeakKind::Pole:
                poles_.push_back(peak.x);
                break;
            case PeakKind::Undefined:
                throw NoIntegral{AreaObstacle::Undefined, peak.x};
            case PeakKind::Bounded:
                break;
            }
        }
    }

    // A step of f without a sign change (the floor function's) shows in
    // the scan as one difference far larger than those beside it; it is
    // followed to the grid by bisection (the half with the larger
    // difference kept) and the range cut there, so that no piece holds it.
    void LocateSteps(const std::vector<Point>& scan, std::vector<double>& cuts) {
        auto difference = [](const Point& p, const Point& q) { return std::fabs(q.v - p.v); };
        for (std::size_t k = 0; k + 1 < scan.size(); ++k) {
            Point l = scan[k], r = scan[k + 1];
            if (!l.Finite() || !r.Finite() || l.Sign() * r.Sign() < 0 || HoldsPole(l.x, r.x)) continue;
            const double step = difference(l, r);
            const double before = k > 0 && scan[k - 1].Finite() ? difference(scan[k - 1], l) : 0;
            const double after = k + 2 < scan.size() && scan[k + 2].Finite() ? difference(r, scan[k + 2]) : 0;
            if (!(step > kStepOutlier * std::max(before, after))) continue;
            for (double m; !std::isnan(m = GridBetween(l.x, r.x));) {
                const Point p = probe_.At(m);
                if (!p.Finite()) throw NoIntegral{ObstacleOf(p), p.x};
                (difference(l, p) >= difference(p, r) ? r : l) = p;
            }
            cuts.push_back(r.x);
        }
    }

    // Toward an end e where f is not finite, d * |f(e + d)| from a
    // sixteenth of the piece down to the grid's resolution: it must shrink
    // like a power of d for the integral to exist. Returns an estimate of
    // the part of the integral closer to e than the grid can go.
    double Tail(double e, double c) {
        const int dir = c > e ? 1 : -1;
        const double width = std::fabs(c - e);
        double firstD = 0, firstG = 0, lastD = 0, lastG = 0;
        for (double d = width / 16; d > width * 0x1p-1000; d *= 0x1p-10) {
            const double x = e + dir * d;
            if (GridX(x) == GridX(e)) break;
            const Point p = probe_.At(x);
            if (!p.Finite()) continue;
            const double g = d * p.Magnitude();
            if (firstD == 0) {
                firstD = d;
                firstG = g;
            }
            lastD = d;
            lastG = g;
        }
        if (firstD == 0 || lastD == firstD || lastG == 0) return 0;
        if (firstG == 0) throw NoIntegral{AreaObstacle::Pole, e};
        const double slope = std::log(lastG / firstG) / std::log(lastD / firstD);
        if (!(slope >= kIntegrableSlope)) throw NoIntegral{AreaObstacle::Pole, e};
        return lastG / slope;
    }

    void Piece(double from, double to, bool singularFrom, bool singularTo) {
        double tail = 0;
        if (singularFrom) tail += Tail(from, to);
        if (singularTo) tail += Tail(to, from);
        const double width = to - from;
        auto integrand = [&](double x) {
            const Point p = probe_.At(x);
            if (p.Finite()) return p.v;
            // Closer to a singular end than the grid resolves: left out,
            // and counted in the tail.
            if ((singularFrom && p.x - from <= width * 0x1p-30) ||
                (singularTo && to - p.x <= width * 0x1p-30))
                return 0.0;
            if (const std::optional<double> limit = Removable(p)) {
                removable = true;
                return *limit;
            }
            if (ObstacleOf(p) == AreaObstacle::Pole) throw PoleInside{p.x};
            throw NoIntegral{ObstacleOf(p), p.x};
        };
        Estimate piece;
        try {
            if (singularFrom || singularTo) {
                // (Not const: Boost 1.74 defines this overload without it.)
                boost::math::quadrature::tanh_sinh<double> tanhSinh(kTanhSinhLevels);
                piece.value = tanhSinh.integrate(integrand, from, to, kTolerance, &piece.error, &piece.l1);
                // Boost 1.74 gives the error of the rule on [-1, 1].
                piece.error *= width / 2;
            } else {
                piece = Kronrod(integrand, from, to, KronrodDepth(from, to), 0);
            }
        } catch (const std::exception&) {
            // Boost's own refusal: its sums left the double range.
            throw NoIntegral{AreaObstacle::Pole, singularTo ? to : from};
        }
        integral += piece.value;
        error += piece.error + tail + kRoundingOfX * std::fabs(piece.l1);
        area += std::fabs(piece.value);
    }

    Probe& probe_;
    std::vector<double> poles_;
};

struct Answer {
    double integral, error, area;
};

// The printed value and its error from an enclosure: the estimate where it
// lies inside, its error the larger distance to an end; else the middle.
// Both numbers are within the one error of their enclosures.
double Printed(Bounds enclosure, double estimate, double& error) {
    const double value =
        estimate >= enclosure.lo && estimate <= enclosure.hi ? estimate : enclosure.lo / 2 + enclosure.hi / 2;
    // Rounded up: the distances are what the error must cover.
    const double below = std::nextafter(value - enclosure.lo, kInfinity);
    const double above = std::nextafter(enclosure.hi - value, kInfinity);
    error = std::max({error, below, above});
    return value;
}

Answer Within(const IntegralBound& bound, const Answer& estimate) {
    Answer answer{0, 0, 0};
    answer.integral = Printed(bound.integral, estimate.integral, answer.error);
    answer.area = Printed(bound.area, estimate.area, answer.error);
    // The numbers are shown to 15 digits, which moves each by up to 5e-15
    // of itself and the error by as much of its own: the error covers that.
    const double shown = 5e-15 * std::max(std::fabs(answer.integral), answer.area);
    answer.error = std::nextafter((answer.error + shown) * (1 + 1e-14), kInfinity);
    return answer;
}

} // namespace

} // namespace plotnik::analysis

namespace plotnik {

AreaResult FindArea(std::string_view function, double a, double b, const AnalysisLimits& limits) {
    using namespace analysis;
    AnalysisRange range(function, a, b, limits);
    AreaResult result;
    if (!range.Finite()) {
        result.obstacle = AreaObstacle::Undefined;
        result.obstacleX = std::isfinite(a) ? b : a;
        return result;
    }
    if (range.Lo() == range.Hi()) {
        result.proven = true;
        return result;
    }
    AreaSearch search(range.probe());
    range.Run(search);
    result.incomplete = range.Incomplete();
    result.obstacle = search.obstacle;
    result.obstacleX = search.obstacleX;
    result.evaluations = range.Evaluations();
    if (result.incomplete || result.obstacle != AreaObstacle::None) return result;
    Answer answer{search.integral, search.error, search.area};
    if (!search.singular && !search.removable) {
        Probe certificate(function, limits.certificateEvaluations);
        // A little inside the aim: the 15 digits shown are added to the error.
        const IntegralBound bound = BoundIntegral(certificate, search.cuts, kProofTolerance * (1 - 1e-6));
        result.evaluations += certificate.Evaluations();
        if (bound.bounded) {
            answer = Within(bound, answer);
            result.proven = bound.reached;
        }
    }
    result.integral = a <= b ? answer.integral : -answer.integral;
    result.error = answer.error;
    result.area = answer.area;
    return result;
}

} // namespace plotnik
