// The second-order jet that carries a whole stretch of x through the
// evaluation (evaluator.h): intervals holding the exact f, f' and f'' of the
// text's function at every x of the stretch, and a bound on how far the
// engine's own rounded value may lie from f there.
#pragma once

#include <cstdint>

#include "dispatch.h"
#include "steps.h"

namespace plotnik {

// A closed interval of reals; every operation on it rounds outward.
struct Range {
    double lo, hi;
};

// No member has a default: the evaluator's stacks of them are left
// uninitialised, and every rule sets every member.
struct Jet {
    Range v, d1, d2; // f, f' and f'' over the stretch, exactly
    double err;      // |the engine's value - f| at every x of the stretch
    bool ok;         // false: f may not be finite and twice differentiable throughout
    bool exact;      // a constant the engine holds exactly (no x, no rounding)
};

// The evaluator's rules for Jet. seeds says which Value steps hold x (+1)
// or -x (-1); x is the stretch, and xErr bounds the gap between an x and
// the value the engine reads from its number text.
struct JetRules {
    const Step* first;
    const std::int8_t* seeds;
    Range x;
    double xErr;

    Jet Number(const Step& s) const {
        const int seed = seeds[&s - first];
        if (seed == 0) return Constant(s.value);
        const double d = seed;
        return {seed > 0 ? x : Range{-x.hi, -x.lo}, {d, d}, {0, 0}, xErr, true, false};
    }
    static Jet Constant(double v) {
        const bool finite = v - v == 0;
        return {{v, v}, {0, 0}, {0, 0}, 0, finite, true};
    }
    static Jet Zero() { return Constant(0); }
    static Jet Function(Op op, const Jet& a);
    static Jet Combine(Op op, const Jet& left, const Jet& right);
};

} // namespace plotnik
