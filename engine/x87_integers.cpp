/*
 * Rounds doubles to wrapping 32-bit integers, with Truncate32 choosing the floor or the ceiling by
 * sign.
 */
#include "engine/x87_integers.h"

#include <cmath>

namespace plotnik {

std::int32_t Floor32(double x) {
    std::uint32_t v = static_cast<std::uint32_t>(Trunc64(x));
    // For -2.5 the fraction is -0.5, so -2 becomes -3; unsigned v wraps without overflow.
    if (x - std::trunc(x) < 0) --v;
    return static_cast<std::int32_t>(v);
}

std::int32_t Ceil32(double x) {
    std::uint32_t v = static_cast<std::uint32_t>(Trunc64(x));
    if (x - std::trunc(x) > 0) ++v;
    return static_cast<std::int32_t>(v);
}

std::int32_t Truncate32(double x) {
    return x >= 0 ? Floor32(x) : Ceil32(x);
}

Extended CzescCalkowita(double x) {
    return Truncate32(x);
}

} // namespace plotnik
