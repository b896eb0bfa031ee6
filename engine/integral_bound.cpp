#include "integral_bound.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "engine/x_grid.h"

namespace plotnik::analysis {

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kSmallest = std::numeric_limits<double>::denorm_min();
// Simpson's panels in a stretch: an engine's point costs a seventh to a
// twentieth of a jet, and the bound narrows with the square of the panels'
// count (a half reuses half its points).
constexpr int kPanels = 16;

// A result rounded to nearest is within half a unit of the exact one: a
// unit further out is on the safe side.
double Down(double x) {
    return std::nextafter(x, -kInf);
}
double Up(double x) {
    return std::nextafter(x, kInf);
}

// Sums and products rounded outward; one with an operand exactly 0 is
// exact (so that nothing turns 0 into the smallest double).
double SumDown(double a, double b) {
    return a == 0 ? b : b == 0 ? a : Down(a + b);
}
double SumUp(double a, double b) {
    return a == 0 ? b : b == 0 ? a : Up(a + b);
}
double ProductDown(double a, double b) {
    return a == 0 || b == 0 ? 0 : Down(a * b);
}
double ProductUp(double a, double b) {
    return a == 0 || b == 0 ? 0 : Up(a * b);
}

Bounds Add(Bounds a, Bounds b) {
    return {SumDown(a.lo, b.lo), SumUp(a.hi, b.hi)};
}

Bounds Multiply(Bounds a, Bounds b) {
    return {std::min({ProductDown(a.lo, b.lo), ProductDown(a.lo, b.hi), ProductDown(a.hi, b.lo),
                      ProductDown(a.hi, b.hi)}),
            std::max({ProductUp(a.lo, b.lo), ProductUp(a.lo, b.hi), ProductUp(a.hi, b.lo),
                      ProductUp(a.hi, b.hi)})};
}

bool Finite(Bounds a) {
    return std::isfinite(a.lo) && std::isfinite(a.hi);
}

// One stretch [u, v] of the range and what is known of it.
struct Stretch {
    double u, v;
    bool bounded = false;
    Bounds integral, area;
    // The engine's values at Simpson's nodes, when they bound it: every
    // other node of each half is one of them.
    std::vector<Point> nodes;

    // How much the stretch leaves open, which decides the next to halve.
    double Doubt() const { return bounded ? integral.Width() + area.Width() : kInf; }
};

bool LessDoubt(const Stretch& a, const Stretch& b) {
    return a.Doubt() < b.Doubt();
}

// A grid point strictly inside (u, v), near its middle; NaN when there is
// none.
double Middle(double u, double v) {
    double m = GridX(u / 2 + v / 2);
    if (!(m > u && m < v)) m = NextGridX(u);
    return m > u && m < v ? m : std::numeric_limits<double>::quiet_NaN();
}

// |f|'s integral over a stretch of width `width` from f's values there and
// f's integral: ± the integral where f keeps one sign; else |f| = f + 2 f⁻
// = -f + 2 f⁺ with f⁻ and f⁺ at most what the values reach below and above
// 0 (tight beside a zero, where they barely reach past it), and |f| at most
// the largest |f|.
Bounds AreaOf(Bounds values, Bounds width, Bounds integral) {
    if (values.lo >= 0) return {std::max(0.0, integral.lo), integral.hi};
    if (values.hi <= 0) return {std::max(0.0, -integral.hi), -integral.lo};
    const double below = ProductUp(2, ProductUp(width.hi, -values.lo));
    const double above = ProductUp(2, ProductUp(width.hi, values.hi));
    Bounds area{0, ProductUp(width.hi, std::max(-values.lo, values.hi))};
    area.lo = std::max({area.lo, integral.lo, -integral.hi});
    area.hi = std::min({area.hi, SumUp(integral.hi, below), SumUp(-integral.lo, above)});
    return area;
}

// The integrals over one stretch [u, v] of the range.
struct Bounder {
    Probe& probe;
    // Nothing will ever be known (x is not followed through the text).
    bool hopeless = false;

