// The counted evaluation of a function (or of the difference of two) at
// grid points, which every analysis takes its values from.
#pragma once

#include <cmath>
#include <memory>
#include <string>
#include <string_view>

#include "engine/analysis.h"
#include "engine/derivative.h"
#include "engine/enclosure.h"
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
    // The difference f - g of two, each evaluated on its own; with
    // SecondCurve::Derivative, f - g', g' missing (NaN) where it does not exist.
    Probe(std::string_view f, std::string_view g, long cap, SecondCurve second = SecondCurve::Value);

    // The value at GridX(x). Throws CapReached instead of passing the cap.
    Point At(double x);

    // An enclosure of the value analysed (f, or f - g) over the grid points
    // from s to t (enclosure.h), counted like a point. Throws CapReached
    // instead of passing the cap.
    Enclosure Over(double s, double t);

    // f's jets over the grid points from s to t (enclosure.h), counted
    // like a point; nothing is said of a difference of two.
    JetEnclosure Jet(double s, double t);

    long Evaluations() const { return used_; }

  private:
    // g at x, or g' (NaN where it does not exist).
    double SecondValue(double x);

    Sampler sampler_;
    std::unique_ptr<DerivativeSampler> derivatives_; // for g', when asked
    EnclosureSampler enclosures_;
    std::string f_, g_;
    bool difference_;
    long cap_;
    long used_ = 0;
};

} // namespace plotnik::analysis
