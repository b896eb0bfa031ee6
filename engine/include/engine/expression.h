// The engine's entry points: evaluate a text, put a value in place of x.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "engine/extended.h"
#include "engine/text_rules.h"

namespace plotnik {

// Normalises, tokenises and evaluates text. A rejected text (over 1000
// characters after normalisation, unequal parenthesis counts) gives 0; an
// empty text throws ERangeError; faults throw EZeroDivide or EOverflow.
Extended ObliczWyrazenie(std::string_view text);

// A function text as the compute action evaluates it: every space removed,
// the ASCII capitals lower-cased.
std::string PrepareFunction(std::string_view f);

// f with every lower-case "x" replaced by "(" + x + ")".
std::string PodstawX(std::string_view f, std::string_view x);
void PodstawX(std::string_view f, std::string_view x, std::string& out);

// True when the text, read as the engine reads it, applies a sine, cosine,
// tangent or cotangent: a function of an angle, whose x axis reads best in
// steps of the angle unit.
bool TakesAnAngle(std::string_view text);

// True when the token starts with a digit or is exactly "pi" or "le".
bool JestLiczba(std::string_view token);

} // namespace plotnik
