// The dual number that carries a function's derivatives through the same
// evaluation as its value (evaluator.h), and its rules: one per name of the
// vocabulary, each beside the point rule's own case split.
#pragma once

#include <cstdint>

#include "dispatch.h"
#include "steps.h"

namespace plotnik {

// The derivatives are kept in the widest type the processor has: the values
// between the steps are doubles, so that their rounding, not the slopes',
// bounds the error of f' and f''.
using Slope = double;

// One side of a point: f(x + s t) = value + d1 t + d2 t^2 / 2 + o(t^2) for
// small t >= 0, s = +1 on the right and -1 on the left. d1 NaN: that side has
// no expansion (a jump, an undefined neighbour, a random draw); d2 NaN alone:
// no second-order term.
struct Side {
    Slope d1, d2;
};

// A value with its two one-sided expansions. A rule that branches on the
// value (a corner, a jump, a domain edge) follows each side on its own, so a
// one-sided number never stands for a derivative: f' exists where the two
// sides agree (DerivativesOf).
struct Dual {
    double value;
    Side right, left;
};

// The evaluator's rules for Dual. The value of every step is the point
// rule's own result (PointRules), bit for bit. seeds says, step by step,
// which Value steps hold x (+1) or -x (-1); those take their value from x,
// the rest are constants.
struct DualRules {
    const Step* first;
    const std::int8_t* seeds;
    double x;

    Dual Number(const Step& s) const {
        const int seed = seeds[&s - first];
        if (seed == 0) return {s.value, {0, 0}, {0, 0}};
        const Slope d = seed;
        return {seed * x, {d, 0}, {-d, 0}};
    }
    static Dual Zero() { return {0, {0, 0}, {0, 0}}; }
    static Dual Function(Op op, const Dual& a);
    static Dual Combine(Op op, const Dual& left, const Dual& right);
};

// f' and f'' of a Dual: present where both sides exist, are finite and agree.
struct Slopes {
    bool hasFirst = false, hasSecond = false;
    Slope first = 0, second = 0;
};
Slopes DerivativesOf(const Dual& f);

} // namespace plotnik
