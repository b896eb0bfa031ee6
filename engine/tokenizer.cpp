#include "tokenizer.h"

#include "engine/faults.h"
#include "engine/text_rules.h"
#include "names.h"

namespace plotnik {

namespace {

// LowerAscii as a table, for the normaliser's one pass.
constexpr std::array<char, 256> kLower = [] {
    std::array<char, 256> t{};
    for (int c = 0; c < 256; ++c)
        t[c] = LowerAscii(static_cast<char>(c));
    return t;
}();

// What a character is to a run: 0 an operator character, 1 a digit or ".",
// 2 another run character, 3 "e" (which takes in the character after it).
constexpr std::array<std::uint8_t, 256> kRunClass = [] {
    std::array<std::uint8_t, 256> t{};
    for (int c = 0; c < 256; ++c)
        t[c] = kOperatorChar[c] ? 0 : 2;
    for (char c : std::string_view("0123456789."))
        t[static_cast<unsigned char>(c)] = 1;
    t['e'] = 3;
    return t;
}();

// +1 for "(", -1 for ")".
constexpr std::array<std::int8_t, 256> kParenDelta = [] {
    std::array<std::int8_t, 256> t{};
    t['('] = 1;
    t[')'] = -1;
    return t;
}();

} // namespace

// lower case; "-..." -> "0-..."; append "="; "(-" -> "(0-"; at most 1000
// characters; as many "(" as ")".
void Normalise(std::string_view text, NormalisedText& out) {
    out.ok = false;
    out.size = 0;
    if (text.empty()) throw ERangeError();
    // Normalising only adds characters, so a text already too long is out.
    if (text.size() > kMaxText) return;

    // One pass: each of the at most 1000 characters adds at most two.
    char* p = out.bytes.data();
    if (text.front() == '-') *p++ = '0';
    std::ptrdiff_t balance = 0;
    const char* in = text.data();
    const char* const last = in + text.size() - 1;
    for (; in <= last; ++in) {
        const auto c = static_cast<unsigned char>(*in);
        *p++ = kLower[c];
        balance += kParenDelta[c];
        if (c == '(' && in < last && in[1] == '-') *p++ = '0';
    }
    if (text.back() != '=') *p++ = '=';
    const std::size_t length = static_cast<std::size_t>(p - out.bytes.data());
    if (length > kMaxText || balance != 0) return;
    out.size = length;
    out.ok = true;
}

// Runs of run characters (and whatever follows an "e" inside a run) are
// single tokens; a name may start on the last letter of an earlier match.
// The last character (the closing "=") never joins a run.
void Tokenise(std::string_view s, TokenList& out) {
    out.size = 0;
    out.source = s;
    const char* p = s.data();
    const std::size_t n = s.size();
    Token* token = out.tokens.data();
    std::size_t i = 0;
    while (i < n) {
        if (i + 1 < n && !kOperatorChar[static_cast<unsigned char>(p[i])]) {
            const std::size_t start = i;
            bool decimal = true;
            std::uint8_t k = kRunClass[static_cast<unsigned char>(p[i])];
            for (;;) {
                decimal &= k == 1;
                const bool afterE = k == 3;
                if (++i + 1 >= n) break;
                k = kRunClass[static_cast<unsigned char>(p[i])];
                if (k == 0) {
                    if (!afterE) break;
                    k = 2; // taken in after "e": part of the run, no digit
                }
            }
            *token++ = {static_cast<std::uint16_t>(start), static_cast<std::uint16_t>(i - start),
                        TokenKind::Run, Op::Unknown, decimal};
            continue;
        }
        const Cut cut = CutAt(s, i);
        *token++ = {static_cast<std::uint16_t>(cut.start), static_cast<std::uint16_t>(cut.length),
                    cut.length > 1 ? TokenKind::Name : TokenKind::Char, cut.op, false};
        i = cut.start + cut.length;
    }
    out.size = static_cast<std::size_t>(token - out.tokens.data());
}

} // namespace plotnik
