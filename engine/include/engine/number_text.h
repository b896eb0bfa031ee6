// The number texts every part of the program reads and writes: general
// format with 15 significant digits, "." as the decimal separator always.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "engine/extended.h"

namespace plotnik {

// "NAN", "INF", "-INF", fixed notation for exponents -3..15, else d.dddE±x.
std::string FloatToStr(Extended value);

// Same text appended to out (no allocation when out has room).
void AppendFloatText(std::string& out, Extended value);

// The same for a double, which most callers have: the same text, faster.
std::string FloatToStr(double value);
void AppendFloatText(std::string& out, double value);

// Spaces, sign, digits[.digits][e[sign]digits], spaces; anything else, or a
// value beyond the extended range, gives def. Never throws.
Extended StrToFloatDef(std::string_view text, Extended def);

// StrToFloatDef(text, 0) for a text of digits and "." only that begins with
// a digit, by the same exact path, without the general syntax checks.
Extended ReadDecimal(std::string_view text);

// The same for the run of digits and "." that starts at p (a digit) and ends
// before end or at the first other character; p is left after the run.
Extended ReadDecimalRun(const char*& p, const char* end);

// Rounds to a multiple of 10^digit (the program uses -9). A value whose
// quotient leaves the 64-bit integer range is returned unrounded.
double RoundTo(double value, int digit);

namespace detail {

// |v| to 18 significant digits, ties to even: d1..d18 and X with
// |v| = 0.d1d2... * 10^X. Two ways, which must agree: the library's exact
// conversion, and integer arithmetic for doubles from 1e-5 to 1e18.
struct Digits18 {
    std::array<char, 18> d;
    int exponent;
};
Digits18 EighteenDigitsByLibrary(Extended magnitude);
bool EighteenDigitsExact(double magnitude, Digits18& out);

} // namespace detail

} // namespace plotnik
