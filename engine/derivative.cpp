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

// The text of another number with the same shape as xText (same length,
// sign and exponent), whose value differs from x's: its last significant
// digit moved by one, or else its first digit changed. A text with the twin
// in place of x differs from the text's own exactly where x stands. False
// for a text without digits (NAN, INF).
bool TwinText(std::string_view xText, double x, std::string& out) {
    const std::size_t exponent = std::min(xText.find('E'), xText.size());
    const std::string_view mantissa = xText.substr(0, exponent);
    const std::size_t last = mantissa.find_last_of("0123456789");
    const std::size_t first = mantissa.find_first_of("0123456789");
    if (last == std::string_view::npos) return false;
    const char d = xText[last], f = xText[first];
    const std::array<std::pair<std::size_t, char>, 3> changes{{{last, d > '0' ? char(d - 1) : '1'},
                                                               {last, d < '9' ? char(d + 1) : '8'},
                                                               {first, f != '9' ? '9' : '1'}}};
    for (const auto& [at, digit] : changes) {
        out.assign(xText);
        out[at] = digit;
        const double twin = static_cast<double>(StrToFloatDef(out, 0));
        if (std::isfinite(twin) && twin != x) return true;
    }
    return false;
}

// The steps of a text with every step kept (a fold would hide an x, as
// "(0-(0))" becomes one number where x is 0; evaluating them gives the
// folded steps' value), one step for each token, and which of them hold x
// (+1) or -x (-1): the tokens whose bytes differ in the twin's normalised
// text, which has the same shape, so the same tokens. False when such a
// token is no number of value x or -x (x inside a longer run): x then enters
// the value in a way that is not followed, and no derivative is given.
bool StepsWithX(const NormalisedText& text, const NormalisedText& twin, double x, TokenList& tokens,
                StepList& steps, std::int8_t* seeds) {
    if (twin.size != text.size) return false;
    Tokenise(text.view(), tokens);
    StepsFromTokens(tokens, steps, false);
    if (steps.size != tokens.size) return false;
    for (std::size_t k = 0; k < tokens.size; ++k) {
        const Token& t = tokens.tokens[k];
        const Step& s = steps.steps[k];
        seeds[k] = 0;
        if (std::memcmp(text.bytes.data() + t.start, twin.bytes.data() + t.start, t.length) == 0) continue;
        if (s.kind != StepKind::Value) return false;
        if (s.value == x)
            seeds[k] = 1;
        else if (s.value == -x)
            seeds[k] = -1;
        else
            return false;
    }
    return true;
}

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
