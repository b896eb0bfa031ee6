// Normalisation and tokenisation: the first two stages of ObliczWyrazenie.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace plotnik {

inline constexpr std::size_t kMaxText = 1000;   // after normalisation
inline constexpr std::size_t kMaxTokens = 1001;

// The normalised text, in a fixed buffer: lower case, "0" before a leading
// "-", "(-" as "(0-", a closing "=". ok is false for a rejected text.
struct NormalisedText {
    std::array<char, kMaxText + 1> bytes;
    std::size_t size = 0;
    bool ok = false;
    std::string_view view() const { return {bytes.data(), size}; }
};

// Throws ERangeError for an empty text.
void Normalizuj(std::string_view text, NormalisedText& out);

// Tokens are views into the normalised text; the last is always "=".
struct TokenList {
    std::array<std::string_view, kMaxTokens> tokens;
    std::size_t size = 0;
};

void Tokenizuj(std::string_view normalised, TokenList& out);

} // namespace plotnik
