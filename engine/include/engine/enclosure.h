// What a function text gives over a whole stretch of x at once: an interval
// certain to hold the value the point path gives (Sampler::Value) at every
// x of the stretch, rounding included, and whether some x there may give
// NaN or a fault.
#pragma once

#include <memory>
#include <string_view>

namespace plotnik {

struct Enclosure {
    bool known = false;     // false: nothing is said
    bool followed = true;   // false: x is not followed through the text (x inside a longer name or number)
    bool hasNumber = false; // some x may give a number, and it lies in [lo, hi]
    double lo = 0, hi = 0;
    bool mayBeNan = true; // some x may give NaN (undefined)
    bool mayFault = true; // some x may raise a fault
};

// f, f' and f'' of the function the text denotes (the engine's reading:
// its grammar, quirks, unit and constants) over every real x of [a, b],
// and how far the engine's own value there may lie from f.
struct JetEnclosure {
    // false: nothing is said (f may not be twice differentiable, finite and
    // defined on all of [a, b])
    bool known = false;
    double lo = 0, hi = 0;     // f(x), every x in [a, b]
    double d1Lo = 0, d1Hi = 0; // f'(x)
    double d2Lo = 0, d2Hi = 0; // f''(x)
    double rounding = 0;       // |Sampler::Value at x - f(x)| <= rounding for every x in [a, b]
};

class EnclosureSampler {
  public:
    EnclosureSampler();
    ~EnclosureSampler();
    EnclosureSampler(const EnclosureSampler&) = delete;
    EnclosureSampler& operator=(const EnclosureSampler&) = delete;
    EnclosureSampler(EnclosureSampler&&) noexcept;
    EnclosureSampler& operator=(EnclosureSampler&&) noexcept;

    // F, taken as Sampler::Value takes it, over every x with a <= x <= b.
    Enclosure Over(std::string_view F, double a, double b);

    // F's jets, F taken as Sampler::Value takes it, over every x with
    // a <= x <= b (a == b: one point).
    JetEnclosure JetOver(std::string_view F, double a, double b);

  private:
    Enclosure OverOneForm(std::string_view F, double a, double b);
    JetEnclosure JetOverOneForm(std::string_view F, double a, double b);
    bool StepsOfOneForm(std::string_view F, double a, double b, double& xLo, double& xHi);
    struct Work;
    std::unique_ptr<Work> work_;
};

} // namespace plotnik
