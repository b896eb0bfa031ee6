#include "tokenizer.h"

#include <algorithm>

#include "faults.h"

namespace plotnik {

namespace {

// Only "A" to "Z" change; bytes above 127 stay as they are.
constexpr std::array<char, 256> kLower = [] {
    std::array<char, 256> t{};
    for (int c = 0; c < 256; ++c)
        t[c] = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return t;
}();

// The 23 operator characters; every other byte is a run character.
constexpr std::array<bool, 256> kOperatorChar = [] {
    std::array<bool, 256> t{};
    for (char c : std::string_view("!acghilmnopstvz^*/+-()="))
        t[static_cast<unsigned char>(c)] = true;
    return t;
}();

// What a character is to a run: 0 an operator character, 1 a digit or ".",
// 2 another run character, 3 "e" (which takes in the character after it).
constexpr std::array<std::uint8_t, 256> kRunClass = [] {
    std::array<std::uint8_t, 256> t{};
    for (int c = 0; c < 256; ++c) t[c] = kOperatorChar[c] ? 0 : 2;
    for (char c : std::string_view("0123456789.")) t[static_cast<unsigned char>(c)] = 1;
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

// Besides the vocabulary's names of two or more letters, the tokenizer cuts
// out the two constants, which are no operators.
constexpr Named kConstants[] = {{"le", Op::Unknown}, {"pi", Op::Unknown}};

// Names grouped by first letter and length, with their operators ("le" and
// "pi" have none), so one position is tested against a handful of keys.
struct NameEntry {
    std::uint64_t key;
    Op op;
};

struct NameTable {
    std::array<std::uint8_t, 256> group{};                        // letter -> group + 1, 0 for none
    std::array<std::array<std::array<NameEntry, 6>, 4>, 13> entries{}; // group, length - 2
    std::array<std::array<std::uint8_t, 4>, 13> count{};
};

constexpr NameTable kNameTable = [] {
    NameTable t;
    std::uint8_t groups = 0;
    auto add = [&](const Named& named) {
        if (named.name.size() < 2) return;
        const auto first = static_cast<unsigned char>(named.name[0]);
        if (t.group[first] == 0) t.group[first] = ++groups;
        const std::size_t g = t.group[first] - 1, len = named.name.size() - 2;
        t.entries[g][len][t.count[g][len]++] = {PackName(named.name), named.op};
    };
    for (const Named& named : kConstants) add(named);
    for (const Named& named : kVocabulary) add(named);
    return t;
}();

// Single operator characters that are operators by themselves.
constexpr std::array<Op, 256> kCharOps = [] {
    std::array<Op, 256> t{};
    t['+'] = Op::Add;
    t['-'] = Op::Sub;
    t['*'] = Op::Mul;
    t['/'] = Op::Div;
    t['^'] = Op::Pow;
    t['v'] = Op::Root;
    t['!'] = Op::Fact;
    return t;
}();

// The k bytes at i (fewer bytes than k cannot form a name).
std::uint64_t Window(std::string_view s, std::size_t i, std::size_t k) {
    if (i + k > s.size()) return ~std::uint64_t{0};
    return PackName(s.substr(i, k));
}

// The name of length k at position i, if any: its operator, or nullptr.
const NameEntry* FindName(std::string_view s, std::size_t i, std::size_t k) {
    const std::uint8_t g = kNameTable.group[static_cast<unsigned char>(s[i])];
    if (g == 0) return nullptr;
    const std::uint8_t count = kNameTable.count[g - 1][k - 2];
    if (count == 0) return nullptr;
    const std::uint64_t key = Window(s, i, k);
    for (std::uint8_t e = 0; e < count; ++e)
        if (kNameTable.entries[g - 1][k - 2][e].key == key) return &kNameTable.entries[g - 1][k - 2][e];
    return nullptr;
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
void Tokenizuj(std::string_view s, TokenList& out) {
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
            *token++ = {static_cast<std::uint16_t>(start), static_cast<std::uint16_t>(i - start), TokenKind::Run,
                        Op::Unknown, decimal};
            continue;
        }
        const char c = p[i];
        std::size_t start = i, length = 1;
        Op op = kCharOps[static_cast<unsigned char>(c)];
        // Each longer test starts where the last match ended: on its last letter.
        if (kNameTable.group[static_cast<unsigned char>(c)] != 0) {
            for (std::size_t k = 2; k <= 5; ++k) {
                if (const NameEntry* name = FindName(s, i, k)) {
                    op = name->op;
                    start = i;
                    length = k;
                    i += k - 1;
                }
            }
        }
        *token++ = {static_cast<std::uint16_t>(start), static_cast<std::uint16_t>(length),
                    length > 1 ? TokenKind::Name : TokenKind::Char, op, false};
        ++i;
    }
    out.size = static_cast<std::size_t>(token - out.tokens.data());
}

} // namespace plotnik