    // parent: the stretch halved, side 0 or 1 the half this is.
    Stretch Of(double u, double v, const Stretch* parent = nullptr, int side = 0) {
        Stretch s;
        s.u = u;
        s.v = v;
        if (SecondOrder(s, parent, side)) return s;
        s.nodes.clear();
        // f's values times the width.
        const Enclosure e = probe.Over(u, v);
        if (!e.known && !e.followed) hopeless = true;
        if (!e.known || !e.hasNumber || e.mayBeNan || e.mayFault) return s;
        const Bounds values{e.lo, e.hi};
        if (!Finite(values)) return s;
        const Bounds width{Down(v - u), Up(v - u)};
        s.integral = Multiply(width, values);
        s.area = AreaOf(values, width, s.integral);
        s.bounded = Finite(s.integral) && Finite(s.area);
        return s;
    }

    // Composite Simpson over kPanels panels of the stretch, from the
    // engine's values: on a panel of width h its error is ∫ K f'' with a
    // kernel K of integral 0 and of absolute integral h^3 / 81, so f'' within
    // δ of the middle of its enclosure over the stretch moves it by at most
    // δ h^3 / 81 a panel. The values are within the rounding of the f the
    // text denotes, the grid points evaluated off their nodes by as much as
    // the grid and the arithmetic move them (f' times that), and the
    // engine's f within the rounding of f again.
    bool SecondOrder(Stretch& s, const Stretch* parent, int side) {
        const JetEnclosure j = probe.JetOver(s.u, s.v);
        if (!j.known) return false;
        const double slope = std::max(std::fabs(j.d1Lo), std::fabs(j.d1Hi));
        const double spread = j.d2Hi == j.d2Lo ? 0 : Up((j.d2Hi - j.d2Lo) / 2);
        if (!std::isfinite(slope) || !std::isfinite(spread) || !std::isfinite(j.rounding) ||
            !std::isfinite(j.lo) || !std::isfinite(j.hi))
            return false;
        const double w = Up(s.v - s.u), step = (s.v - s.u) / (2 * kPanels);
        const bool halved = parent && parent->nodes.size() == 2 * kPanels + 1;
        double sum = 0, magnitudes = 0, drift = 0;
        for (int i = 0; i <= 2 * kPanels; ++i) {
            const double x = i == 2 * kPanels ? s.v : std::min(s.v, s.u + step * i);
            // The halved stretch's nodes are near every other one of these.
            const Point* known = halved && i % 2 == 0 ? &parent->nodes[side * kPanels + i / 2] : nullptr;
            if (known && !(known->x >= s.u && known->x <= s.v)) known = nullptr;
            const Point p = known ? *known : probe.At(x);
            if (!p.Finite()) return false;
            s.nodes.push_back(p);
            drift = std::max(drift, std::fabs(p.x - x));
            const double weight = i == 0 || i == 2 * kPanels ? 1 : i % 2 == 1 ? 4 : 2;
            sum += weight * p.v;
            magnitudes += weight * std::fabs(p.v);
        }
        const double panelWeight = (s.v - s.u) / (6 * kPanels);
        const double rule = sum * panelWeight;
        // The sum's own rounding, generously: a unit for each term and product.
        const double arithmetic =
            ProductUp(ProductUp((4 * kPanels + 8) * 0x1p-52, magnitudes), Up(std::fabs(panelWeight)));
        const double nodes = Up(Up(drift) + Up(0x1p-50 * (std::fabs(s.u) + std::fabs(s.v)) + 4 * kSmallest));
        const double panel = Up(w / kPanels);
        const double kernel = Up(Up(Up(Up(panel * panel) * panel) / 81) * kPanels);
        const double values = SumUp(ProductUp(2, j.rounding), ProductUp(slope, nodes));
        const double doubt = SumUp(SumUp(ProductUp(spread, kernel), ProductUp(values, w)), arithmetic);
        if (!std::isfinite(rule) || !std::isfinite(doubt)) return false;
        s.integral = {SumDown(rule, -doubt), SumUp(rule, doubt)};
        const Bounds width{Down(s.v - s.u), w};
        s.area = AreaOf(Add({j.lo, j.hi}, {-j.rounding, j.rounding}), width, s.integral);
        s.bounded = Finite(s.integral) && Finite(s.area);
        return s.bounded;
    }
};

struct Sums {
    // The bounded stretches' widths and least areas, as doubles.
    double integral = 0, area = 0, least = 0;
    long unbounded = 0;

