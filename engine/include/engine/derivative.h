// f, f' and f'' at one x: the same evaluation as the value's, carried out on
// dual numbers, so that every rule of the language is differentiated exactly
// as it is evaluated. Where a derivative does not exist (a corner, a jump, a
// pole, a domain edge, a random draw, an undefined or faulting point) there
// is no number for it.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace plotnik {

struct PointDerivatives {
    double value = 0;             // f(x), bit for bit the value Sampler::Value gives
    std::optional<double> first;  // f'(x)
    std::optional<double> second; // f''(x); never without f'(x)
};

// Differentiates function texts at given values of x; like Sampler, it keeps
// its buffers between calls.
class DerivativeSampler {
  public:
    DerivativeSampler();
    ~DerivativeSampler();
    DerivativeSampler(const DerivativeSampler&) = delete;
    DerivativeSampler& operator=(const DerivativeSampler&) = delete;

    // F, taken as it stands, at x: x's number text put in place of every "x"
    // as Sampler::Value puts it, the derivatives taken at the value of that
    // text. Throws what ObliczWyrazenie throws (and only when it does).
    PointDerivatives At(std::string_view F, double x);

    // The compute action's function text (PrepareFunction) at x: an empty
    // text is 0, with 0 for both derivatives.
    PointDerivatives PreparedAt(std::string_view prepared, double x);

    // The number text of the x that At last put in.
    std::string_view XText() const { return xText_; }

  private:
    struct Work;
    std::unique_ptr<Work> work_;
    std::string xText_, text_, shape_, twinX_, twinText_;
};

// The compute action's derivatives of f at x: f prepared, then At.
PointDerivatives DerivativesAt(std::string_view f, double x);

} // namespace plotnik
