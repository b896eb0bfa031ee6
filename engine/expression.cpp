#include "engine/expression.h"

#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/faults.h"
#include "engine/text_rules.h"
#include "evaluator.h"
#include "steps.h"
#include "tokenizer.h"

namespace plotnik {

bool JestLiczba(std::string_view t) {
    return (!t.empty() && IsDigit(t[0])) || t == "pi" || t == "le";
}

namespace {

// f with every "x" replaced by "(" x ")", a character at a time.
void SubstituteByCharacter(std::string_view f, std::string_view x, std::string& out) {
    out.clear();
    for (const char c : f) {
        if (c != 'x') {
            out += c;
        } else {
            out += '(';
            out += x;
            out += ')';
        }
    }
}

} // namespace

void PodstawX(std::string_view f, std::string_view x, std::string& out) {
#if defined(__SSE2__)
    // Everything is copied in fixed-size blocks, which the compiler makes
    // vector moves: sixteen bytes of f at a time up to its next "x", and
    // "(" x ")" as one block of 32. The slack after the text takes what such
    // a copy writes past it; f is read from a padded copy for the same reason.
    // (SSE2 is part of every x86-64; elsewhere the plain copy does it all.)
    constexpr std::size_t kBlock = 16, kPiece = 32, kPaddedText = 1024;
    if (x.size() > kPiece - 2 || f.size() > kPaddedText) {
        SubstituteByCharacter(f, x, out);
        return;
    }
    char text[kPaddedText + kBlock];
    std::memcpy(text, f.data(), f.size());
    std::memset(text + f.size(), 0, kBlock);
    // The x's counted per byte lane (at most 64 blocks, so no lane overflows),
    // then the lanes summed.
    const __m128i xs = _mm_set1_epi8('x');
    __m128i lanes = _mm_setzero_si128();
    for (std::size_t k = 0; k < f.size(); k += kBlock) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + k));
        lanes = _mm_sub_epi8(lanes, _mm_cmpeq_epi8(block, xs));
    }
    const __m128i sums = _mm_sad_epu8(lanes, _mm_setzero_si128());
    const std::size_t count = static_cast<std::size_t>(_mm_cvtsi128_si32(sums) + _mm_extract_epi16(sums, 4));
    const std::size_t size = f.size() + count * (x.size() + 1);
    text[f.size()] = 'x'; // a sentinel: every block search below ends

    char piece[kPiece];
    piece[0] = '(';
    std::memcpy(piece + 1, x.data(), x.size());
    piece[x.size() + 1] = ')';
    out.resize(size + kPiece + kBlock);
    char* p = out.data();
    const char* from = text;
    const char* const end = text + f.size();
    for (;;) {
        // Blocks of f up to the next "x" (or the sentinel).
        for (;;) {
            const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(p), block);
            const int mask = _mm_movemask_epi8(_mm_cmpeq_epi8(block, xs));
            if (mask != 0) {
                const int run = __builtin_ctz(mask);
                p += run;
                from += run;
                break;
            }
            p += kBlock;
            from += kBlock;
        }
        if (from >= end) break;
        std::memcpy(p, piece, kPiece);
        p += x.size() + 2;
        ++from;
    }
    out.resize(size);
#else
    SubstituteByCharacter(f, x, out);
#endif
}

std::string PrepareFunction(std::string_view f) {
    std::string out;
    out.reserve(f.size());
    for (const char c : f) {
        if (c == ' ') continue;
        out += LowerAscii(c);
    }
    return out;
}

std::string PodstawX(std::string_view f, std::string_view x) {
    std::string out;
    out.reserve(f.size() + 8 * x.size());
    PodstawX(f, x, out);
    return out;
}

bool TakesAnAngle(std::string_view text) {
    if (text.empty()) return false;
    NormalisedText normalised;
    Normalise(text, normalised);
    if (!normalised.ok) return false;
    TokenList tokens;
    Tokenise(normalised.view(), tokens);
    for (std::size_t k = 0; k < tokens.size; ++k) {
        const Token& t = tokens.tokens[k];
        if (t.kind == TokenKind::Name &&
            (t.op == Op::Sin || t.op == Op::Cos || t.op == Op::Tan || t.op == Op::Cot))
            return true;
    }
    return false;
}

Extended ObliczWyrazenie(std::string_view text) {
    if (text.empty()) throw ERangeError();
    StepList steps;
    if (!StepsOfText(text, steps)) return 0;
    return EvaluateSteps(steps);
}

} // namespace plotnik
