#include "extrema_certificate.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <queue>
#include <string>
#include <vector>

#include "engine/x_grid.h"
#include "grid_walks.h"

namespace plotnik::analysis {

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

// The tolerance against the scale of f: twelve decades below it, three
// digits short of the printed fifteen, room for the rounding of an ordinary
// text's bounds.
constexpr int kRelativeDigits = -12;
// How far above the evaluation's own rounding the tolerance stays, so that
// the bounds of the stretches next to the extremum meet it.
constexpr double kRoundingMargin = 4;
// A stretch of at most this many grid points is evaluated point by point.
// The double nearest 10^exponent, as the text "1E<exponent>" reads; the
// double range's ends beyond it.
double PowerOfTen(int exponent) {
    if (exponent > 308) return kInfinity;
    if (exponent < -323) return 0;
    return std::strtod(("1e" + std::to_string(exponent)).c_str(), nullptr);
}

// The least k with v <= 10^k (v > 0, finite), against the doubles that
// stand for the powers, so that 10 is in decade 1 whatever a product's
// rounding would say.
int Decade(double v) {
    if (!(v > 0)) return -323;
    if (!std::isfinite(v)) return 309;
    int k = std::clamp(static_cast<int>(std::ceil(std::log10(v))), -323, 309);
    while (k > -323 && v <= PowerOfTen(k - 1))
        --k;
    while (k < 309 && v > PowerOfTen(k))
        ++k;
    return k;
}

// a + b rounded down: never above the exact sum.
double SumBelow(double a, double b) {
    const double s = a + b;
    const double bb = s - a;
    const double error = (a - (s - bb)) + (b - bb);
    return error < 0 ? std::nextafter(s, -kInfinity) : s;
}

// Halvings in a row that may leave a stretch's excess over the limit
// without halving it before the proof gives up: bounds that close in on f
// halve it every level or two, a peak 1E-18 of the range wide is found
// within them, and what no bound closes in on (a pole, sin(x)/x at 0)
// would only spend the cap.
constexpr int kStuckLevels = 64;

struct Stretch {
    double s, t;
    double bound; // its parent's bound on the objective, the queue's order
    int depth;
    // The last of its ancestors whose excess over the limit was at most
    // half of the one before: that excess and its depth.
    double anchorExcess;
    int anchorDepth;
    bool operator<(const Stretch& o) const { return bound < o.bound; }
};

// Nothing will ever bound a stretch: the proof gives up.
struct Hopeless {};

// One direction's proof: the objective is dir * f (dir +1 for the
// greatest value, -1 for the least), and no grid point may have an
// objective above best + tolerance.
class ExtremumProof {
  public:
    ExtremumProof(Probe& probe, int dir, ExtremumFound& found, double& scaleOther)
        : probe_(probe), dir_(dir), found_(found), scaleOther_(scaleOther) {}

    bool Run(double lo, double hi) {
        best_ = dir_ * found_.fx;
        // The rounding at the answer: how loose any bound near it must be.
        // Where not even the answer's own value is bounded (a random draw),
        // no stretch around it will be.
        found_.tolerance = ExtremumTolerance(Scale(), 0);
        const Enclosure at = probe_.Over(found_.x, found_.x);
        if (!at.known || !at.hasNumber || !std::isfinite(at.hi - at.lo)) throw Hopeless{};
        rounding_ = at.hi - at.lo;
        const JetEnclosure jet = probe_.JetOver(found_.x, found_.x);
        if (jet.known && std::isfinite(jet.rounding)) rounding_ = std::max(rounding_, 2 * jet.rounding);
        found_.tolerance = ExtremumTolerance(Scale(), rounding_);
        if (!std::isfinite(found_.tolerance)) throw Hopeless{};
        std::priority_queue<Stretch> work;
        work.push({lo, hi, kInfinity, 0, kInfinity, 0});
        std::vector<double> xs;
        while (!work.empty()) {
            const Stretch w = work.top();
            work.pop();
            if (w.bound <= Limit()) continue;
            if (FewGridPoints(w.s, w.t, xs)) {
                // Every value of the stretch, none left to bound.
                for (const double x : xs)
                    Consider(probe_.At(x), w.s, w.t);
                continue;
            }
            const double bound = Bound(w.s, w.t);
            if (bound <= Limit()) continue;
            double anchorExcess = w.anchorExcess;
            int anchorDepth = w.anchorDepth;
            const double excess = bound - Limit();
            if (std::isfinite(excess) && (std::isinf(anchorExcess) || excess <= anchorExcess / 2)) {
                anchorExcess = excess;
                anchorDepth = w.depth;
            } else if (w.depth - anchorDepth >= kStuckLevels) {
                throw Hopeless{};
            }
            double m = GridX(w.s / 2 + w.t / 2);
            if (!(m > w.s && m < w.t)) m = NextGridX(w.s);
            Consider(probe_.At(m), w.s, w.t);
            work.push({w.s, PreviousGridX(m), bound, w.depth + 1, anchorExcess, anchorDepth});
            work.push({NextGridX(m), w.t, bound, w.depth + 1, anchorExcess, anchorDepth});
        }
        return true;
    }

  private:
    // The larger |f| of the least and the greatest value found so far: it
    // only grows, and the tolerance with it, so what was settled stays.
    double Scale() const { return std::max(std::fabs(found_.fx), scaleOther_); }

