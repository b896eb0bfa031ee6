// The front every analysis stands on: [a, b] in either order with finite
// ends, taken to the grid; the probe that counts the evaluations against
// the limits' cap; the scan at the limits' sample count and a search over
// it, stopped by the cap.
#pragma once

#include <string_view>
#include <vector>

#include "analysis_probe.h"
#include "engine/analysis.h"

namespace plotnik::analysis {

// The scan: `samples` evenly spaced points from lo to hi (lo < hi), ends
// included, each taken to the grid; points that fall on the same grid point
// are taken once. When the cap cuts it short, cut is set and the points so
// far are returned.
std::vector<Point> Scan(Probe& probe, double lo, double hi, int samples, bool& cut);

class AnalysisRange {
  public:
    // One function text, prepared as the compute action prepares it.
    AnalysisRange(std::string_view function, double a, double b, const AnalysisLimits& limits);
    // The difference f - g of two, each evaluated on its own (and counted).
    AnalysisRange(std::string_view f, std::string_view g, double a, double b, const AnalysisLimits& limits);

    // Both ends are finite; otherwise there is nothing to scan.
    bool Finite() const { return finite_; }
    // The ends on the grid, Lo() <= Hi(); meaningful when Finite().
    double Lo() const { return lo_; }
    double Hi() const { return hi_; }

    Probe& probe() { return probe_; }

    // The scan of [Lo(), Hi()], then search.Run over it unless the cap cut
    // the scan short; the cap reached in the search marks the range
    // incomplete too. Anything else the search throws goes on. Nothing
    // happens when an end is not finite.
    template <class Search> void Run(Search& search) {
        if (!finite_) return;
        try {
            const std::vector<Point> scan = Scan(probe_, lo_, hi_, samples_, incomplete_);
            if (!incomplete_) search.Run(scan);
        } catch (const CapReached&) {
            incomplete_ = true;
        }
    }

    // The cap stopped the scan or the search.
    bool Incomplete() const { return incomplete_; }
    long Evaluations() const { return probe_.Evaluations(); }

  private:
    AnalysisRange(Probe probe, double a, double b, const AnalysisLimits& limits);

    Probe probe_;
    bool finite_;
    double lo_ = 0, hi_ = 0;
    int samples_;
    bool incomplete_ = false;
};

} // namespace plotnik::analysis
