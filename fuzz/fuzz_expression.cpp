// Any byte string goes to ObliczWyrazenie. Split at NULs as F, X and XMAX it
// also goes through the compute action's path (the value of F at the value
// of X, as plotnik-eval -x gives it) and through the plot's sampling (the
// columns of a plot over the bounds X..XMAX, XMAX 10 when absent, as the
// curve and plotnik-eval --table sample them). The sampling is held against
// the compute action's path at the same x, and the number text of each x
// against the double overload's. With XMAX given, the five analyses run over
// X..XMAX (a fourth part, when there is one, is the intersections' second
// function) with a few samples and a small cap: the cap must hold, every
// crossing zero must change sign at its neighbour in the 15th digit, no
// local extremum may lie beyond a global one, nor any value beyond a proven
// global one by more than its tolerance, inflections come in
// increasing x, and the area is at least |integral| (and a proven one within
// its error of three fine quadratures, where they agree). At the compute action's
// x the derivatives are taken too: the dual numbers' value must be the point
// path's bit for bit (or the same fault), f' a number where it exists, and
// f'' never without f'.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/analysis.h"
#include "engine/derivative.h"
#include "engine/expression.h"
#include "engine/faults.h"
#include "engine/functions.h"
#include "engine/number_text.h"
#include "engine/sampling.h"
#include "engine/text_rules.h"
#include "engine/x_grid.h"
#include "operators.h"

