// FindExtrema: every local minimum and maximum the scan shows, refined by
// Brent's method, and the least and greatest value over the closed range,
// then proven (extrema_certificate.h).
#include <algorithm>
#include <cmath>
#include <limits>

#include "analysis_range.h"
#include "engine/analysis.h"
#include "extrema_certificate.h"
#include "grid_walks.h"
#include "zero_search.h"

namespace plotnik::analysis {

namespace {

// A smooth extremum is flat: within 2^-20 of the bracket from Brent's x the
// objective moves by about 2^-40 of its rise to the scan's points, a cusp
// by 2^-20. A sixteenth of that rise is a jump or a pole.
constexpr double kFlatness = 1.0 / 16;
// Where the objective moves by more than 2^-30 of the rise within that
// distance, the extremum is a cusp.
constexpr double kCusp = 0x1p-30;
// Brent's x beyond twice the largest |f| of its bracket's points: its
// bracket may hold a pole, which ClassifyPeak decides.
constexpr double kPeakRise = 2;
// A finite edge next to a fault with |f| this many times the nearest
// point of the scan: f left the double range there (1/x next to 0).
constexpr double kEdgeBlowUp = 0x1p32;

class ExtremaSearch {
  public:
    explicit ExtremaSearch(Probe& probe) : probe_(probe) {}

    void Run(const std::vector<Point>& scan) {
        const std::size_t n = scan.size();
        for (std::size_t s = 0; s < n;) {
            if (!scan[s].Finite()) {
                Unbounded(scan[s]);
                ++s;
                continue;
            }
            std::size_t e = s;
            while (e + 1 < n && scan[e + 1].Finite())
                ++e;
            if (s == 0) Candidate(scan[0]);
            if (s > 0) Edge(scan[s - 1], scan[s]);
            for (std::size_t k = s; k <= e; ++k) {
                if (k > s && scan[k - 1].v == scan[k].v) continue; // a run of equal values is one point
                std::size_t j = k;
                while (j + 1 <= e && scan[j + 1].v == scan[k].v)
                    ++j;
                if (k > s && j < e) {
                    const Point &l = scan[k - 1], &p = scan[k], &r = scan[j + 1];
                    if (l.v < p.v && r.v < p.v) Extremum(l, p, r, ExtremumKind::Maximum);
                    if (l.v > p.v && r.v > p.v) Extremum(l, p, r, ExtremumKind::Minimum);
                }
                // A sign change with |f| rising toward it from both sides
                // may be a pole.
                if (k == j && k > s && k + 2 <= e && scan[k].Sign() * scan[k + 1].Sign() < 0 &&
                    scan[k].Magnitude() > scan[k - 1].Magnitude() &&
                    scan[k + 1].Magnitude() > scan[k + 2].Magnitude())
                    SuspectPole(scan[k], scan[k + 1]);
            }
            if (e + 1 < n) Edge(scan[e + 1], scan[e]);
            if (e + 1 == n) Candidate(scan[e]);
            s = e + 1;
        }
    }

    std::vector<ExtremumFound> local;
    std::optional<ExtremumFound> least, greatest;
    bool unboundedBelow = false, unboundedAbove = false;

  private:
    void Candidate(const Point& p) {
        if (!p.Finite()) return;
        if (!least || p.v < least->fx || (p.v == least->fx && p.x < least->x))
            least = ExtremumFound{p.x, p.v, ExtremumKind::Minimum};
        if (!greatest || p.v > greatest->fx || (p.v == greatest->fx && p.x < greatest->x))
            greatest = ExtremumFound{p.x, p.v, ExtremumKind::Maximum};
    }

    // A point of the scan or an edge beyond which f is infinite.
    void Unbounded(const Point& p) {
        if (p.kind == ValueKind::PlusInfinity) unboundedAbove = true;
        if (p.kind == ValueKind::MinusInfinity) unboundedBelow = true;
    }

    void UnboundedToward(double v) { (v > 0 ? unboundedAbove : unboundedBelow) = true; }

    // The edge between a point where f is not finite and the finite point
    // next to it in the scan: the last finite grid point is a candidate,
    // unless f runs off to infinity there.
    void Edge(const Point& outside, const Point& inside) {
        const auto [in, out] = Boundary(probe_, inside, outside, [](const Point& q) { return q.Finite(); });
        Unbounded(out);
        if (out.kind == ValueKind::PlusInfinity || out.kind == ValueKind::MinusInfinity) return;
        if ((out.kind == ValueKind::Fault && in.Magnitude() > kEdgeBlowUp * inside.Magnitude()) ||
            GrowsWithoutBound(probe_, in, in.x < out.x ? -1 : +1)) {
            UnboundedToward(in.v);
            return;
        }
        Candidate(in);
    }

