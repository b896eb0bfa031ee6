// What every analysis stands on: the counted evaluation of a function (or
// of the difference of two) at grid points, and the scan of a range.
#pragma once

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "engine/analysis.h"
#include "engine/sampling.h"

namespace plotnik::analysis {

enum class ValueKind : unsigned char { Finite, NotANumber, PlusInfinity, MinusInfinity, Fault };

// One evaluation: x (a grid point), the value analysed (f, or f - g) and
// the value shown (f).
struct Point {
    double x = 0;
    double v = 0;
    double shown = 0;
    ValueKind kind = ValueKind::Finite;

    bool Finite() const { return kind == ValueKind::Finite; }
    bool Zero() const { return kind == ValueKind::Finite && v == 0; }
    // -1, 0 or 1 for a finite value.
    int Sign() const { return v > 0 ? 1 : (v < 0 ? -1 : 0); }
    double Magnitude() const { return std::fabs(v); }
};

// Thrown by Probe::At when one more evaluation would pass the cap; every
// analysis catches it at its top and reports what it has. Not an
// std::exception, so that no catch meant for the engine's faults or for
// Boost's errors can take it.
struct CapReached {};

class Probe {
  public:
    // One function text, prepared as the compute action prepares it.
    Probe(std::string_view function, long cap);
    // The difference f - g of two, each evaluated on its own.
    Probe(std::string_view f, std::string_view g, long cap);

    // The value at GridX(x). Throws CapReached instead of passing the cap.
    Point At(double x);

    long Evaluations() const { return used_; }

  private:
    Sampler sampler_;
    std::string f_, g_;
    bool difference_;
    long cap_;
    long used_ = 0;
};

// The scan's point k of `samples` (k = 0 is lo, samples - 1 is hi), on the grid.
double ScanX(double lo, double hi, int k, int samples);

// The scan: `samples` evenly spaced points from lo to hi (lo < hi), ends
// included, each taken to the grid; points that fall on the same grid point
// are taken once. When the cap cuts it short, cut is set and the points so
// far are returned.
std::vector<Point> Scan(Probe& probe, double lo, double hi, int samples, bool& cut);

// The scan of [lo, hi] at the limits' sample count, then search.Run over it
// unless the cap cut the scan short; the cap reached in the search marks
// the answer incomplete too. Anything else the search throws goes on.
template <class Search>
void ScanAndSearch(Probe& probe, double lo, double hi, const AnalysisLimits& limits, Search& search,
                   bool& incomplete) {
    try {
        const std::vector<Point> scan = Scan(probe, lo, hi, limits.ScanSamples(), incomplete);
        if (!incomplete) search.Run(scan);
    } catch (const CapReached&) {
        incomplete = true;
    }
}

} // namespace plotnik::analysis
