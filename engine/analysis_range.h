// The front every analysis stands on: [a, b] in either order with finite
// ends, taken to the grid, and the scan's points over it; for the analyses
// that take f (or f - g) through a Probe, the probe that counts the
// evaluations against the limits' cap and the scan and search over the
// range, stopped by the cap.
#pragma once

#include <string_view>
#include <vector>

#include "analysis_probe.h"
#include "engine/analysis.h"

namespace plotnik::analysis {

// [a, b] in either order on the grid, with the limits' sample count.
class GridRange {
  public:
    GridRange(double a, double b, const AnalysisLimits& limits);

    // Both ends are finite; otherwise there is nothing to scan.
    bool Finite() const { return finite_; }
    // The ends on the grid, Lo() <= Hi(); meaningful when Finite().
    double Lo() const { return lo_; }
    double Hi() const { return hi_; }
    int Samples() const { return samples_; }

    // The scan's point k of Samples(), evenly spaced (0 is Lo(), the last
    // Hi()), on the grid; two may fall on the same grid point.
    double ScanX(int k) const;

  private:
    bool finite_;
    double lo_ = 0, hi_ = 0;
    int samples_;
};

// The scan: the range's points in increasing x, each evaluated once (lo <
// hi). When the cap cuts it short, cut is set and the points so far are
// returned.
std::vector<Point> Scan(Probe& probe, const GridRange& range, bool& cut);

class AnalysisRange : public GridRange {
  public:
    // One function text, prepared as the compute action prepares it.
    AnalysisRange(std::string_view function, double a, double b, const AnalysisLimits& limits);
    // The difference f - g (or f - g') of two, each evaluated on its own (and counted).
    AnalysisRange(std::string_view f, std::string_view g, double a, double b, const AnalysisLimits& limits,
                  SecondCurve second = SecondCurve::Value);

    Probe& probe() { return probe_; }

    // The scan of the range, then search.Run over it unless the cap cut
    // the scan short; the cap reached in the search marks the range
    // incomplete too. Anything else the search throws goes on. Nothing
    // happens when an end is not finite.
    template <class Search> void Run(Search& search) {
        if (!Finite()) return;
        try {
            const std::vector<Point> scan = Scan(probe_, *this, incomplete_);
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
    bool incomplete_ = false;
};

} // namespace plotnik::analysis