namespace {

void Evaluate(std::string_view text) {
    try {
        (void)plotnik::ObliczWyrazenie(text);
    } catch (const plotnik::Exception&) {
        // The three faults are the defined outcomes; anything else escapes
        // and is a finding.
    }
}

// A value, or the message of the fault that took its place.
struct Outcome {
    double value = 0;
    std::string fault;
    bool operator==(const Outcome& o) const {
        if (fault != o.fault) return false;
        if (std::isnan(value) || std::isnan(o.value)) return std::isnan(value) && std::isnan(o.value);
        return std::memcmp(&value, &o.value, sizeof value) == 0;
    }
};

template <class F> Outcome Try(F&& f) {
    Outcome o;
    try {
        o.value = static_cast<double>(f());
    } catch (const plotnik::Exception& e) {
        o.fault = e.what();
    }
    return o;
}

// A bound read as the window reads its boxes; none for a text the engine
// refuses (empty, or a fault).
std::optional<double> Bound(std::string_view text, double fallback) {
    try {
        return plotnik::ReadBound(text, fallback);
    } catch (const plotnik::Exception&) {
        return std::nullopt;
    }
}

void Sample(std::string_view f, std::string_view xmin, std::string_view xmax, int width) {
    const std::optional<double> lo = Bound(xmin, -10), hi = Bound(xmax, 10);
    if (!lo || !hi) return;
    std::optional<plotnik::PlotColumns> columns;
    try {
        columns.emplace(*lo, *hi, width);
    } catch (const plotnik::Exception&) {
        return; // no step for such bounds: the table refuses them
    }
    const std::string prepared = plotnik::PrepareFunction(f);
    double previous = *lo;
    for (int c = 0; c < width; ++c) {
        double x;
        try {
            x = columns->X(c);
        } catch (const plotnik::Exception&) {
            continue;
        }
        if (c == 0 && x != *lo) __builtin_trap();
        // The columns run from xmin towards xmax without turning back.
        if ((*lo <= *hi && x < previous) || (*lo > *hi && x > previous)) __builtin_trap();
        previous = x;
        if (plotnik::FloatToStr(x) != plotnik::FloatToStr(static_cast<plotnik::Extended>(x)))
            __builtin_trap();
        // The table's value of a column is the compute action's at its x;
        // "los" and "gaus" draw the same numbers when the seed is the same.
        const std::uint32_t seed = plotnik::Seed();
        const Outcome table = Try([&] { return columns->PreparedValue(prepared, c); });
        plotnik::SetSeed(seed);
        const Outcome compute = Try([&] { return plotnik::FunctionValue(f, x); });
        if (!(table == compute)) __builtin_trap();
    }
}

// The next x with another number text, stepping through the doubles (the
// grid found without the engine's grid code).
double TextNeighbour(double x, double toward) {
    double y = x;
    for (int k = 0; k < 100000 && plotnik::FloatToStr(y) == plotnik::FloatToStr(x); ++k)
        y = std::nextafter(y, toward);
    return y;
}

// f (or f - g) at x as a click there gives it; NaN for a fault.
double At(std::string_view f, std::string_view g, double x) {
    const Outcome a = Try([&] { return plotnik::FunctionValue(f, x); });
    if (g.empty()) return a.fault.empty() ? a.value : std::nan("");
    const Outcome b = Try([&] { return plotnik::FunctionValue(g, x); });
    return a.fault.empty() && b.fault.empty() ? a.value - b.value : std::nan("");
}

// -1, 0 or 1; 0 for NaN too.
int Sign(double v) {
    return v > 0 ? 1 : (v < 0 ? -1 : 0);
}

void CheckZeros(const plotnik::ZerosResult& r, long cap, std::string_view f, std::string_view g, bool random,
                double lo, double hi) {
    if (r.evaluations > cap) __builtin_trap();
    double previous = -plotnik::kInf;
    for (const plotnik::ZeroFound& z : r.zeros) {
        if (!(z.x > previous)) __builtin_trap(); // increasing x, each once
        previous = z.x;
        // Draws of "los" and "gaus" differ at each evaluation: nothing to check.
        if (random || z.kind != plotnik::ZeroKind::Crossing) continue;
        const double here = At(f, g, z.x);
        if (here == 0) continue;
        if (plotnik::FloatToStr(z.neighbour) != plotnik::FloatToStr(TextNeighbour(z.x, z.neighbour)))
            __builtin_trap();
        const double there = At(f, g, z.neighbour);
        // Signs, not a product: two tiny values multiply to -0.
        if (!(Sign(here) * Sign(there) < 0) || std::fabs(here) > std::fabs(there)) __builtin_trap();
    }
    if (random || !r.complete) return;
    // A complete list misses no sign change between grid neighbours: at a
    // few points of the range, one is either listed or a pole (|f| grows
    // toward it from both sides).
    for (int k = 1; k <= 4; ++k) {
        const double x = plotnik::GridX(lo + (hi - lo) * (k * 0.2137 - std::floor(k * 0.2137)));
        const double y = TextNeighbour(x, plotnik::kInf);
        if (y > hi) continue; // a range of one point has no neighbours in it
        const double fx = At(f, g, x), fy = At(f, g, y);
        if (!(std::isfinite(fx) && std::isfinite(fy) && Sign(fx) * Sign(fy) < 0)) continue;
        const bool listed = std::any_of(r.zeros.begin(), r.zeros.end(),
                                        [&](const plotnik::ZeroFound& z) { return z.x == x || z.x == y; });
        const double before = At(f, g, TextNeighbour(x, -plotnik::kInf));
        const double after = At(f, g, TextNeighbour(y, plotnik::kInf));
        const bool pole = !(std::fabs(before) > std::fabs(fx)) && !(std::fabs(after) > std::fabs(fy));
        if (!listed && !pole) __builtin_trap();
    }
}

// A proven least or greatest value is never beaten by more than its
// tolerance: at a few points of the range, and next to the answer.
void CheckGlobalExtrema(const plotnik::ExtremaResult& e, std::string_view f, double lo, double hi) {
    for (int k = 1; k <= 6; ++k) {
        const double u = k * 0.3819 - std::floor(k * 0.3819);
        std::vector<double> xs = {lo + (hi - lo) * u};
        for (const auto& answer : {e.globalMinimum, e.globalMaximum})
            if (answer) xs.push_back(std::clamp(answer->x + (u - 0.5) * 1e-6 * (hi - lo), lo, hi));
        for (const double x : xs) {
            const double v = At(f, "", x);
            if (!std::isfinite(v)) continue;
            if (e.globalMinimum && e.globalMinimum->proven &&
                v < e.globalMinimum->fx - e.globalMinimum->tolerance)
                __builtin_trap();
            if (e.globalMaximum && e.globalMaximum->proven &&
                v > e.globalMaximum->fx + e.globalMaximum->tolerance)
                __builtin_trap();
        }
    }
}

struct Quadrature {
    double integral = 0, area = 0, magnitude = 0; // magnitude: the sum of |terms|
};

// Composite Simpson over n panels of [lo, hi] from the values a click
// gives: an integration that shares nothing with the analysis but the
// engine; nullopt where some value is not finite.
std::optional<Quadrature> Simpson(std::string_view f, double lo, double hi, int n) {
    Quadrature q;
    const double h = (hi - lo) / n;
    for (int i = 0; i <= 2 * n; ++i) {
        const double v = At(f, "", i == 2 * n ? hi : lo + h / 2 * i);
        if (!std::isfinite(v)) return std::nullopt;
        const double w = (i == 0 || i == 2 * n ? 1 : i % 2 == 1 ? 4 : 2) * h / 6;
        q.integral += w * v;
        q.area += w * std::fabs(v);
        q.magnitude += std::fabs(w * v);
    }
    return q;
}

// A proven area's bound holds against three fine quadratures whose grids
// share no nodes inside: where they agree with one another (the function is
// resolved), their spread and their sums' rounding are all they may be off
// by, and the analysis' numbers must lie within its error of theirs.
void CheckProvenArea(const plotnik::AreaResult& a, std::string_view f, int sign, double lo, double hi) {
    if (!(hi > lo) || !(hi - lo < 1e6) || !(std::fabs(lo) + std::fabs(hi) < 1e6)) return;
    std::optional<Quadrature> q[3];
    const int panels[] = {1000, 1501, 2048};
    for (int k = 0; k < 3; ++k)
        if (!(q[k] = Simpson(f, lo, hi, panels[k]))) return;
    double spreadIntegral = 0, spreadArea = 0;
    for (int k = 0; k < 3; ++k)
        for (int j = 0; j < k; ++j) {
            spreadIntegral = std::max(spreadIntegral, std::fabs(q[k]->integral - q[j]->integral));
            spreadArea = std::max(spreadArea, std::fabs(q[k]->area - q[j]->area));
        }
    // Not resolved: nothing to hold the bound against.
    if (spreadIntegral > 1e-6 * q[2]->magnitude || spreadArea > 1e-6 * q[2]->magnitude) return;
    const double rounding = 1e-12 * q[2]->magnitude + 1e-300;
    if (std::fabs(sign * a.integral - q[2]->integral) > a.error + 4 * spreadIntegral + rounding)
        __builtin_trap();
    if (std::fabs(a.area - q[2]->area) > a.error + 4 * spreadArea + rounding) __builtin_trap();
}

// Whether f may draw from "los" or "gaus": the names are looked for in the
// text the engine evaluates (spaces gone, lower case), as "gau s" is "gaus".
// Putting x in adds only digits, ".", "e", "-" and parentheses, which make
// or break no name.
bool DrawsRandomly(std::string_view f) {
    const std::string prepared = plotnik::PrepareFunction(f);
    return prepared.find("los") != std::string::npos || prepared.find("gaus") != std::string::npos;
}

void Analyse(std::string_view f, std::string_view g, std::string_view xmin, std::string_view xmax,
             std::size_t size) {
    const std::optional<double> lo = Bound(xmin, -10), hi = Bound(xmax, 10);
    if (!lo || !hi) return;
    const bool random = DrawsRandomly(f) || DrawsRandomly(g);
    const plotnik::AnalysisLimits limits{2 + static_cast<int>(size % 40),
                                         100 + static_cast<long>(size % 13) * 100,
                                         100 + static_cast<long>(size % 7) * 300};
    const long cap = limits.MaxEvaluations();
    // The zeros' certificate has its own cap besides.
    const double rangeLo = std::min(*lo, *hi), rangeHi = std::max(*lo, *hi);
    CheckZeros(plotnik::FindZeros(f, *lo, *hi, limits), cap + limits.certificateEvaluations, f, "", random,
               rangeLo, rangeHi);
    if (!g.empty())
        CheckZeros(plotnik::FindIntersections(f, g, *lo, *hi, limits),
                   limits.MaxEvaluations(2) + limits.certificateEvaluations, f, g, random, rangeLo, rangeHi);

    // The least and greatest value's proof has its own cap besides.
    const plotnik::ExtremaResult e = plotnik::FindExtrema(f, *lo, *hi, limits);
    if (e.evaluations > cap + limits.certificateEvaluations) __builtin_trap();
    if (!random) {
        for (const plotnik::ExtremumFound& p : e.local) {
            if (e.globalMinimum && p.fx < e.globalMinimum->fx) __builtin_trap();
            if (e.globalMaximum && p.fx > e.globalMaximum->fx) __builtin_trap();
        }
        CheckGlobalExtrema(e, f, rangeLo, rangeHi);
    }

    // Their verdict has its own cap besides; a complete list has no open stretch.
    const plotnik::InflectionsResult i = plotnik::FindInflections(f, *lo, *hi, limits);
    if (i.evaluations > cap + limits.certificateEvaluations) __builtin_trap();
    if (i.complete != i.undecided.empty()) __builtin_trap();
    for (std::size_t k = 1; k < i.points.size(); ++k)
        if (!(i.points[k].x > i.points[k - 1].x)) __builtin_trap();

    const plotnik::AreaResult a = plotnik::FindArea(f, *lo, *hi, limits);
    if (a.evaluations > cap + limits.certificateEvaluations) __builtin_trap();
    if (a.obstacle == plotnik::AreaObstacle::None && !a.incomplete && std::isfinite(a.integral) &&
        std::isfinite(a.area) && a.area < std::fabs(a.integral) * (1 - 1e-12))
        __builtin_trap();
    if (!random && a.proven && a.obstacle == plotnik::AreaObstacle::None && !a.incomplete)
        CheckProvenArea(a, f, *lo <= *hi ? 1 : -1, rangeLo, rangeHi);
}

// f at x by the point path and by the dual numbers, from the same seed.
void CheckDerivatives(std::string_view f, double x) {
    const std::uint32_t seed = plotnik::Seed();
    const Outcome point = Try([&] { return plotnik::FunctionValue(f, x); });
    plotnik::SetSeed(seed);
    std::optional<plotnik::PointDerivatives> d;
    const Outcome dual = Try([&] {
        d = plotnik::DerivativesAt(f, x);
        return d->value;
    });
    if (!(point == dual)) __builtin_trap();
    if (!d) return;
    if (d->first && std::isnan(*d->first)) __builtin_trap();
    if (d->second && (!d->first || std::isnan(*d->second))) __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    plotnik::TrybKata = static_cast<std::int32_t>(size % 4);
    Evaluate(input);

    const std::size_t nul = input.find('\0');
    if (nul == std::string_view::npos) return 0;
    const std::string_view f = input.substr(0, nul);
    std::string_view xText = input.substr(nul + 1), xmax = "10", g;
    bool bounds = false;
    if (const std::size_t second = xText.find('\0'); second != std::string_view::npos) {
        xmax = xText.substr(second + 1);
        xText = xText.substr(0, second);
        bounds = true;
        if (const std::size_t third = xmax.find('\0'); third != std::string_view::npos) {
            g = xmax.substr(third + 1);
            xmax = xmax.substr(0, third);
        }
    }
    std::string x = plotnik::LowerAscii(xText);
    if (x.empty()) x = "0";
    try {
        const plotnik::Extended value = plotnik::ObliczWyrazenie(x);
        const std::string xValue = plotnik::FloatToStr(value);
        // Every result is a double; the plot writes its columns' x with the
        // double overload, which must give the same text.
        if (plotnik::FloatToStr(static_cast<double>(value)) != xValue) __builtin_trap();
        CheckDerivatives(f, static_cast<double>(value));
    } catch (const plotnik::Exception&) {
    }
    // A few columns keep each input quick; the input's length varies them.
    Sample(f, xText, xmax, 1 + static_cast<int>(size % 7));
    if (bounds) Analyse(f, g, xText, xmax, size);
    return 0;
}
