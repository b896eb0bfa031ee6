// The proof of the least and the greatest value a search found: branch and
// bound over the range with enclosures, every value the proof evaluates on
// the way a candidate of its own.
#pragma once

#include <optional>
#include <string_view>

#include "analysis_probe.h"
#include "engine/analysis.h"

namespace plotnik::analysis {

// Proves least and greatest (either may be absent) of a function text over
// the grid points of [lo, hi]: each becomes proven with its tolerance, or
// stays unproven where the cap (point and enclosure evaluations, both
// proofs together) stops the proof or nothing bounds f closely enough. A
// value beyond one (a peak the scan stepped over) replaces it. Returns the
// evaluations used.
long CertifyExtrema(std::string_view function, long cap, double lo, double hi,
                    std::optional<ExtremumFound>& least, std::optional<ExtremumFound>& greatest);

// The tolerance for a scale of f (the larger |f| of the least and the
// greatest value) and the evaluation's rounding at the answer: a power of
// ten, 1E-12 times the least power of ten not below |scale|, or the least
// power of ten not below 4 times the rounding when that is larger; 0 when
// both are 0.
double ExtremumTolerance(double scale, double rounding);

} // namespace plotnik::analysis
