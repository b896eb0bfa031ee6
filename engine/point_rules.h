// The engine's point type for the evaluator: doubles between the steps, each
// operation computed in extended precision and rounded to double.
#pragma once

#include "functions_by_code.h"
#include "operators.h"
#include "steps.h"

namespace plotnik {

struct PointRules {
    static double Number(const Step& s) { return s.value; }
    static double Zero() { return 0; }

    // A word outside the vocabulary with a function's class gives infinity.
    static double Function(Op op, double a) {
        return ToDouble(op == Op::Unknown ? kInf : ApplyFunctionCode(op, a));
    }

    // A two-operand result rounded to double. A sum with a zero is exact, so
    // double arithmetic gives its bits (signed zeros and NaNs included)
    // without the round trip through the x87 registers; every "(" and the
    // bottom of the stack add a zero to what they close.
    static double Combine(Op op, double left, double right) {
        if (op == Op::Add && left == 0) return left + right;
        return ToDouble(ApplyInline(op, left, right));
    }
};

} // namespace plotnik
