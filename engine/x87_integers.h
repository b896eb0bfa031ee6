// Conversions to integers as the x87 stores them: x truncated to 64 bits
// (NaN, infinities and |x| >= 2^63 give the integer indefinite, -2^63), the
// low 32 bits kept, then adjusted toward the floor or the ceiling.
#pragma once

#include <cstdint>

#include "engine/extended.h"

namespace plotnik {

std::int32_t Floor32(double x);    // 32-bit floor
std::int32_t Ceil32(double x);     // 32-bit ceiling
std::int32_t Truncate32(double x); // toward zero, 32-bit
Extended CzescCalkowita(double x); // truncation toward zero, 32-bit

} // namespace plotnik
