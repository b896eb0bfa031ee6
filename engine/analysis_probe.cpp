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

JetEnclosure Probe::JetOver(double s, double t) {
    if (used_ + 1 > cap_) throw CapReached{};
    ++used_;
    if (difference_) return JetEnclosure{};
    if (f_.empty()) {
        JetEnclosure zero; // an empty prepared text is 0
        zero.known = true;
        return zero;
    }
    return enclosures_.JetOver(f_, s, t);
}

Enclosure Probe::Over(double s, double t) {
    const long cost = difference_ ? 2 : 1;
    if (used_ + cost > cap_) throw CapReached{};
    used_ += cost;
    auto over = [&](const std::string& f) {
        if (!f.empty()) return enclosures_.Over(f, s, t);
        Enclosure zero; // an empty prepared text is 0
        zero.known = zero.hasNumber = true;
        zero.mayBeNan = zero.mayFault = false;
        return zero;
    };
    Enclosure e = over(f_);
    if (!difference_ || !e.known) return e;
    // Nothing encloses g' over a stretch: the stretch stays undecided.
    if (derivatives_) return Enclosure{};
    const Enclosure g = over(g_);
    if (!g.known) return g;
    // Each value of f - g is a difference of doubles rounded once.
    Enclosure d;
    d.known = true;
    d.hasNumber = e.hasNumber && g.hasNumber;
    d.mayBeNan = e.mayBeNan || g.mayBeNan;
    d.mayFault = e.mayFault || g.mayFault;
    if (d.hasNumber) {
        constexpr double inf = std::numeric_limits<double>::infinity();
        d.lo = std::nextafter(e.lo - g.hi, -inf);
        d.hi = std::nextafter(e.hi - g.lo, inf);
        if (std::isnan(d.lo) || std::isnan(d.hi)) {
            d.lo = -inf;
            d.hi = inf;
            d.mayBeNan = true;
        }
    }
    return d;
}

} // namespace plotnik::analysis
