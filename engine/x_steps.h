// The steps of a text with x put in, and which of them hold x: what lets
// a value type other than the point's follow x through the evaluation (the
// derivatives' dual numbers, the enclosures' intervals).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "steps.h"
#include "tokenizer.h"

namespace plotnik {

// The text of another number with the same shape as xText (same length,
// sign and exponent), whose value differs from x's: its last significant
// digit moved by one, or else its first digit changed. A text with the twin
// in place of x differs from the text's own exactly where x stands. False
// for a text without digits (NAN, INF).
bool TwinText(std::string_view xText, double x, std::string& out);

// The steps of a text with every step kept (a fold would hide an x, as
// "(0-(0))" becomes one number where x is 0; evaluating them gives the
// folded steps' value), one step for each token, and which of them hold x
// (+1) or -x (-1): the tokens whose bytes differ in the twin's normalised
// text, which has the same shape, so the same tokens. False when such a
// token is no number of value x or -x (x inside a longer run): x then enters
// the value in a way that is not followed.
bool StepsWithX(const NormalisedText& text, const NormalisedText& twin, double x, TokenList& tokens,
                StepList& steps, std::int8_t* seeds);

} // namespace plotnik
