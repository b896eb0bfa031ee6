#include "tokenizer.h"

#include <algorithm>

#include "faults.h"

namespace plotnik {

namespace {

constexpr char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// The 23 operator characters; every other byte is a run character.
constexpr std::array<bool, 256> kOperatorChar = [] {
    std::array<bool, 256> t{};
    for (char c : std::string_view("!acghilmnopstvz^*/+-()="))
        t[static_cast<unsigned char>(c)] = true;
    return t;
}();

constexpr bool IsRunChar(char c) { return !kOperatorChar[static_cast<unsigned char>(c)]; }

// The names the tokenizer recognises, by length.
constexpr std::string_view kNames2[] = {"le", "ln", "pi", "tg"};
constexpr std::string_view kNames3[] = {"abs", "atg", "cos", "cot", "ctg", "htg", "hyp", "int", "log",
                                        "los", "min", "mod", "nad", "odl", "pod", "sin", "sqr", "tan"};
constexpr std::string_view kNames4[] = {"acos", "acot", "actg", "asin", "atan", "gaus", "hatg", "hcos",
                                        "hcot", "hctg", "hsin", "htan", "maks", "sign", "znak"};
constexpr std::string_view kNames5[] = {"hacos", "hacot", "hactg", "hasin", "hatan"};

template <std::size_t N>
bool InList(const std::string_view (&names)[N], std::string_view s) {
    for (std::string_view name : names)
        if (name == s) return true;
    return false;
}

bool IsName(std::string_view s) {
    switch (s.size()) {
    case 2: return InList(kNames2, s);
    case 3: return InList(kNames3, s);
    case 4: return InList(kNames4, s);
    case 5: return InList(kNames5, s);
    default: return false;
    }
}

} // namespace

// lower case; "-..." -> "0-..."; append "="; "(-" -> "(0-"; at most 1000
// characters; as many "(" as ")".
void Normalizuj(std::string_view text, NormalisedText& out) {
    out.ok = false;
    out.size = 0;
    if (text.empty()) throw ERangeError();
    // Normalising only adds characters, so a text already too long is out.
    if (text.size() > kMaxText) return;

    const bool leadingMinus = text.front() == '-';
    const bool closingEquals = text.back() == '=';
    std::size_t open = 0, close = 0, openMinus = 0;
    for (std::size_t k = 0; k < text.size(); ++k) {
        const char c = text[k];
        if (c == '(') {
            ++open;
            if (k + 1 < text.size() && text[k + 1] == '-') ++openMinus;
        } else if (c == ')') {
            ++close;
        }
    }
    const std::size_t length = text.size() + (leadingMinus ? 1 : 0) + (closingEquals ? 0 : 1) + openMinus;
    if (length > kMaxText) return;
    if (open != close) return;

    char* p = out.bytes.data();
    if (leadingMinus) *p++ = '0';
    for (std::size_t k = 0; k < text.size(); ++k) {
        const char c = Lower(text[k]);
        *p++ = c;
        if (c == '(' && k + 1 < text.size() && text[k + 1] == '-') *p++ = '0';
    }
    if (!closingEquals) *p++ = '=';
    out.size = static_cast<std::size_t>(p - out.bytes.data());
    out.ok = true;
}

// Runs of run characters (and whatever follows an "e" inside a run) are
// single tokens; a name may start on the last letter of an earlier match.
void Tokenizuj(std::string_view s, TokenList& out) {
    out.size = 0;
    const std::size_t n = s.size();
    std::size_t runStart = 0, runLength = 0;
    bool afterE = false;
    std::size_t i = 0;
    while (i < n) {
        const char c = s[i];
        if (i + 1 < n && (IsRunChar(c) || afterE)) {
            if (runLength == 0) runStart = i;
            ++runLength;
            afterE = c == 'e';
            ++i;
            continue;
        }
        if (runLength != 0) {
            out.tokens[out.size++] = s.substr(runStart, runLength);
            runLength = 0;
        }
        std::size_t start = i, length = 1;
        for (std::size_t k = 2; k <= 5; ++k) {
            if (IsName(s.substr(i, k))) {
                start = i;
                length = k;
                i += k - 1;
            }
        }
        out.tokens[out.size++] = s.substr(start, length);
        ++i;
    }
}

} // namespace plotnik
