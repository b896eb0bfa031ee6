// The two-stack evaluation of a text's steps, written once over the value
// type that travels between the steps: the engine's point type (a double) or
// the dual number that carries the derivatives along (derivative_rules.h).
#pragma once

#include <array>
#include <cstdint>
#include <stdexcept>

#include "engine/extended.h"
#include "steps.h"

namespace plotnik {

// Runs the steps (the list ends with an End step) and gives the value the
// first End leaves. May throw EZeroDivide or EOverflow.
Extended EvaluateSteps(const StepList& steps);

// What the evaluation asks of a value type; Rules is a small object that the
// compiler inlines:
//   Value Number(const Step& s)        the value of a Value step
//   Value Zero()                       what "(" and the stack's bottom add to
//   Value Function(Op op, const Value&) a class-100 name (op may be Unknown)
//   Value Combine(Op op, const Value&, const Value&) a two-operand name
// Each rounds its result to double as the point type does.
//
// One left-to-right pass: numbers are pushed; "=" and ")" apply what is
// stacked until they may pass; an operator is pushed over a lower class (a
// function always), applies a higher one, and takes the place of an equal
// one after applying it, which makes equal classes left-associative.
// The list always ends with "=", and the first "=" ends the evaluation.
//
// The two stacks and the parenthesis marks: popping below the bottom
// re-reads slot 0 (entry 0). A function takes the top value alone: the slot
// above it, its right operand by the stack's rules, never changes its
// result, so it is not read. The arrays are left uninitialised and the
// counts are plain locals, which the compiler keeps in registers.
template <class Rules> auto EvaluateStepsWith(const StepList& steps, Rules& rules) {
    using Value = decltype(rules.Zero());
    constexpr std::size_t kStack = 1000;
    // An operator on the stack, resolved once to its class and code.
    struct Operator {
        int cls;
        Op op;
    };
    constexpr Operator kPlus{1, Op::Add};

    std::array<Value, kStack> values;
    std::array<Operator, kStack> ops;
    std::array<std::uint32_t, kStack> marks;
    std::size_t nv = 1, no = 1, nm = 0;
    values[0] = rules.Zero();
    ops[0] = kPlus;

    auto pushValue = [&](const Value& v) {
        if (nv >= kStack) throw std::logic_error("value stack overflow");
        values[nv++] = v;
    };
    auto popValue = [&]() -> const Value& {
        if (nv > 0) --nv;
        return values[nv];
    };
    auto pushOperator = [&](Operator op) {
        if (no >= kStack) throw std::logic_error("operator stack overflow");
        ops[no++] = op;
    };
    auto popOperator = [&] {
        if (no > 0) --no;
        return ops[no];
    };
    auto apply = [&](Operator f) {
        if (f.cls == 100) {
            const Value a = popValue();
            pushValue(rules.Function(f.op, a));
            return;
        }
        const Value right = popValue();
        const Value left = popValue();
        pushValue(rules.Combine(f.op, left, right));
    };

    for (const Step* step = steps.steps.data();;) {
        switch (step->kind) {
        case StepKind::Value:
            pushValue(rules.Number(*step));
            ++step;
            continue;
        case StepKind::Overflow:
            RaiseOverflow();
        case StepKind::End:
            while (no != 0 || nv != 1)
                apply(popOperator());
            return values[0];
        case StepKind::Open:
            if (nm >= kStack) throw std::logic_error("mark stack overflow");
            marks[nm++] = static_cast<std::uint32_t>(no);
            pushValue(rules.Zero());
            pushOperator(kPlus);
            ++step;
            continue;
        case StepKind::Close: {
            // A ")" that closes no "(" takes the bottom entry as its mark: it
            // applies the operators above entry 0, which stays, so no class-100
            // operator can reach the bottom and the "=" still ends the text.
            const std::size_t mark = nm > 0 ? marks[nm - 1] : 1;
            while (mark < no)
                apply(popOperator());
            if (nm > 0) --nm;
            ++step;
            continue;
        }
        case StepKind::Operator:
            break;
        }
        // An operator may stay for several rounds against the stack.
        const Operator op{step->cls, step->op};
        for (;;) {
            const int g = no > 0 ? ops[no - 1].cls : op.cls;
            if (g < op.cls || op.cls == 100) {
                pushOperator(op);
                break;
            }
            if (g > op.cls) {
                apply(popOperator());
                continue;
            }
            apply(popOperator()); // an equal class is never a function's
            pushOperator(op);
            break;
        }
        ++step;
    }
}

} // namespace plotnik
