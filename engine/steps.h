// A text as the evaluator's steps: numbers already read, names already
// resolved to their class and code. Two ways lead there and must agree: one
// pass over a plain text, and Normalise + Tokenise for any text.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "dispatch.h"
#include "tokenizer.h"

namespace plotnik {

enum class StepKind : std::uint8_t {
    Value,    // push value
    Overflow, // a number beyond the double range: the overflow fault when reached
    Open,     // "("
    Close,    // ")"
    End,      // "="
    Operator, // an operator, a function or a word outside the vocabulary
};

struct Step {
    double value;
    StepKind kind;
    std::uint8_t cls; // an operator's precedence class: 0 to 7, or 100
    Op op;
};

// One step per token, so never more than the normalised text has characters.
// Left uninitialised: only the first size entries are ever read.
struct StepList {
    std::array<Step, kMaxText + 1> steps;
    std::size_t size = 0;
};

enum class ScanResult {
    Steps,    // the steps are in the list
    Rejected, // normalising rejects the text: it evaluates to 0
    NotPlain, // the text needs the general path
};

// One pass over a non-empty text with no upper-case letters and only plain
// numbers and words (no "e" or "|" in a run): what Normalise and Tokenise
// followed by StepsFromTokens give (folded), without writing the normalised
// text.
ScanResult ScanPlainText(std::string_view text, StepList& out);

// The steps of a tokenised text. A ")" after "(" and one number (or "(0-"
// and one number) folds the three or five steps into the number they leave;
// fold = false keeps every step, to hold the folding against.
void StepsFromTokens(const TokenList& tokens, StepList& out, bool fold = true);

// The steps of any non-empty text, by the one pass when the text is plain;
// false when normalising rejects the text (it evaluates to 0).
inline bool StepsOfText(std::string_view text, StepList& out) {
    switch (ScanPlainText(text, out)) {
    case ScanResult::Steps:
        return true;
    case ScanResult::Rejected:
        return false;
    case ScanResult::NotPlain:
        break;
    }
    NormalisedText normalised;
    Normalise(text, normalised);
    if (!normalised.ok) return false;
    TokenList tokens;
    Tokenise(normalised.view(), tokens);
    StepsFromTokens(tokens, out);
    return true;
}

} // namespace plotnik
