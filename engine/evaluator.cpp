#include "expression.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <stdexcept>

#include "dispatch.h"
#include "faults.h"
#include "number_text.h"
#include "operators.h"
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

// The two stacks and the parenthesis marks of one evaluation. Popping below
// the bottom re-reads slot 0 (entry 0); a slot above the count keeps what was
// last stored there, 0 if it was never written.
class Machine {
public:
    Machine() {
        values_[0] = 0;
        written_ = 1;
        nv_ = 1;
        ops_[0] = kPlus;
        no_ = 1;
    }

    std::size_t ValueCount() const { return nv_; }
    std::size_t OperatorCount() const { return no_; }
    double Bottom() const { return values_[0]; }

    void PushValue(double v) {
        if (nv_ >= kStack) throw std::logic_error("value stack overflow");
        values_[nv_++] = v;
        if (nv_ > written_) written_ = nv_;
    }
    double PopValue() {
        if (nv_ > 0) --nv_;
        return values_[nv_];
    }
    double AboveTop() const { return nv_ < written_ ? values_[nv_] : 0.0; }

    void PushOperator(Operator op) {
        if (no_ >= kStack) throw std::logic_error("operator stack overflow");
        ops_[no_++] = op;
    }
    Operator PopOperator() {
        if (no_ > 0) --no_;
        return ops_[no_];
    }
    const Operator& TopOperator() const { return ops_[no_ - 1]; }

    void PushMark() {
        if (marks_ >= kStack) throw std::logic_error("mark stack overflow");
        mark_[marks_++] = no_;
    }
    bool HasMark() const { return marks_ > 0; }
    std::size_t TopMark() const { return mark_[marks_ - 1]; }
    void PopMark() { --marks_; }

    // A function reads the slot just above the top as its (ignored) right operand.
    void ApplyAsFunction(const Operator& f) {
        const double right = AboveTop();
        const double left = PopValue();
        PushValue(ToDouble(Zastosuj(f.op, left, right)));
    }
    void ApplyAsBinary(const Operator& f) {
        const double right = PopValue();
        const double left = PopValue();
        PushValue(ToDouble(Zastosuj(f.op, left, right)));
    }
    void ApplyByClass(const Operator& f) {
        if (f.cls == 100)
            ApplyAsFunction(f);
        else
            ApplyAsBinary(f);
    }

private:
    std::array<double, kStack> values_;
    std::array<Operator, kStack> ops_;
    std::array<std::size_t, kStack> mark_;
    std::size_t nv_, written_, no_, marks_ = 0;
};

} // namespace

bool JestLiczba(std::string_view t) { return (!t.empty() && IsDigit(t[0])) || t == "pi" || t == "le"; }

void PodstawX(std::string_view f, std::string_view x, std::string& out) {
    std::size_t count = 0;
    for (char c : f) count += c == 'x';
    const std::size_t size = f.size() + count * (x.size() + 1);
    // A number text fits a fixed-size copy, which the compiler makes two
    // moves; the slack after the text takes what such a copy writes past it.
    constexpr std::size_t kPiece = 32;
    char piece[kPiece];
    const bool small = x.size() <= kPiece - 1;
    if (small) {
        piece[0] = '(';
        std::memcpy(piece + 1, x.data(), x.size());
    }
    out.resize(size + kPiece);
    char* p = out.data();
    for (char c : f) {
        if (c != 'x') {
            *p++ = c;
        } else if (small) {
            std::memcpy(p, piece, kPiece);
            p += x.size() + 1;
            *p++ = ')';
        } else {
            *p++ = '(';
            p = std::copy(x.begin(), x.end(), p);
            *p++ = ')';
        }
    }
    out.resize(size);
}

std::string PodstawX(std::string_view f, std::string_view x) {
    std::string out;
    out.reserve(f.size() + 8 * x.size());
    PodstawX(f, x, out);
    return out;
}

namespace {

// One left-to-right pass: numbers are pushed; "=" and ")" apply what is
// stacked until they may pass; an operator is pushed over a lower class (a
// function always), applies a higher one, and takes the place of an equal
// one after applying it, which makes equal classes left-associative.
// The list always ends with "=", and the first "=" ends the evaluation.
Extended Evaluate(const StepList& steps) {
    Machine m;
    for (const Step* step = steps.steps.data();;) {
        switch (step->kind) {
        case StepKind::Value:
            m.PushValue(step->value);
            ++step;
            continue;
        case StepKind::Overflow:
            RaiseOverflow();
        case StepKind::End:
            if (m.OperatorCount() == 0 && m.ValueCount() == 1) return m.Bottom();
            m.ApplyByClass(m.PopOperator());
            continue;
        case StepKind::Open:
            m.PushMark();
            m.PushValue(0);
            m.PushOperator(kPlus);
            ++step;
            continue;
        case StepKind::Close: {
            // A ")" that closes no "(" takes the bottom entry as its mark: it
            // applies the operators above entry 0, which stays, so no class-100
            // operator can reach the bottom and the "=" still ends the text.
            const std::size_t mark = m.HasMark() ? m.TopMark() : 1;
            if (mark < m.OperatorCount()) {
                m.ApplyByClass(m.PopOperator());
            } else {
                if (m.HasMark()) m.PopMark();
                ++step;
            }
            continue;
        }
        case StepKind::Operator:
            break;
        }
        // An operator may stay for several rounds against the stack.
        const Operator op{step->cls, step->op};
        for (;;) {
            const int h = op.cls;
            const int g = m.OperatorCount() > 0 ? m.TopOperator().cls : h;
            if (g < h || h == 100) {
                m.PushOperator(op);
                break;
            }
            if (g > h) {
                m.ApplyByClass(m.PopOperator());
                continue;
            }
            m.ApplyAsBinary(m.PopOperator());
            m.PushOperator(op);
            break;
        }
        ++step;
    }
}

} // namespace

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
    return Evaluate(steps);
}

} // namespace plotnik
