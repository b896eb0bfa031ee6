// The number texts every part of the program reads and writes: general
// format with 15 significant digits, "." as the decimal separator always.
#pragma once

#include <string>
#include <string_view>

#include "extended.h"

namespace plotnik {

// "NAN", "INF", "-INF", fixed notation for exponents -3..15, else d.dddE±x.
std::string FloatToStr(Extended value);

// Same text appended to out (no allocation when out has room).
void AppendFloatText(std::string& out, Extended value);

// Spaces, sign, digits[.digits][e[sign]digits], spaces; anything else, or a
// value beyond the extended range, gives def. Never throws.
Extended StrToFloatDef(std::string_view text, Extended def);

// Rounds to a multiple of 10^digit (the program uses -9). A value whose
// quotient leaves the 64-bit integer range is returned unrounded.
double RoundTo(double value, int digit);

} // namespace plotnik
