// Written by scripts/extremum-truths.py (mpmath at 50 digits); do not edit.
// {function, angle unit, a, b, least value, greatest value} over [a, b].
#pragma once

namespace plotnik::truths {

struct ExtremumTruth {
    const char* function;
    int unit;
    double a, b;
    const char* least;
    const char* greatest;
};

inline constexpr ExtremumTruth kExtremumTruths[] = {
    {"sin(x)*x", 1, -10, 10, "-5.440211108893698134047477", "7.916727371587781849788581"},
    {"sin(x)*x", 0, -300, 300, "-2.758488052733279037653621e+2", "1.042614589241735296391795e+2"},
    {"sin(x)*x", 2, -250, 350, "-3.064986725259198930726246e+2", "1.158460654713039218213106e+2"},
    {"x^3-3*x", 1, -1.5, 2.5, "-2.0", "8.125"},
    {"x^2+3*x-1", 1, -10, 10, "-3.25", "1.29e+2"},
    {"sqr(abs(x))*cos(3*x)", 1, -10, 10, "-3.07045985808931302764449", "2.894977366664851850008604"},
    {"cos(x)/(2+sin(3*x))", 1, -7, 4, "-8.802649258517185803233831e-1", "8.802649258517185803233831e-1"},
    {"x/20+2/(1+1e10*(x-0.1234567)^2)", 1, -10, 10, "-4.999999999980484830110615e-1",
     "2.006172835000031250127418"},
    {"sqr(x)", 1, -10, 10, "0", "3.162277660168379331998894"},
};

} // namespace plotnik::truths
