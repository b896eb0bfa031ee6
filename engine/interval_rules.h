// The interval that carries a whole stretch of x through the evaluation
// (evaluator.h): every value the point path gives at some x of the stretch,
// rounding included, lies inside it, and it says whether some x may give
// NaN or a fault.
#pragma once

#include <cstdint>
#include <limits>

#include "dispatch.h"
#include "steps.h"

namespace plotnik {

struct Interval {
    double lo, hi;  // the numbers (infinities included), when hasNumber
    bool hasNumber; // false: no x of the stretch gives a number here
    bool mayBeNan;  // some x may give NaN
    bool mayFault;  // some x may raise a fault (the whole evaluation stops there)

    // Left uninitialised, as the evaluator's stacks want it (a thousand
    // slots cleared on every evaluation would cost more than the rules).
    Interval() = default;
    constexpr Interval(double lo, double hi, bool hasNumber = true, bool mayBeNan = false,
                       bool mayFault = false)
        : lo(lo), hi(hi), hasNumber(hasNumber), mayBeNan(mayBeNan), mayFault(mayFault) {}

    static Interval Point(double v);
    // Anything at all: what a rule gives where it cannot say more.
    static Interval Everything(bool fault = true) {
        constexpr double inf = std::numeric_limits<double>::infinity();
        return {-inf, inf, true, true, fault};
    }
};

// Whether [lo, hi] may hold offset + k period for a whole k, with a margin
// for the rounding of the point rules' reduction (the peaks, poles and
// domain edges of the angle functions; the jets use it too).
bool MayHold(double lo, double hi, long double offset, long double period);

inline constexpr long double kPiLong = 3.14159265358979323846264338327950288L;

// The evaluator's rules for Interval. seeds says which Value steps hold x
// (+1) or -x (-1): those take x, the interval of the stretch's x values.
struct IntervalRules {
    const Step* first;
    const std::int8_t* seeds;
    double xLo, xHi;

    Interval Number(const Step& s) const {
        const int seed = seeds[&s - first];
        if (seed == 0) return Interval::Point(s.value);
        if (seed > 0) return {xLo, xHi};
        return {-xHi, -xLo};
    }
    static Interval Zero() { return Interval::Point(0); }
    static Interval Function(Op op, const Interval& a);
    static Interval Combine(Op op, const Interval& left, const Interval& right);
};

} // namespace plotnik
