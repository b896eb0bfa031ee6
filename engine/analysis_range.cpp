/*
 * Turns two ends into an ordered range on the grid and evaluates a probe at evenly spaced points
 * of it. GridRange fixes the ends and sample count, ScanX places each point, and Scan collects the
 * values until the probe's cap stops it.
 */
#include "analysis_range.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/x_grid.h"

namespace plotnik::analysis {

GridRange::GridRange(double a, double b, const AnalysisLimits& limits)
    : finite_(std::isfinite(a) && std::isfinite(b)), samples_(limits.ScanSamples()) {
    if (finite_) {
        lo_ = GridX(std::min(a, b));
        hi_ = GridX(std::max(a, b));
    }
}

double GridRange::ScanX(int k) const {
    const double span = hi_ - lo_; // may overflow for the widest ranges
    const int last = samples_ - 1;
    const double t = static_cast<double>(k) / last;
    // When hi - lo overflows, as from -1e308 to 1e308, the ends are weighted separately, so x
    // stays finite. The last point is hi_ itself, free of rounding.
    const double x = k == last ? hi_ : (std::isfinite(span) ? lo_ + span * t : lo_ * (1 - t) + hi_ * t);
    return GridX(std::clamp(x, lo_, hi_));
}

std::vector<Point> Scan(Probe& probe, const GridRange& range, bool& cut) {
    std::vector<Point> points;
    points.reserve(static_cast<std::size_t>(range.Samples()));
    try {
        for (int k = 0; k < range.Samples(); ++k) {
            const double x = range.ScanX(k);
            // In a narrow range neighbouring samples can share a grid point; skipping repeats
            // keeps x strictly increasing and spends no evaluation on them.
            if (!points.empty() && x <= points.back().x) continue;
            points.push_back(probe.At(x));
        }
    } catch (const CapReached&) {
        cut = true;
    }
    return points;
}

AnalysisRange::AnalysisRange(std::string_view function, double a, double b, const AnalysisLimits& limits)
    : AnalysisRange(Probe(function, limits.MaxEvaluations(1)), a, b, limits) {}

// A point of a difference counts as two evaluations, hence MaxEvaluations(2).
AnalysisRange::AnalysisRange(std::string_view f, std::string_view g, double a, double b,
                             const AnalysisLimits& limits, SecondCurve second)
    : AnalysisRange(Probe(f, g, limits.MaxEvaluations(2), second), a, b, limits) {}

AnalysisRange::AnalysisRange(Probe probe, double a, double b, const AnalysisLimits& limits)
    : GridRange(a, b, limits), probe_(std::move(probe)) {}

} // namespace plotnik::analysis
