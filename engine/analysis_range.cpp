#include "analysis_range.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/x_grid.h"

namespace plotnik::analysis {

std::vector<Point> Scan(Probe& probe, double lo, double hi, int samples, bool& cut) {
    std::vector<Point> points;
    points.reserve(static_cast<std::size_t>(samples));
    const double span = hi - lo; // may overflow for the widest ranges
    const int last = samples - 1;
    try {
        for (int k = 0; k <= last; ++k) {
            const double t = static_cast<double>(k) / last;
            double x = k == last ? hi : (std::isfinite(span) ? lo + span * t : lo * (1 - t) + hi * t);
            x = GridX(std::clamp(x, lo, hi));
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

AnalysisRange::AnalysisRange(std::string_view f, std::string_view g, double a, double b,
                             const AnalysisLimits& limits)
    : AnalysisRange(Probe(f, g, limits.MaxEvaluations(2)), a, b, limits) {}

AnalysisRange::AnalysisRange(Probe probe, double a, double b, const AnalysisLimits& limits)
    : probe_(std::move(probe)), finite_(std::isfinite(a) && std::isfinite(b)),
      samples_(limits.ScanSamples()) {
    if (finite_) {
        lo_ = GridX(std::min(a, b));
        hi_ = GridX(std::max(a, b));
    }
}

} // namespace plotnik::analysis
