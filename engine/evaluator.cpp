#include "expression.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <emmintrin.h>
#include <stdexcept>

#include "dispatch.h"
#include "faults.h"
#include "steps.h"
#include "tokenizer.h"

namespace plotnik {

namespace {

constexpr std::size_t kStack = 1000;
constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// An operator on the stack, resolved once to its class and code.
struct Operator {
    int cls;
    Op op;
};

const Operator kPlus{1, Op::Add};

// A two-operand result rounded to double. A sum with a zero is exact, so
// double arithmetic gives its bits (signed zeros and NaNs included) without
// the round trip through the x87 registers; every "(" and the bottom of the
// stack add a zero to what they close.
double Combine(Op op, double left, double right) {
    if (op == Op::Add && left == 0) return left + right;
    return ToDouble(ZastosujWLinii(op, left, right));
}

} // namespace

bool JestLiczba(std::string_view t) { return (!t.empty() && IsDigit(t[0])) || t == "pi" || t == "le"; }

void PodstawX(std::string_view f, std::string_view x, std::string& out) {
    // Everything is copied in fixed-size blocks, which the compiler makes
    // vector moves: sixteen bytes of f at a time up to its next "x", and
    // "(" x ")" as one block of 32. The slack after the text takes what such
    // a copy writes past it; f is read from a padded copy for the same reason.
    // (SSE2 is part of every x86-64, the only target with the x87 type.)
    constexpr std::size_t kBlock = 16, kPiece = 32, kPaddedText = 1024;
    if (x.size() > kPiece - 2 || f.size() > kPaddedText) {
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
}

std::string PodstawX(std::string_view f, std::string_view x) {
    std::string out;
    out.reserve(f.size() + 8 * x.size());
    PodstawX(f, x, out);
    return out;
}

// One left-to-right pass: numbers are pushed; "=" and ")" apply what is
// stacked until they may pass; an operator is pushed over a lower class (a
// function always), applies a higher one, and takes the place of an equal
// one after applying it, which makes equal classes left-associative.
// The list always ends with "=", and the first "=" ends the evaluation.
//
// The two stacks and the parenthesis marks: popping below the bottom
// re-reads slot 0 (entry 0). A function takes the top value alone: the slot
// above it, its right operand by the stack's rules, never changes its
// result, so it is not read. The arrays are left uninitialised and the
// counts are plain locals, which the compiler keeps in registers.
Extended EvaluateSteps(const StepList& steps) {
    std::array<double, kStack> values;
    std::array<Operator, kStack> ops;
    std::array<std::uint32_t, kStack> marks;
    std::size_t nv = 1, no = 1, nm = 0;
    values[0] = 0;
    ops[0] = kPlus;

    auto pushValue = [&](double v) {
        if (nv >= kStack) throw std::logic_error("value stack overflow");
        values[nv++] = v;
    };
    auto popValue = [&] {
        if (nv > 0) --nv;
        return values[nv];
    };
    auto pushOperator = [&](Operator op) {
        if (no >= kStack) throw std::logic_error("operator stack overflow");
        ops[no++] = op;
    };
    auto popOperator = [&] {
        if (no > 0) --no;
        return ops[no];
    };
    auto apply = [&](Operator f) {
        if (f.cls == 100) {
            // A word outside the vocabulary with a function's class gives infinity.
            const double a = popValue();
            pushValue(ToDouble(f.op == Op::Unknown ? kInf : ZastosujFunkcje(f.op, a)));
            return;
        }
        const double right = popValue();
        const double left = popValue();
        pushValue(Combine(f.op, left, right));
    };

    for (const Step* step = steps.steps.data();;) {
        switch (step->kind) {
        case StepKind::Value:
            pushValue(step->value);
            ++step;
            continue;
        case StepKind::Overflow:
            RaiseOverflow();
        case StepKind::End:
            while (no != 0 || nv != 1) apply(popOperator());
            return values[0];
        case StepKind::Open:
            if (nm >= kStack) throw std::logic_error("mark stack overflow");
            marks[nm++] = static_cast<std::uint32_t>(no);
            pushValue(0);
            pushOperator(kPlus);
            ++step;
            continue;
        case StepKind::Close: {
            // A ")" that closes no "(" takes the bottom entry as its mark: it
            // applies the operators above entry 0, which stays, so no class-100
            // operator can reach the bottom and the "=" still ends the text.
            const std::size_t mark = nm > 0 ? marks[nm - 1] : 1;
            while (mark < no) apply(popOperator());
            if (nm > 0) --nm;
            ++step;
            continue;
        }
        case StepKind::Operator:
            break;
        }
        // An operator may stay for several rounds against the stack.
        const Operator op{step->cls, step->op};
        for (;;) {
            const int g = no > 0 ? ops[no - 1].cls : op.cls;
            if (g < op.cls || op.cls == 100) {
                pushOperator(op);
                break;
            }
            if (g > op.cls) {
                apply(popOperator());
                continue;
            }
            apply(popOperator()); // an equal class is never a function's
            pushOperator(op);
            break;
        }
        ++step;
    }
}

Extended ObliczWyrazenie(std::string_view text) {
    if (text.empty()) throw ERangeError();
    StepList steps;
    switch (ScanPlainText(text, steps)) {
    case ScanResult::Steps:
        break;
    case ScanResult::Rejected:
        return 0;
    case ScanResult::NotPlain: {
        NormalisedText normalised;
        Normalizuj(text, normalised);
        if (!normalised.ok) return 0;
        TokenList tokens;
        Tokenizuj(normalised.view(), tokens);
        StepsFromTokens(tokens, steps);
        break;
    }
    }
    return EvaluateSteps(steps);
}

} // namespace plotnik
