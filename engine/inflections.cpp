// FindInflections: the scan takes f'' at evenly spaced grid points; each
// change of its sign is bisected on the grid down to neighbouring points,
// and kept where f is continuous across them. Then the verdict: the rest of
// the range is split until a bound on f'' (the jets' enclosure) settles
// each part, or the certificate's cap leaves it undecided.
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "analysis_range.h"
#include "engine/analysis.h"
#include "engine/derivative.h"
#include "engine/enclosure.h"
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
    long Cap() const { return cap_; }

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
                if (Continuous(before, m, scale) && Continuous(m, after, scale))
                    found.push_back({m.x, m.fx, m.second == 0.0 || before.Sign() * after.Sign() < 0});
                return;
            }
            (m.Sign() == lo.Sign() ? lo : hi) = m;
        }
        if (!Continuous(lo, hi, scale)) return;
        const Bend& at = std::fabs(*lo.second) <= std::fabs(*hi.second) ? lo : hi;
        found.push_back({at.x, at.fx, true});
    }

  public:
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

// The sign a bound on the exact f'' keeps over a stretch: 1 or -1 where it
// never crosses 0 (a zero of f'' that keeps its sign, as x^4's at 0, is no
// change of sign), 2 where f'' is 0 throughout; 0 when it does not decide.
// A bound within a few of the least subnormals of 0 is 0: the outward
// rounding of an exact 0 (12x^2 at 0) reaches there.
int SignOfSecond(const JetEnclosure& j) {
    constexpr double kNought = 4 * std::numeric_limits<double>::denorm_min();
    const bool noneBelow = j.d2Lo >= -kNought, noneAbove = j.d2Hi <= kNought;
    if (noneBelow && noneAbove) return 2;
    if (noneBelow) return 1;
    if (noneAbove) return -1;
    return 0;
}

// Parts of the range that hold no listed inflection, split until each is
// settled: f undefined throughout, or a bound on f'' keeping the sign its
// signed neighbours have. A part of at most kFewGridPoints grid points is
// looked at point by point: a change of sign there that no listed point
// accounts for leaves it undecided.
class InflectionCertificate {
  public:
    InflectionCertificate(std::string_view function, long cap)
        : f_(PrepareFunction(function)), points_(function, cap) {}

    std::vector<UndecidedStretch> Run(double lo, double hi, const std::vector<InflectionFound>& listed) {
        std::vector<UndecidedStretch> undecided;
        std::vector<Part> work;
        std::vector<double> xs;
        bool laidOut = false;
        std::optional<Part> current; // the part being settled when the cap ends it
        try {
            // A listed point's own part: it and its grid neighbours, whose
            // signs bound the parts beside it.
            double from = lo;
            int fromSign = 0;
            bool nearFrom = false;
            for (const InflectionFound& p : listed) {
                const double before = PreviousGridX(p.x), after = NextGridX(p.x);
                const double to = PreviousGridX(before);
                if (from <= to)
                    work.push_back({from, to, fromSign, before >= lo ? Signed(before) : 0, nearFrom, true});
                from = std::max(from, NextGridX(after));
                fromSign = after <= hi ? Signed(after) : 0;
                nearFrom = true;
            }
            if (from <= hi) work.push_back({from, hi, fromSign, 0, nearFrom, false});
            laidOut = true;
            // The widest part first: a budget or the cap spent where f'' has
            // no bound leaves narrow parts undecided, not the rest.
            const auto narrower = [](const Part& a, const Part& b) { return a.t - a.s < b.t - b.s; };
            std::make_heap(work.begin(), work.end(), narrower);
            while (!work.empty()) {
                std::pop_heap(work.begin(), work.end(), narrower);
                const Part g = work.back();
                work.pop_back();
                current = g;
                if (FewGridPoints(g.s, g.t, xs)) {
                    if (ChangesSign(g, xs)) undecided.push_back({g.s, g.t});
                    continue;
                }
                // Jets known mean f defined throughout; else f may be
                // undefined throughout, which settles the part too.
                Count();
                const JetEnclosure j = enclosures_.JetOver(f_, g.s, g.t);
                if (j.known && Settled(SignOfSecond(j), g)) continue;
                if (!j.known) {
                    Count();
                    if (!enclosures_.Over(f_, g.s, g.t).hasNumber) continue;
                }
                // Splitting finds a corner or a step (one unknown half each
                // time) or a listed point (the part beside it). Where f''
                // has no bound at a point of the part itself (it passes the
                // double range: ln(x) near 0) no split helps: undecided at
                // once. Where the bound cancels badly (sin(x)/x near 0) both
                // halves stay open: past a budget such parts are undecided.
                if (!j.known) {
                    // (A part of a few hundred grid points goes to the grid.)
                    const double units = (g.t - g.s) / std::max(GridUnit(g.s), GridUnit(g.t));
                    if (!(units <= 1024) && !PointJetKnown(g, 0.3819660112501051) &&
                        !PointJetKnown(g, 0.6180339887498949)) {
                        undecided.push_back({g.s, g.t});
                        continue;
                    }
                } else if (!g.nearLeft && !g.nearRight && ++openParts > kOpenParts) {
                    undecided.push_back({g.s, g.t});
                    continue;
                }
                const double m = CutOf(g);
                const int atMiddle = Signed(m);
                work.push_back({NextGridX(m), g.t, atMiddle, g.right, false, g.nearRight});
                std::push_heap(work.begin(), work.end(), narrower);
                work.push_back({g.s, m, g.left, atMiddle, g.nearLeft, false});
                std::push_heap(work.begin(), work.end(), narrower);
                current.reset();
            }
        } catch (const analysis::CapReached&) {
            // Stopped before the parts were laid out: nothing is decided.
            if (!laidOut)
                work.assign(1, {lo, hi});
            else if (current)
                work.push_back(*current);
            for (const Part& g : work)
                undecided.push_back({g.s, g.t});
        }
        return Merged(std::move(undecided), lo, hi);
    }

