// A guaranteed enclosure of the integral of f, and of |f|, over [lo, hi]:
// the range is cut into stretches, each bounded from an enclosure of f
// over it, and the stretch that leaves the most doubt is halved until the
// enclosures are as narrow as asked or the probe's cap is reached.
#pragma once

#include <vector>

#include "analysis_probe.h"

namespace plotnik::analysis {

// A closed interval of reals; every operation on it rounds outward.
struct Bounds {
    double lo = 0, hi = 0;

    double Width() const { return hi - lo; }
};

struct IntegralBound {
    // Meaningful when bounded: every x of the range was covered by a finite
    // enclosure.
    Bounds integral, area;
    bool bounded = false;
    // Both widths are within the relative aim of the least area.
    bool reached = false;
};

// The enclosures over [cuts.front(), cuts.back()] (grid points in
// increasing order; the stretches start at them), refined until both
// widths are at most `relative` times the least area the enclosure allows.
// The probe's own cap ends the refinement early (reached stays false);
// nothing is thrown.
IntegralBound BoundIntegral(Probe& probe, const std::vector<double>& cuts, double relative);

} // namespace plotnik::analysis
