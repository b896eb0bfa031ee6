// Normalisation and tokenisation: the first two stages of ObliczWyrazenie.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "dispatch.h"
#include "engine/text_rules.h"

namespace plotnik {

inline constexpr std::size_t kMaxTokens = 1001;

// The normalised text, in a fixed buffer: lower case, "0" before a leading
// "-", "(-" as "(0-", a closing "=". ok is false for a rejected text.
struct NormalisedText {
    std::array<char, 2 * kMaxText + 2> bytes; // room to write before the length test
    std::size_t size = 0;
    bool ok = false;
    std::string_view view() const { return {bytes.data(), size}; }
};

// Throws ERangeError for an empty text.
void Normalise(std::string_view text, NormalisedText& out);

// What made a token: a run of run characters (possibly a number), a name of
// the vocabulary, or a single operator character.
enum class TokenKind : std::uint8_t { Run, Name, Char };

struct Token {
    std::uint16_t start;
    std::uint16_t length;
    TokenKind kind;
    Op op;        // names and operator characters, resolved while cutting
    bool decimal; // a run of digits and "." only
};

// Tokens are places in the normalised text; the last is always "=". The
// array is left uninitialised: only the first size entries are ever read.
struct TokenList {
    std::string_view source;
    std::array<Token, kMaxTokens> tokens;
    std::size_t size = 0;
    std::string_view text(std::size_t k) const { return {source.data() + tokens[k].start, tokens[k].length}; }
};

void Tokenise(std::string_view normalised, TokenList& out);

} // namespace plotnik
