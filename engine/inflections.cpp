// FindInflections: the scan takes f'' at evenly spaced grid points; each
// change of its sign is bisected on the grid down to neighbouring points,
// and kept where f is continuous across them.
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "analysis_range.h"
#include "engine/analysis.h"
#include "engine/derivative.h"
#include "engine/faults.h"
#include "engine/sampling.h"
#include "engine/x_grid.h"

namespace plotnik {

namespace {

// f, f' and f'' at a grid point; f undefined where it is not finite or faults.
struct Bend {
    double x = 0;
    double fx = std::numeric_limits<double>::quiet_NaN();
    std::optional<double> slope, second;

    bool Defined() const { return std::isfinite(fx); }
    // The sign of f'': 0 where it is 0 or does not exist.
    int Sign() const { return second ? (*second > 0) - (*second < 0) : 0; }
};

// A jump or a pole between two grid neighbours moves f by more than this
// share of the function's size around them beyond what its slope explains.
constexpr double kJumpShare = 1e-9;

class InflectionSearch {
  public:
    InflectionSearch(std::string_view function, long cap) : f_(PrepareFunction(function)), cap_(cap) {}

    // Counted like every analysis' evaluation; throws CapReached past the cap.
    Bend At(double x) {
        if (used_ >= cap_) throw analysis::CapReached{};
        ++used_;
        Bend b;
        b.x = GridX(x);
        try {
            const PointDerivatives d = sampler_.PreparedAt(f_, b.x);
            b.fx = d.value;
            if (b.Defined()) {
                b.slope = d.first;
                b.second = d.second;
            }
        } catch (const Exception&) {
            // A fault: f is undefined here.
        }
        return b;
    }

    // An undefined point breaks the run; a point without a sign of f'' (0,
    // or no f'') is decided by the signed points around it.
    void Run(const analysis::GridRange& range) {
        std::optional<Bend> last;
        double previousX = -std::numeric_limits<double>::infinity();
        for (int k = 0; k < range.Samples(); ++k) {
            const double x = range.ScanX(k);
            if (x <= previousX) continue;
            previousX = x;
            const Bend b = At(x);
            if (!b.Defined()) {
                last.reset();
                continue;
            }
            if (b.Sign() == 0) continue;
            if (last && last->Sign() == -b.Sign()) Refine(*last, b);
            last = b;
        }
    }

    std::vector<InflectionFound> found;
    long Evaluations() const { return used_; }

  private:
    // Bisection on the grid between points of opposite signs of f''.
    void Refine(Bend lo, Bend hi) {
        const double scale = std::max(std::fabs(lo.fx), std::fabs(hi.fx));
        for (;;) {
            const double mid = GridX(lo.x + (hi.x - lo.x) / 2);
            if (!(mid > lo.x && mid < hi.x)) break;
            const Bend m = At(mid);
            if (!m.Defined()) return;
            if (m.Sign() == 0) {
                // f'' is 0 here, or f is not smooth here (x*abs(x) at 0).
                const Bend before = At(PreviousGridX(m.x)), after = At(NextGridX(m.x));
                if (Continuous(before, m, scale) && Continuous(m, after, scale)) found.push_back({m.x, m.fx});
                return;
            }
            (m.Sign() == lo.Sign() ? lo : hi) = m;
        }
        if (!Continuous(lo, hi, scale)) return;
        const Bend& at = std::fabs(*lo.second) <= std::fabs(*hi.second) ? lo : hi;
        found.push_back({at.x, at.fx});
    }

    // f between two grid neighbours: its change is what its slope gives,
    // within rounding and the share a jump or a pole would pass.
    static bool Continuous(const Bend& l, const Bend& r, double scale) {
        if (!l.Defined() || !r.Defined()) return false;
        const double h = r.x - l.x;
        const double slope = l.slope ? *l.slope : r.slope ? *r.slope : 0;
        const double size = std::max({scale, std::fabs(l.fx), std::fabs(r.fx)});
        return std::fabs(r.fx - l.fx - slope * h) <= kJumpShare * size + 1e-6 * std::fabs(slope * h);
    }

    DerivativeSampler sampler_;
    std::string f_;
    long cap_;
    long used_ = 0;
};

} // namespace

InflectionsResult FindInflections(std::string_view function, double a, double b,
                                  const AnalysisLimits& limits) {
    InflectionsResult result;
    InflectionSearch search(function, limits.MaxEvaluations());
    const analysis::GridRange range(a, b, limits);
    if (range.Finite()) {
        try {
            if (range.Lo() < range.Hi())
                search.Run(range);
            else
                search.At(range.Lo()); // one point: nothing changes sign
        } catch (const analysis::CapReached&) {
            result.incomplete = true;
        }
        result.points = std::move(search.found);
    }
    result.evaluations = search.Evaluations();
    return result;
}

} // namespace plotnik