    void Count(const Stretch& s, int sign) {
        if (!s.bounded) {
            unbounded += sign;
            return;
        }
        integral += sign * s.integral.Width();
        area += sign * s.area.Width();
        least += sign * s.area.lo;
    }
    bool Within(double relative) const {
        const double target = relative * least;
        return unbounded == 0 && integral <= target && area <= target;
    }
};

// Every stretch's bounds added up, outward.
void Total(const std::vector<Stretch>& open, const std::vector<Stretch>& settled, IntegralBound& result,
           Sums& sums) {
    result = {};
    result.bounded = true;
    sums = {};
    for (const auto* list : {&open, &settled}) {
        for (const Stretch& s : *list) {
            sums.Count(s, 1);
            if (!s.bounded) {
                result.bounded = false;
                continue;
            }
            result.integral = Add(result.integral, s.integral);
            result.area = Add(result.area, s.area);
        }
    }
    result.bounded = result.bounded && Finite(result.integral) && Finite(result.area);
    if (result.bounded) {
        sums.integral = result.integral.Width();
        sums.area = result.area.Width();
        sums.least = result.area.lo;
    }
}

} // namespace

IntegralBound BoundIntegral(Probe& probe, const std::vector<double>& cuts, double relative) {
    IntegralBound result;
    Bounder bounder{probe};
    std::vector<Stretch> open, settled;
    Sums sums;
    try {
        for (std::size_t k = 0; k + 1 < cuts.size(); ++k) {
            open.push_back(bounder.Of(cuts[k], cuts[k + 1]));
            sums.Count(open.back(), 1);
        }
    } catch (const CapReached&) {
        return result; // part of the range has no bound at all
    }
    std::make_heap(open.begin(), open.end(), LessDoubt);
    try {
        std::size_t sinceTotal = 0;
        while (!bounder.hopeless) {
            // The running sums drift as wide stretches give way to narrow
            // ones, by more than a narrow aim: the total itself decides,
            // and replaces them now and then (a quarter of the stretches'
            // count apart, so that it costs a few steps a halving).
            if (sums.Within(relative) || ++sinceTotal >= std::max<std::size_t>(64, open.size() / 4)) {
                Total(open, settled, result, sums);
                sinceTotal = 0;
                if (sums.Within(relative)) break;
            }
            if (open.empty()) break;
            std::pop_heap(open.begin(), open.end(), LessDoubt);
            const Stretch worst = std::move(open.back());
            const double m = Middle(worst.u, worst.v);
            if (std::isnan(m)) {
                // As fine as the grid goes: what it leaves stays.
                open.pop_back();
                settled.push_back(worst);
                if (!worst.bounded) break;
                continue;
            }
            Stretch left = bounder.Of(worst.u, m, &worst, 0);
            Stretch right = bounder.Of(m, worst.v, &worst, 1);
            sums.Count(worst, -1);
            sums.Count(left, 1);
            sums.Count(right, 1);
            open.back() = std::move(left);
            std::push_heap(open.begin(), open.end(), LessDoubt);
            open.push_back(std::move(right));
            std::push_heap(open.begin(), open.end(), LessDoubt);
        }
    } catch (const CapReached&) {
        // The stretch being halved is still the last of the heap's vector,
        // its bounds unchanged.
    }
    Total(open, settled, result, sums);
    result.reached = result.bounded && sums.Within(relative);
    return result;
}

} // namespace plotnik::analysis
