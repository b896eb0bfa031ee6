#include "analysis_probe.h"

#include <limits>

#include "engine/faults.h"
#include "engine/x_grid.h"

namespace plotnik::analysis {

namespace {

// The one place where the engine's values become the analysis' doubles:
// every result of the engine is a double held in the extended type, so
// nothing is lost.
double Number(Extended value) {
    return static_cast<double>(value);
}

ValueKind KindOf(double v) {
    if (std::isnan(v)) return ValueKind::NotANumber;
    if (std::isinf(v)) return v > 0 ? ValueKind::PlusInfinity : ValueKind::MinusInfinity;
    return ValueKind::Finite;
}

} // namespace

Probe::Probe(std::string_view function, long cap)
    : f_(PrepareFunction(function)), difference_(false), cap_(cap) {}

Probe::Probe(std::string_view f, std::string_view g, long cap, SecondCurve second)
    : f_(PrepareFunction(f)), g_(PrepareFunction(g)), difference_(true), cap_(cap) {
    if (second == SecondCurve::Derivative) derivatives_ = std::make_unique<DerivativeSampler>();
}

double Probe::SecondValue(double x) {
    if (!derivatives_) return Number(sampler_.PreparedValue(g_, x));
    return derivatives_->PreparedAt(g_, x).first.value_or(std::numeric_limits<double>::quiet_NaN());
}

Point Probe::At(double x) {
    const long cost = difference_ ? 2 : 1;
    if (used_ + cost > cap_) throw CapReached{};
    used_ += cost;
    Point p;
    p.x = GridX(x);
    try {
        p.shown = Number(sampler_.PreparedValue(f_, p.x));
        p.v = difference_ ? p.shown - SecondValue(p.x) : p.shown;
        p.kind = KindOf(p.v);
    } catch (const Exception&) {
        p.v = p.shown = std::numeric_limits<double>::quiet_NaN();
        p.kind = ValueKind::Fault;
    }
    return p;
}

} // namespace plotnik::analysis
