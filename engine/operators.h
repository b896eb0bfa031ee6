// Precedence classes and the application of one operator or function, by
// name and by the code a name is resolved to once.
#pragma once

#include <cstdint>
#include <string_view>

#include "dispatch.h"
#include "engine/extended.h"

namespace plotnik {

// 100 one-argument function or "!", 7 "^" "v", 6 "*" "/" "mod", 5 "log",
// 4 "gaus" "los", 3 "hyp" "odl", 2 "min" "maks", 1 "+" "-", 0 anything else.
int Priorytet(std::string_view token);

// Applies name to (l, r); a class-100 name takes l as its argument and
// ignores r. Unknown names give +infinity. May throw EZeroDivide/EOverflow.
Extended WykonajDzialanie(double l, std::string_view name, double r);

// The unrounded result of op on (l, r); the caller rounds it to double.
Extended Apply(Op op, double l, double r);

// Apply with the arithmetic inline, for the evaluator's inner loop.
inline Extended ApplyInline(Op op, double l, double r) {
    if (op >= Op::Add && op <= Op::Div) return Arithmetic(op, l, r);
    return Apply(op, l, r);
}

// The random generator behind "los" and "gaus": one seed, 0 at program start,
// never reseeded.
std::uint32_t Seed();
void SetSeed(std::uint32_t seed); // for tests that need a known start

} // namespace plotnik
