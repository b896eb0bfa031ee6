// The operator characters and the names cut out of a text: shared by the
// general tokenizer and the one-pass scanner of plain texts.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "dispatch.h"

namespace plotnik {

// The 23 operator characters; every other byte is a run character.
inline constexpr std::array<bool, 256> kOperatorChar = [] {
    std::array<bool, 256> t{};
    for (char c : std::string_view("!acghilmnopstvz^*/+-()="))
        t[static_cast<unsigned char>(c)] = true;
    return t;
}();

// Besides the vocabulary's names of two or more letters, the tokenizer cuts
// out the two constants, which are no operators.
inline constexpr Named kConstants[] = {{"le", Op::Unknown}, {"pi", Op::Unknown}};

// Names grouped by first letter and length, with their operators ("le" and
// "pi" have none), so one position is tested against a handful of keys.
struct NameEntry {
    std::uint64_t key;
    Op op;
};

struct NameTable {
    std::array<std::uint8_t, 256> group{};                             // letter -> group + 1, 0 for none
    std::array<std::array<std::array<NameEntry, 6>, 4>, 13> entries{}; // group, length - 2
    std::array<std::array<std::uint8_t, 4>, 13> count{};
};

inline constexpr NameTable kNameTable = [] {
    NameTable t;
    std::uint8_t groups = 0;
    auto add = [&](const Named& named) {
        if (named.name.size() < 2) return;
        const auto first = static_cast<unsigned char>(named.name[0]);
        if (t.group[first] == 0) t.group[first] = ++groups;
        const std::size_t g = t.group[first] - 1, len = named.name.size() - 2;
        t.entries[g][len][t.count[g][len]++] = {PackName(named.name), named.op};
    };
    for (const Named& named : kConstants)
        add(named);
    for (const Named& named : kVocabulary)
        add(named);
    return t;
}();

// Single operator characters that are operators by themselves.
inline constexpr std::array<Op, 256> kCharOps = [] {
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
inline std::uint64_t Window(std::string_view s, std::size_t i, std::size_t k) {
    if (i + k > s.size()) return ~std::uint64_t{0};
    return PackName(s.substr(i, k));
}

// The name of length k at position i, if any: its operator, or nullptr.
inline const NameEntry* FindName(std::string_view s, std::size_t i, std::size_t k) {
    const std::uint8_t g = kNameTable.group[static_cast<unsigned char>(s[i])];
    if (g == 0) return nullptr;
    const std::uint8_t count = kNameTable.count[g - 1][k - 2];
    if (count == 0) return nullptr;
    const std::uint64_t key = Window(s, i, k);
    for (std::uint8_t e = 0; e < count; ++e)
        if (kNameTable.entries[g - 1][k - 2][e].key == key) return &kNameTable.entries[g - 1][k - 2][e];
    return nullptr;
}

// What is cut at an operator character at i: the last of a chain of names of
// the vocabulary (each longer one tried where the last match ended, on its
// last letter), or the character alone. The next token starts at start + length.
struct Cut {
    std::size_t start;
    std::size_t length;
    Op op; // Unknown for "le", "pi" and characters that are no operator
};

inline Cut CutAt(std::string_view s, std::size_t i) {
    const auto c = static_cast<unsigned char>(s[i]);
    Cut cut{i, 1, kCharOps[c]};
    if (kNameTable.group[c] == 0) return cut;
    std::size_t at = i;
    for (std::size_t k = 2; k <= 5; ++k) {
        if (const NameEntry* name = FindName(s, at, k)) {
            cut = {at, k, name->op};
            at += k - 1;
        }
    }
    return cut;
}

} // namespace plotnik