    double Limit() const { return SumBelow(best_, found_.tolerance); }

    double Objective(const Point& p) const { return p.Finite() ? dir_ * p.v : -kInfinity; }

    // A value beyond the best so far: the answer moves there, and on to the
    // top of its peak within the stretch.
    void Consider(const Point& p, double s, double t) {
        if (!(Objective(p) > best_)) return;
        Take(p);
        const Walk w = BrentMinimum(
            probe_, s, t, [this](const Point& q) { return -Objective(q); },
            [](const Point&) { return false; });
        if (Objective(w.at) > best_) Take(w.at);
    }

    void Take(const Point& p) {
        best_ = Objective(p);
        found_.x = p.x;
        found_.fx = p.shown;
        found_.tolerance = std::max(found_.tolerance, ExtremumTolerance(Scale(), rounding_));
    }

    // An upper bound on the objective over the grid points from s to t
    // (-infinity where none has a number).
    double Bound(double s, double t) {
        const Enclosure e = probe_.Over(s, t);
        if (!e.known && !e.followed) throw Hopeless{};
        if (e.known && !e.hasNumber) return -kInfinity;
        double bound = !e.known ? kInfinity : dir_ > 0 ? e.hi : -e.lo;
        if (std::isnan(bound)) bound = kInfinity;
        if (bound <= Limit()) return bound;
        return std::min(bound, JetBound(s, t));
    }

    // The mean value form around the stretch's middle m: f(x) = f(m) +
    // f'(m)(x - m) + f''(c)(x - m)^2 / 2, the engine's value within the
    // rounding of f. Near a smooth extremum f'(m) is small and the bound
    // closes in on f quadratically, where an enclosure of f itself does not.
    double JetBound(double s, double t) {
        const JetEnclosure whole = probe_.JetOver(s, t);
        if (!whole.known) return kInfinity;
        double m = GridX(s / 2 + t / 2);
        if (!(m >= s && m <= t)) m = s;
        const JetEnclosure mid = probe_.JetOver(m, m);
        if (!mid.known) return kInfinity;
        // The objective's own: dir * f and its derivatives.
        const double fm = dir_ > 0 ? mid.hi : -mid.lo;
        const double d1Lo = dir_ > 0 ? mid.d1Lo : -mid.d1Hi, d1Hi = dir_ > 0 ? mid.d1Hi : -mid.d1Lo;
        const double d2Hi = dir_ > 0 ? whole.d2Hi : -whole.d2Lo;
        const double left = std::nextafter(s - m, -kInfinity), right = std::nextafter(t - m, kInfinity);
        const double linear = std::max({d1Hi * right, d1Lo * left, d1Lo * right, d1Hi * left});
        const double h = std::max(-left, right);
        // (f'' h) h: a tiny h underflows no sooner than the product itself.
        const double quadratic = std::max(0.0, d2Hi) * h * h / 2;
        const double direct = (dir_ > 0 ? whole.hi : -whole.lo);
        const double sum = fm + linear + quadratic;
        // Each step above rounds once: a few units of their sizes cover
        // them, and a few of the least double what rounds below the normal
        // range.
        const double slack =
            (std::fabs(fm) + std::fabs(linear) + quadratic + std::fabs(direct) + whole.rounding) * 0x1p-49 +
            16 * std::numeric_limits<double>::denorm_min();
        const double bound = std::min(sum, direct) + whole.rounding + slack;
        return std::isnan(bound) ? kInfinity : bound;
    }

    Probe& probe_;
    int dir_;
    ExtremumFound& found_;
    double& scaleOther_;
    double best_ = 0;
    double rounding_ = 0;
};

} // namespace

double ExtremumTolerance(double scale, double rounding) {
    double tolerance = 0;
    if (scale != 0) tolerance = PowerOfTen(Decade(std::fabs(scale)) + kRelativeDigits);
    if (rounding > 0) tolerance = std::max(tolerance, PowerOfTen(Decade(kRoundingMargin * rounding)));
    return tolerance;
}

long CertifyExtrema(std::string_view function, long cap, double lo, double hi,
                    std::optional<ExtremumFound>& least, std::optional<ExtremumFound>& greatest) {
    // Each proof scales its tolerance by both answers' sizes.
    double leastScale = least ? std::fabs(least->fx) : 0;
    double greatestScale = greatest ? std::fabs(greatest->fx) : 0;
    long used = 0;
    auto prove = [&](std::optional<ExtremumFound>& found, int dir, long share, double& own, double& other) {
        if (!found) return;
        found->proven = false;
        Probe probe(function, share);
        try {
            ExtremumProof proof(probe, dir, *found, other);
            found->proven = proof.Run(lo, hi);
        } catch (const CapReached&) {
        } catch (const Hopeless&) {
        }
        own = std::fabs(found->fx);
        used += probe.Evaluations();
    };
    // The greatest value's proof may not starve the least one's: it takes
    // half the cap, the least value's proof the rest.
    prove(greatest, +1, least ? cap / 2 : cap, greatestScale, leastScale);
    prove(least, -1, cap - used, leastScale, greatestScale);
    // The greatest value's proof ran before the least one could grow.
    if (greatest && least && greatest->proven)
        greatest->tolerance = std::max(greatest->tolerance, ExtremumTolerance(leastScale, 0));
    return used;
}

} // namespace plotnik::analysis
