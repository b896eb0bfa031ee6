// Precedence classes and the application of one operator or function.
#pragma once

#include <cstdint>
#include <string_view>

#include "extended.h"

namespace plotnik {

// 100 one-argument function or "!", 7 "^" "v", 6 "*" "/" "mod", 5 "log",
// 4 "gaus" "los", 3 "hyp" "odl", 2 "min" "maks", 1 "+" "-", 0 anything else.
int Priorytet(std::string_view token);

// Applies name to (l, r); a class-100 name takes l as its argument and
// ignores r. Unknown names give +infinity. May throw EZeroDivide/EOverflow.
Extended WykonajDzialanie(double l, std::string_view name, double r);

// Integer helpers: x truncated to 64 bits as the x87 does (NaN, infinities and
// |x| >= 2^63 give the integer indefinite), low 32 bits, then adjusted.
std::int32_t Podloga32(double x);     // 32-bit floor
std::int32_t Sufit32(double x);       // 32-bit ceiling
std::int32_t Obetnij32(double x);     // toward zero, 32-bit
Extended CzescCalkowita(double x);    // truncation toward zero, 32-bit

// The random generator behind "los" and "gaus": one seed, 0 at program start,
// never reseeded.
std::uint32_t Ziarno();
void UstawZiarno(std::uint32_t seed); // for tests that need a known start

} // namespace plotnik
