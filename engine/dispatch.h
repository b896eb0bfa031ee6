// Inside the engine: operator names resolved once to codes, so the evaluator
// applies them without comparing texts again.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "engine/extended.h"

namespace plotnik {

enum class Op : std::uint8_t {
    Unknown,
    // two operands
    Add,
    Sub,
    Mul,
    Div,
    Mod,
    Min,
    Maks,
    Pow,
    Root,
    Log,
    Hyp,
    Gaus,
    Los,
    // one argument
    Fact,
    Ln,
    Sin,
    Cos,
    Tan,
    Cot,
    Asin,
    Acos,
    Atan,
    Acot,
    Hsin,
    Hcos,
    Htan,
    Hcot,
    Hasin,
    Hacos,
    Hatan,
    Hacot,
    Abs,
    Sqr,
    Sign,
    Int,
    Pod,
    Nad,
};

struct Named {
    std::string_view name;
    Op op;
};

// The vocabulary in the order names are compared; every name of two or
// more letters is also one the tokenizer cuts out whole.
inline constexpr std::array<Named, 47> kVocabulary{{
    {"+", Op::Add},       {"-", Op::Sub},       {"*", Op::Mul},       {"/", Op::Div},
    {"mod", Op::Mod},     {"min", Op::Min},     {"maks", Op::Maks},   {"^", Op::Pow},
    {"v", Op::Root},      {"!", Op::Fact},      {"log", Op::Log},     {"hyp", Op::Hyp},
    {"odl", Op::Hyp},     {"ln", Op::Ln},       {"sin", Op::Sin},     {"cos", Op::Cos},
    {"tan", Op::Tan},     {"tg", Op::Tan},      {"cot", Op::Cot},     {"ctg", Op::Cot},
    {"asin", Op::Asin},   {"acos", Op::Acos},   {"atan", Op::Atan},   {"atg", Op::Atan},
    {"acot", Op::Acot},   {"actg", Op::Acot},   {"hsin", Op::Hsin},   {"hcos", Op::Hcos},
    {"htan", Op::Htan},   {"htg", Op::Htan},    {"hcot", Op::Hcot},   {"hctg", Op::Hcot},
    {"hasin", Op::Hasin}, {"hacos", Op::Hacos}, {"hatan", Op::Hatan}, {"hatg", Op::Hatan},
    {"hacot", Op::Hacot}, {"hactg", Op::Hacot}, {"abs", Op::Abs},     {"sqr", Op::Sqr},
    {"sign", Op::Sign},   {"znak", Op::Sign},   {"int", Op::Int},     {"pod", Op::Pod},
    {"nad", Op::Nad},     {"gaus", Op::Gaus},   {"los", Op::Los},
}};

// The precedence class of a name of the vocabulary (0 for Unknown).
constexpr int ClassOf(Op op) {
    switch (op) {
    case Op::Unknown:
        return 0;
    case Op::Add:
    case Op::Sub:
        return 1;
    case Op::Min:
    case Op::Maks:
        return 2;
    case Op::Hyp:
        return 3;
    case Op::Gaus:
    case Op::Los:
        return 4;
    case Op::Log:
        return 5;
    case Op::Mul:
    case Op::Div:
    case Op::Mod:
        return 6;
    case Op::Pow:
    case Op::Root:
        return 7;
    default:
        return 100;
    }
}

// "+", "-", "*" and "/" (division by zero gives +infinity), as the
// operators compute them.
inline PLOTNIK_EXTENDED_CONSTEXPR_FUNCTION Extended Arithmetic(Op op, double l, double r) {
    const Extended a = l, b = r;
    switch (op) {
    case Op::Add:
        return a + b;
    case Op::Sub:
        return a - b;
    case Op::Mul:
        return a * b;
    default:
        return r == 0 ? kInf : a / b;
    }
}

// A name of at most seven bytes as one integer: its bytes, first byte
// lowest, and its length in the top byte (so "+" and "+\0" stay apart).
constexpr std::uint64_t PackName(std::string_view s) {
    std::uint64_t key = std::uint64_t(s.size()) << 56;
    for (std::size_t k = 0; k < s.size(); ++k)
        key |= std::uint64_t(static_cast<unsigned char>(s[k])) << (8 * k);
    return key;
}

// The vocabulary's names packed into integers (all are at most five bytes).
inline constexpr std::array<std::uint64_t, kVocabulary.size()> kVocabularyKeys = [] {
    std::array<std::uint64_t, kVocabulary.size()> keys{};
    for (std::size_t k = 0; k < kVocabulary.size(); ++k)
        keys[k] = PackName(kVocabulary[k].name);
    return keys;
}();

// The whole name, compared exactly (it must already be lower case).
constexpr Op FindOperator(std::string_view name) {
    if (name.empty() || name.size() > 5) return Op::Unknown;
    const std::uint64_t key = PackName(name);
    for (std::size_t k = 0; k < kVocabularyKeys.size(); ++k)
        if (kVocabularyKeys[k] == key) return kVocabulary[k].op;
    return Op::Unknown;
}

} // namespace plotnik
