// Conversions to integers as the x87 stores them: x truncated to 64 bits
// (NaN, infinities and |x| >= 2^63 give the integer indefinite, -2^63), the
// low 32 bits kept, then adjusted toward the floor or the ceiling. The
// engine's integer functions and the plot's pixel mapping both use them.
#pragma once

#include <cstdint>

#include "engine/extended.h"

namespace plotnik {

// v truncated toward zero to a 64-bit integer as the x87 stores it: NaN,
// infinities and values out of range give the integer indefinite, -2^63.
template <class Real> std::int64_t Trunc64(Real v) {
    if (!(v >= Real(-0x1p63) && v < Real(0x1p63))) return INT64_MIN;
    return static_cast<std::int64_t>(v);
}

// The low 32 bits of Trunc64: NaN, infinities and |v| >= 2^63 give 0.
inline std::int32_t TruncLow32(Extended v) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(Trunc64(v)));
}

std::int32_t Floor32(double x);    // 32-bit floor
std::int32_t Ceil32(double x);     // 32-bit ceiling
std::int32_t Truncate32(double x); // toward zero, 32-bit
Extended CzescCalkowita(double x); // truncation toward zero, 32-bit

} // namespace plotnik
