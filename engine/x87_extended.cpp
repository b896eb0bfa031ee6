// The x87 backend's number texts, by the C library (compiled only in the
// x87 build).
#include <charconv>
#include <cstdlib>
#include <limits>
#include <locale.h>

#include "engine/extended.h"

namespace plotnik {

namespace {

locale_t CLocale() {
    static locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    return c;
}

} // namespace

char* ScientificText17(Extended magnitude, char* buf) {
    // A value that is a double goes the double's (faster) way: the same digits.
    const bool fitsDouble = magnitude <= std::numeric_limits<double>::max();
    const double asDouble = fitsDouble ? static_cast<double>(magnitude) : 0.0;
    if (fitsDouble && static_cast<Extended>(asDouble) == magnitude)
        return std::to_chars(buf, buf + 64, asDouble, std::chars_format::scientific, 17).ptr;
    return std::to_chars(buf, buf + 64, magnitude, std::chars_format::scientific, 17).ptr;
}

Extended ParseDecimalText(const char* text) {
    return strtold_l(text, nullptr, CLocale());
}

} // namespace plotnik
