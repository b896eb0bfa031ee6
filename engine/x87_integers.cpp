#include "x87_integers.h"

#include <cmath>

namespace plotnik {

namespace {

// x truncated to a 64-bit integer as the x87 stores it: NaN, infinities and
// values out of range give the integer indefinite, -2^63, whose low half is 0.
std::int64_t Trunc64(double x) {
    if (!(x >= -0x1p63 && x < 0x1p63)) return INT64_MIN;
    return static_cast<std::int64_t>(x);
}

} // namespace

std::int32_t Floor32(double x) {
    std::uint32_t v = static_cast<std::uint32_t>(Trunc64(x));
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
