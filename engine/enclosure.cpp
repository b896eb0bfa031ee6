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
#include "x_steps.h"

namespace plotnik {

// The steps of the text with x put in at one x, which of them hold x, and
// the same at the other end, to check that x keeps its place throughout.
struct EnclosureSampler::Work {
    std::string xText, twinX, text, twinText;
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

} // namespace

Enclosure EnclosureSampler::Over(std::string_view F, double a, double b) {
    if (F.empty() || !(a <= b) || !std::isfinite(a) || !std::isfinite(b)) return {};
    // x's number text keeps its form (its sign, a plain or an exponent form)
    // between these cuts; 0 is a stretch of its own.
    constexpr double kTiny = std::numeric_limits<double>::denorm_min();
    Enclosure hull;
    bool first = true;
    double from = a;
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
    // Pieces [from, cut) and the cuts themselves: -kTiny ends the negative
    // piece, 0 stands alone, kTiny starts the positive one.
    const std::array<double, 5> cuts{-1e15, -1e-4, 0, 1e-4, 1e15};
    if (a == 0) {
        if (!add(0, 0)) return Unknown(hull);
        if (b == 0) return hull;
        from = kTiny;
    }
    for (double cut : cuts) {
        if (!(from < cut && cut <= b)) continue;
        const double end = cut == 0 ? -kTiny : std::nextafter(cut, -HUGE_VAL);
        if (from <= end && !add(from, end)) return Unknown(hull);
        if (cut == 0) {
            if (!add(0, 0)) return Unknown(hull);
            from = kTiny;
        } else {
            from = cut;
        }
    }
    if (from <= b && !add(from, b)) return Unknown(hull);
    return hull;
}

JetEnclosure EnclosureSampler::JetOver(std::string_view, double, double) {
    return {};
}

Enclosure EnclosureSampler::OverOneForm(std::string_view F, double a, double b) {
    Enclosure unknown;
    Work& w = *work_;
    // The steps at both ends: x's text has one form throughout, so the same
    // steps hold x at every x between them.
    std::array<double, 2> xs{};
    for (int end = 0; end < 2; ++end) {
        const double x = end == 0 ? a : b;
        w.xText.clear();
        AppendFloatText(w.xText, x);
        xs[end] = ValueOfText(w.xText);
        if (!TwinText(w.xText, xs[end], w.twinX)) return unknown;
        PodstawX(F, w.xText, w.text);
        PodstawX(F, w.twinX, w.twinText);
        Normalise(w.text, w.normalised);
        Normalise(w.twinText, w.twin);
        if (!w.normalised.ok || !w.twin.ok) return unknown;
        if (!StepsWithX(w.normalised, w.twin, xs[end], w.tokens, w.steps[end], w.seeds[end].data()))
            return unknown;
    }
    if (!SameSteps(w.steps[0], w.seeds[0].data(), w.steps[1], w.seeds[1].data())) return unknown;
    IntervalRules rules{w.steps[0].steps.data(), w.seeds[0].data(), std::min(xs[0], xs[1]),
                        std::max(xs[0], xs[1])};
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

} // namespace plotnik
