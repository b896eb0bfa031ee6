#include "engine/derivative.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "derivative_rules.h"
#include "engine/expression.h"
#include "engine/faults.h"
#include "engine/number_text.h"
#include "evaluator.h"
#include "steps.h"
#include "x_steps.h"

namespace plotnik {

// The steps of the text last differentiated, kept for the next x whose
// number text has the same shape: the steps depend on x's text only through
// its shape (its length and where its sign, point and exponent stand), so
// only the values of the steps that hold x change.
struct DerivativeSampler::Work {
    enum class Kind { None, Followed, Rejected, NotFollowed };
    Kind kind = Kind::None;
    std::string function, shape;

    NormalisedText normalised, twin;
    TokenList tokens;
    StepList steps;
    std::array<std::int8_t, kMaxText + 1> seeds;
};

namespace {

// x's number text with every digit as "#".
void ShapeOf(std::string_view xText, std::string& out) {
    out.assign(xText);
    for (char& c : out)
        if (c >= '0' && c <= '9') c = '#';
}

// A text that normalising rejects is 0. With unequal parentheses it is 0
// for every x; one rejected for its length is 0 only where x's text is long.
bool ParenthesesBalanced(std::string_view f) {
    return std::count(f.begin(), f.end(), '(') == std::count(f.begin(), f.end(), ')');
}

} // namespace

DerivativeSampler::DerivativeSampler() : work_(std::make_unique<Work>()) {}
DerivativeSampler::~DerivativeSampler() = default;

PointDerivatives DerivativeSampler::At(std::string_view F, double x) {
    if (F.empty()) throw ERangeError();
    xText_.clear();
    AppendFloatText(xText_, x);
    const double xValue = static_cast<double>(StrToFloatDef(xText_, 0));
    Work& w = *work_;
    ShapeOf(xText_, shape_);
    if (w.kind == Work::Kind::None || w.shape != shape_ || w.function != F) {
        w.kind = Work::Kind::None;
        w.function.assign(F);
        w.shape = shape_;
        PodstawX(F, xText_, text_);
        Normalise(text_, w.normalised);
        if (!w.normalised.ok) {
            w.kind = Work::Kind::Rejected;
        } else if (TwinText(xText_, xValue, twinX_)) {
            PodstawX(F, twinX_, twinText_);
            Normalise(twinText_, w.twin);
            const bool followed =
                w.twin.ok && StepsWithX(w.normalised, w.twin, xValue, w.tokens, w.steps, w.seeds.data());
            w.kind = followed ? Work::Kind::Followed : Work::Kind::NotFollowed;
        } else {
            w.kind = Work::Kind::NotFollowed;
        }
    }
    PointDerivatives result;
    switch (w.kind) {
    case Work::Kind::Rejected:
        if (!ParenthesesBalanced(F)) result.first = result.second = 0.0;
        return result;
    case Work::Kind::NotFollowed:
        // The value alone, as the point path gives it.
        PodstawX(F, xText_, text_);
        result.value = static_cast<double>(ObliczWyrazenie(text_));
        return result;
    default:
        break;
    }
    DualRules rules{w.steps.steps.data(), w.seeds.data(), xValue};
    const Dual f = EvaluateStepsWith(w.steps, rules);
    result.value = f.value;
    const Slopes slopes = DerivativesOf(f);
    if (slopes.hasFirst) result.first = static_cast<double>(slopes.first);
    if (slopes.hasSecond) result.second = static_cast<double>(slopes.second);
    return result;
}

PointDerivatives DerivativeSampler::PreparedAt(std::string_view prepared, double x) {
    if (!prepared.empty()) return At(prepared, x);
    xText_.clear();
    AppendFloatText(xText_, x);
    return {0, 0.0, 0.0};
}

PointDerivatives DerivativesAt(std::string_view f, double x) {
    DerivativeSampler sampler;
    return sampler.PreparedAt(PrepareFunction(f), x);
}

} // namespace plotnik