    long Evaluations() const { return used_ + points_.Evaluations(); }

  private:
    // About fifty halvings to the grid for each of forty corners or steps.
    static constexpr int kOpenParts = 2000;
    int openParts = 0;

    // A stretch with the signs of f'' just outside it, where known.
    struct Part {
        double s, t;
        int left = 0, right = 0;
        bool nearLeft = false, nearRight = false; // a listed point just beside
    };

    void Count() {
        if (Evaluations() >= cap_()) throw analysis::CapReached{};
        ++used_;
    }
    long cap_() const { return points_.Cap(); }

    // Where a part is cut: finer toward a listed point, where f'' comes near
    // 0; at 0 when the part holds it (kinks and listed points gather there);
    // at the middle of the exponents when its ends are many binades apart,
    // so that the way down to a kink or a point at 0, past the subnormal
    // grid, takes tens of cuts, not a thousand halvings.
    static double CutOf(const Part& g) {
        const double a = std::fabs(g.s), b = std::fabs(g.t);
        const double small = std::min(a, b), big = std::max(a, b);
        double m;
        if (g.s < 0 && g.t > 0) {
            m = 0;
        } else if (big > 0x1p10 * small) {
            const double least = std::max(small, std::numeric_limits<double>::denorm_min());
            m = GridX(std::copysign(std::sqrt(least) * std::sqrt(big), g.s + g.t));
        } else {
            const double span = g.t - g.s;
            m = GridX(g.s / 2 + g.t / 2);
            if (g.nearLeft != g.nearRight) m = GridX(g.nearLeft ? g.s + span / 32 : g.t - span / 32);
        }
        if (!(m > g.s && m < g.t)) m = GridX(g.s / 2 + g.t / 2);
        if (!(m > g.s && m < g.t)) m = NextGridX(g.s);
        return m;
    }

    // Whether f'' is bounded at the point `share` into the part (a golden
    // section: off the middle and the thirds, where a kink of a symmetric
    // range tends to lie), or f is undefined there; two such points rarely
    // both sit at a kink.
    bool PointJetKnown(const Part& g, double share) {
        double x = GridX(g.s + (g.t - g.s) * share);
        if (!(x >= g.s && x <= g.t)) x = g.s;
        Count();
        return enclosures_.JetOver(f_, x, x).known || !points_.At(x).Defined();
    }

    int Signed(double x) {
        const Bend b = points_.At(x);
        return b.Defined() ? b.Sign() : 0;
    }

    static bool Settled(int sign, const Part& g) {
        if (sign == 2) return true;
        if (sign == 0) return false;
        return (g.left == 0 || g.left == sign) && (g.right == 0 || g.right == sign);
    }

    // f'' changes sign among the points and their grid neighbours where f
    // is continuous (across a pole or a jump it is no inflection); an
    // undefined point ends a run.
    bool ChangesSign(const Part& g, const std::vector<double>& xs) {
        std::vector<Bend> bends;
        bends.reserve(xs.size() + 2);
        const double before = PreviousGridX(g.s), after = NextGridX(g.t);
        if (before < g.s) bends.push_back(points_.At(before));
        for (double x : xs)
            bends.push_back(points_.At(x));
        if (after > g.t) bends.push_back(points_.At(after));
        double scale = 0;
        for (const Bend& b : bends)
            if (b.Defined()) scale = std::max(scale, std::fabs(b.fx));
        const Bend* last = nullptr;
        for (const Bend& b : bends) {
            if (!b.Defined()) {
                last = nullptr;
                continue;
            }
            if (b.Sign() == 0) continue;
            if (last && last->Sign() != b.Sign() && InflectionSearch::Continuous(*last, b, scale))
                return true;
            last = &b;
        }
        return false;
    }

    // Stretches closer than a thousandth of the range are one: a part
    // proven between two undecided ones that near is not worth a line.
    static std::vector<UndecidedStretch> Merged(std::vector<UndecidedStretch> parts, double lo, double hi) {
        std::sort(parts.begin(), parts.end(),
                  [](const UndecidedStretch& a, const UndecidedStretch& b) { return a.lo < b.lo; });
        const double near = (hi / 2 - lo / 2) * 0x1p-9;
        std::vector<UndecidedStretch> merged;
        for (const UndecidedStretch& u : parts) {
            if (!merged.empty() && (u.lo <= NextGridX(NextGridX(merged.back().hi)) ||
                                    u.lo / 2 - merged.back().hi / 2 <= near / 2))
                merged.back().hi = std::max(merged.back().hi, u.hi);
            else
                merged.push_back(u);
        }
        return merged;
    }

    std::string f_;
    InflectionSearch points_;
    EnclosureSampler enclosures_;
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
        if (result.incomplete) {
            result.undecided.push_back({range.Lo(), range.Hi()});
        } else {
            InflectionCertificate certificate(function, limits.certificateEvaluations);
            result.undecided = certificate.Run(range.Lo(), range.Hi(), result.points);
            result.evaluations += certificate.Evaluations();
        }
        result.complete = result.undecided.empty();
    }
    result.evaluations += search.Evaluations();
    return result;
}

} // namespace plotnik
