/*
 * Marks which evaluation steps hold x by comparing a text with a twin of equal length that has
 * another number in x's place. TwinText makes that number. Once both texts are normalised,
 * StepsWithX tokenises only the first, since its token offsets serve for the twin too.
 */
#include "x_steps.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <utility>

#include "engine/number_text.h"

namespace plotnik {

bool TwinText(std::string_view xText, double x, std::string& out) {
    const std::size_t exponent = std::min(xText.find('E'), xText.size());
    const std::string_view mantissa = xText.substr(0, exponent);
    const std::size_t last = mantissa.find_last_of("0123456789");
    const std::size_t first = mantissa.find_first_of("0123456789");
    if (last == std::string_view::npos) return false;
    const char d = xText[last], f = xText[first];
    const std::array<std::pair<std::size_t, char>, 3> changes{{{last, d > '0' ? char(d - 1) : '1'},
                                                               {last, d < '9' ? char(d + 1) : '8'},
                                                               {first, f != '9' ? '9' : '1'}}};
    // Tried in order until one reads back as a finite value other than x: 1.5 gives 1.4, then 1.6,
    // then 9.5.
    for (const auto& [at, digit] : changes) {
        out.assign(xText);
        out[at] = digit;
        const double twin = static_cast<double>(StrToFloatDef(out, 0));
        if (std::isfinite(twin) && twin != x) return true;
    }
    return false;
}

bool StepsWithX(const NormalisedText& text, const NormalisedText& twin, double x, TokenList& tokens,
                StepList& steps, std::int8_t* seeds) {
    if (twin.size != text.size) return false;
    Tokenise(text.view(), tokens);
    StepsFromTokens(tokens, steps, false);
    if (steps.size != tokens.size) return false;
    for (std::size_t k = 0; k < tokens.size; ++k) {
        const Token& t = tokens.tokens[k];
        const Step& s = steps.steps[k];
        // The caller's array needs room for tokens.size entries; a false return may leave it
        // partly filled.
        seeds[k] = 0;
        if (std::memcmp(text.bytes.data() + t.start, twin.bytes.data() + t.start, t.length) == 0) continue;
        if (s.kind != StepKind::Value) return false;
        // Where x is 0 this test also matches -0, so the seed is 1, not -1.
        if (s.value == x)
            seeds[k] = 1;
        else if (s.value == -x)
            seeds[k] = -1;
        else
            return false;
    }
    return true;
}

} // namespace plotnik
