#include "engine/enclosure.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>

#include "engine/expression.h"
#include "engine/faults.h"
#include "engine/number_text.h"
#include "evaluator.h"
#include "interval_rules.h"
#include "jet_rules.h"
#include "x_steps.h"

namespace plotnik {

// The steps of the text with x put in at one x, which of them hold x, and
// the same at the other end, to check that x keeps its place throughout.
// The steps depend on x's text only through its shape (DerivativeSampler
// keeps them the same way), so they are kept for the next stretch whose ends'
// texts have the shapes of the last one's.
struct EnclosureSampler::Work {
    std::string xText, twinX, text, twinText;
    std::string function, shapes, newShapes;
    bool kept = false, keptOk = false;
    NormalisedText normalised, twin;
    TokenList tokens;
    std::array<StepList, 2> steps;
    std::array<std::array<std::int8_t, kMaxText + 1>, 2> seeds;
};

EnclosureSampler::EnclosureSampler() : work_(std::make_unique<Work>()) {}
EnclosureSampler::~EnclosureSampler() = default;
EnclosureSampler::EnclosureSampler(EnclosureSampler&&) noexcept = default;
EnclosureSampler& EnclosureSampler::operator=(EnclosureSampler&&) noexcept = default;

namespace {

// The value x's number text stands for (what the point path puts in).
double ValueOfText(const std::string& text) {
    return static_cast<double>(StrToFloatDef(text, 0));
}

bool SameSteps(const StepList& a, const std::int8_t* sa, const StepList& b, const std::int8_t* sb) {
    if (a.size != b.size) return false;
    for (std::size_t k = 0; k < a.size; ++k) {
        const Step &s = a.steps[k], &t = b.steps[k];
        if (s.kind != t.kind || s.op != t.op || s.cls != t.cls || sa[k] != sb[k]) return false;
        if (sa[k] == 0 && s.kind == StepKind::Value &&
            !(s.value == t.value || (std::isnan(s.value) && std::isnan(t.value))))
            return false;
    }
    return true;
}

// Nothing known, and whether x was followed where the failure came.
Enclosure Unknown(const Enclosure& failed) {
    Enclosure e;
    e.followed = failed.known || failed.followed;
    return e;
}

// Calls piece(lo, hi) on each piece of [a, b] where x's number text keeps
// its form (its sign, a plain or an exponent form); false as soon as one
// gives false.
template <class Piece> bool ForEachForm(double a, double b, Piece piece) {
    constexpr double kTiny = std::numeric_limits<double>::denorm_min();
    double from = a;
    // Pieces [from, cut) and the cuts themselves: -kTiny ends the negative
    // piece, 0 stands alone, kTiny starts the positive one.
    const std::array<double, 5> cuts{-1e15, -1e-4, 0, 1e-4, 1e15};
    if (a == 0) {
        if (!piece(0.0, 0.0)) return false;
        if (b == 0) return true;
        from = kTiny;
    }
    for (double cut : cuts) {
        if (!(from < cut && cut <= b)) continue;
        const double end = cut == 0 ? -kTiny : std::nextafter(cut, -HUGE_VAL);
        if (from <= end && !piece(from, end)) return false;
        if (cut == 0) {
            if (!piece(0.0, 0.0)) return false;
            from = kTiny;
        } else {
            from = cut;
        }
    }
    return !(from <= b) || piece(from, b);
}

} // namespace

Enclosure EnclosureSampler::Over(std::string_view F, double a, double b) {
    if (F.empty() || !(a <= b) || !std::isfinite(a) || !std::isfinite(b)) return {};
    Enclosure hull;
    bool first = true;
    auto add = [&](double lo, double hi) {
        const Enclosure e = OverOneForm(F, lo, hi);
        if (!e.known) {
            hull = e;
            return false;
        }
        if (first) {
            hull = e;
            first = false;
            return true;
        }
        if (e.hasNumber) {
            hull.lo = hull.hasNumber ? std::min(hull.lo, e.lo) : e.lo;
            hull.hi = hull.hasNumber ? std::max(hull.hi, e.hi) : e.hi;
            hull.hasNumber = true;
        }
        hull.mayBeNan = hull.mayBeNan || e.mayBeNan;
        hull.mayFault = hull.mayFault || e.mayFault;
        return true;
    };
    if (!ForEachForm(a, b, add)) return Unknown(hull);
    return hull;
}

JetEnclosure EnclosureSampler::JetOver(std::string_view F, double a, double b) {
    if (F.empty() || !(a <= b) || !std::isfinite(a) || !std::isfinite(b)) return {};
    JetEnclosure hull;
    auto add = [&](double lo, double hi) {
        const JetEnclosure e = JetOverOneForm(F, lo, hi);
        if (!e.known) return false;
        if (!hull.known) {
            hull = e;
            return true;
        }
        hull.lo = std::min(hull.lo, e.lo);
        hull.hi = std::max(hull.hi, e.hi);
        hull.d1Lo = std::min(hull.d1Lo, e.d1Lo);
        hull.d1Hi = std::max(hull.d1Hi, e.d1Hi);
        hull.d2Lo = std::min(hull.d2Lo, e.d2Lo);
        hull.d2Hi = std::max(hull.d2Hi, e.d2Hi);
        hull.rounding = std::max(hull.rounding, e.rounding);
        return true;
    };
    if (!ForEachForm(a, b, add)) return {};
    return hull;
}

// The steps at both ends: x's text has one form throughout, so the same
// steps hold x at every x between them. xLo and xHi: the values the engine
// reads from the ends' texts.
bool EnclosureSampler::StepsOfOneForm(std::string_view F, double a, double b, double& xLo, double& xHi) {
    Work& w = *work_;
    std::array<double, 2> xs{};
    w.newShapes.clear();
    for (int end = 0; end < 2; ++end) {
        w.xText.clear();
        AppendFloatText(w.xText, end == 0 ? a : b);
        xs[end] = ValueOfText(w.xText);
        for (char c : w.xText)
            w.newShapes += c >= '0' && c <= '9' ? '#' : c;
        w.newShapes += ' ';
    }
    xLo = std::min(xs[0], xs[1]);
    xHi = std::max(xs[0], xs[1]);
    if (w.kept && w.shapes == w.newShapes && w.function == F) return w.keptOk;
    w.kept = true;
    w.shapes = w.newShapes;
    w.function.assign(F);
    w.keptOk = false;
    for (int end = 0; end < 2; ++end) {
        w.xText.clear();
        AppendFloatText(w.xText, end == 0 ? a : b);
        if (!TwinText(w.xText, xs[end], w.twinX)) return false;
        PodstawX(F, w.xText, w.text);
        PodstawX(F, w.twinX, w.twinText);
        Normalise(w.text, w.normalised);
        Normalise(w.twinText, w.twin);
        if (!w.normalised.ok || !w.twin.ok) return false;
        if (!StepsWithX(w.normalised, w.twin, xs[end], w.tokens, w.steps[end], w.seeds[end].data()))
            return false;
    }
    w.keptOk = SameSteps(w.steps[0], w.seeds[0].data(), w.steps[1], w.seeds[1].data());
    return w.keptOk;
}

Enclosure EnclosureSampler::OverOneForm(std::string_view F, double a, double b) {
    Enclosure unknown;
    Work& w = *work_;
    double xLo, xHi;
    if (!StepsOfOneForm(F, a, b, xLo, xHi)) return unknown;
    IntervalRules rules{w.steps[0].steps.data(), w.seeds[0].data(), xLo, xHi};
    Interval v;
    try {
        v = EvaluateStepsWith(w.steps[0], rules);
    } catch (const Exception&) {
        v = Interval::Everything();
    } catch (const std::logic_error&) {
        return unknown;
    }
    Enclosure e;
    e.known = true;
    e.hasNumber = v.hasNumber;
    e.lo = v.lo;
    e.hi = v.hi;
    e.mayBeNan = v.mayBeNan;
    e.mayFault = v.mayFault;
    return e;
}

namespace {

// How far the value the engine reads from x's number text (15 significant
// digits, read back to the nearest double) may lie from any x of [a, b]:
// half a unit in the 15th digit, at most 5e-15 of |x|, and half a unit of
// the double.
double XError(double a, double b) {
    const double most = std::max(std::fabs(a), std::fabs(b));
    return most * 5.2e-15 + 2 * std::numeric_limits<double>::denorm_min();
}

// The jets of the steps over [lo, hi]; ok false when the evaluation stops.
Jet JetsOver(const StepList& steps, const std::int8_t* seeds, double lo, double hi) {
    JetRules rules{steps.steps.data(), seeds, {lo, hi}, XError(lo, hi)};
    try {
        return EvaluateStepsWith(steps, rules);
    } catch (const Exception&) {
    } catch (const std::logic_error&) {
    }
    Jet bad{};
    return bad; // not ok
}

double Below(double v) {
    return std::nextafter(v, -HUGE_VAL);
}
double Above(double v) {
    return std::nextafter(v, HUGE_VAL);
}

// [a, b] narrowed to [c, d] where they meet (both hold the same truth).
void Narrow(double& lo, double& hi, double c, double d) {
    if (c <= hi && d >= lo) {
        lo = std::max(lo, c);
        hi = std::min(hi, d);
    }
}

} // namespace

JetEnclosure EnclosureSampler::JetOverOneForm(std::string_view F, double a, double b) {
    Work& w = *work_;
    double xLo, xHi;
    if (!StepsOfOneForm(F, a, b, xLo, xHi)) return {};
    const Jet s = JetsOver(w.steps[0], w.seeds[0].data(), a, b);
    if (!s.ok) return {};
    JetEnclosure e;
    e.known = true;
    e.lo = s.v.lo;
    e.hi = s.v.hi;
    e.d1Lo = s.d1.lo;
    e.d1Hi = s.d1.hi;
    e.d2Lo = s.d2.lo;
    e.d2Hi = s.d2.hi;
    e.rounding = s.err;
    if (a == b) return e;
    // Taylor's form about the middle m: f(x) = f(m) + f'(m) t + f''(S) t^2 / 2
    // and f'(x) = f'(m) + f''(S) t for t = x - m, which gains an order of the
    // stretch's width over the stretch's own enclosures.
    const double m = a / 2 + b / 2;
    const Jet p = JetsOver(w.steps[0], w.seeds[0].data(), m, m);
    if (!p.ok) return e;
    const double tLo = Below(a - m), tHi = Above(b - m);
    const double t2 = Above(std::max(tLo * tLo, tHi * tHi));
    auto product = [](double a1, double a2, double b1, double b2, double& lo, double& hi) {
        const double q[4] = {a1 * b1, a1 * b2, a2 * b1, a2 * b2};
        lo = Below(std::min({q[0], q[1], q[2], q[3]}));
        hi = Above(std::max({q[0], q[1], q[2], q[3]}));
    };
    double l1, h1, l2, h2;
    product(p.d1.lo, p.d1.hi, tLo, tHi, l1, h1);
    product(s.d2.lo / 2, s.d2.hi / 2, 0, t2, l2, h2);
    Narrow(e.lo, e.hi, Below(Below(p.v.lo + l1) + l2), Above(Above(p.v.hi + h1) + h2));
    product(s.d2.lo, s.d2.hi, tLo, tHi, l1, h1);
    Narrow(e.d1Lo, e.d1Hi, Below(p.d1.lo + l1), Above(p.d1.hi + h1));
    return e;
}

} // namespace plotnik