    void Extremum(const Point& l, const Point& p, const Point& r, ExtremumKind kind) {
        const double sign = kind == ExtremumKind::Minimum ? 1 : -1;
        const Objective objective = [sign](const Point& q) {
            return q.Finite() ? sign * q.v : std::numeric_limits<double>::infinity();
        };
        const Walk w = BrentMinimum(probe_, l.x, r.x, objective, [](const Point&) { return false; });
        Point m = w.at;
        // 0, where the grid is finest, Brent's method only comes near.
        if (l.x < 0 && r.x > 0) {
            const Point z = probe_.At(0);
            if (z.Finite() && objective(z) <= objective(m)) m = z;
        }
        if (m.Finite() && m.x > l.x && m.x < r.x) m = Polish(m, l.x, r.x, objective);
        if (m.Finite() && m.x > l.x && m.x < r.x) {
            // Genuine when f is flat around it on both sides.
            const double rise = std::min(objective(l), objective(r)) - objective(m);
            const double delta = SearchStep(l.x, r.x) * 4;
            bool flat = rise > 0;
            double moved = 0;
            for (const int dir : {-1, 1}) {
                if (!flat) break;
                const Point q = probe_.At(m.x + dir * delta);
                moved = std::max(moved, std::fabs(objective(q) - objective(m)));
                flat = q.Finite() && moved <= kFlatness * rise;
            }
            if (flat) {
                // A cusp (abs(x)) is not flat enough for Brent's method to
                // place it: a descent takes it to its grid point.
                if (moved > kCusp * rise && m.x != 0)
                    m = Descend(probe_, m, l.x, r.x, delta, objective, [](const Point&) { return false; }).at;
                local.push_back({m.x, m.shown, kind});
                Candidate(m);
                return;
            }
        }
        // Not a smooth extremum: the top of a jump, or a pole.
        const double around = std::max({l.Magnitude(), p.Magnitude(), r.Magnitude()});
        if (m.Finite() && m.Magnitude() <= kPeakRise * around) {
            Candidate(m);
            return;
        }
        const Point& peak = m.Finite() ? m : p;
        switch (ClassifyPeak(probe_, peak, l.x, r.x).kind) {
        case PeakKind::Pole:
            UnboundedToward(peak.v);
            break;
        case PeakKind::Bounded:
            Candidate(peak);
            break;
        case PeakKind::Undefined:
            break;
        }
    }

    // Brent's method stops where f's change is lost in its last digit
    // (x^3-3*x within 2e-7 of 1 is -2 to 13 digits): a parabola through
    // points 2^-12 of the bracket apart, where the change is still large,
    // puts its vertex within about 1e-10 of the extremum.
    Point Polish(const Point& m, double lo, double hi, const Objective& objective) {
        const double h = SearchStep(lo, hi) * 0x1p10;
        const Point before = probe_.At(m.x - h), after = probe_.At(m.x + h);
        if (!before.Finite() || !after.Finite()) return m;
        const double fb = objective(before), fm = objective(m), fa = objective(after);
        const double curvature = fb - 2 * fm + fa;
        if (!(curvature > 0)) return m;
        const double shift = h * (fb - fa) / (2 * curvature);
        if (!(std::fabs(shift) < h)) return m;
        const Point vertex = probe_.At(m.x + shift);
        return vertex.Finite() && objective(vertex) <= fm ? vertex : m;
    }

    void SuspectPole(const Point& l, const Point& r) {
        const SignChangeEnd end = FollowSignChange(probe_, l, r, std::max(l.Magnitude(), r.Magnitude()));
        switch (end.kind) {
        case SignChangeEnd::Kind::Pole:
            // Through a pole f changes sign: it runs off both ways.
            unboundedAbove = unboundedBelow = true;
            break;
        case SignChangeEnd::Kind::Crossing:
        case SignChangeEnd::Kind::ExactZero:
        case SignChangeEnd::Kind::Jump:
        case SignChangeEnd::Kind::Undefined:
            break;
        }
    }

    Probe& probe_;
};

} // namespace

} // namespace plotnik::analysis

namespace plotnik {

ExtremaResult FindExtrema(std::string_view function, double a, double b, const AnalysisLimits& limits) {
    using namespace analysis;
    AnalysisRange range(function, a, b, limits);
    ExtremaSearch search(range.probe());
    range.Run(search);
    ExtremaResult result;
    result.local = std::move(search.local);
    std::sort(result.local.begin(), result.local.end(),
              [](const ExtremumFound& p, const ExtremumFound& q) { return p.x < q.x; });
    if (!search.unboundedBelow) result.globalMinimum = search.least;
    if (!search.unboundedAbove) result.globalMaximum = search.greatest;
    result.evaluations = range.Evaluations();
    result.incomplete = range.Incomplete();
    // A search stopped by its cap may have missed a pole: nothing to prove.
    if (range.Finite() && !result.incomplete) {
        result.evaluations += CertifyExtrema(function, limits.certificateEvaluations, range.Lo(), range.Hi(),
                                             result.globalMinimum, result.globalMaximum);
    }
    return result;
}

} // namespace plotnik
