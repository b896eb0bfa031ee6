#include "expression.h"

#include <array>
#include <cstdint>
#include <stdexcept>

#include "dispatch.h"
#include "faults.h"
#include "number_text.h"
#include "operators.h"
#include "tokenizer.h"

namespace plotnik {

namespace {

constexpr std::size_t kStack = 1000;
constexpr double kPiValue = 3.141592653589793;
constexpr double kLeValue = 2.718281828459045;

constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// An operator on the stack, resolved once to its class and code.
struct Operator {
    int cls;
    Op op;
};

const Operator kPlus{1, Op::Add};

// Names and operator characters come resolved from the tokenizer. A run
// begins with a run character, and no name of the vocabulary does: it is no
// operator, and its class is 0 unless a "|" makes Priorytet say more.
Operator ResolveRun(std::string_view run) {
    if (run.substr(0, 5).find('|') == std::string_view::npos) return {0, Op::Unknown};
    return {Priorytet(run), Op::Unknown};
}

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
    out.clear();
    std::size_t from = 0;
    for (std::size_t at = f.find('x'); at != std::string_view::npos; at = f.find('x', from)) {
        out.append(f.data() + from, at - from);
        out += '(';
        out.append(x);
        out += ')';
        from = at + 1;
    }
    out.append(f.data() + from, f.size() - from);
}

std::string PodstawX(std::string_view f, std::string_view x) {
    std::string out;
    out.reserve(f.size() + 8 * x.size());
    PodstawX(f, x, out);
    return out;
}

Extended ObliczWyrazenie(std::string_view text) {
    NormalisedText normalised;
    Normalizuj(text, normalised);
    if (!normalised.ok) return 0;
    TokenList list;
    Tokenizuj(normalised.view(), list);

    // One left-to-right pass: numbers are pushed; "=" and ")" apply what is
    // stacked until they may pass; an operator is pushed over a lower class
    // (a function always), applies a higher one, and takes the place of an
    // equal one after applying it, which makes equal classes left-associative.
    Machine m;
    for (std::size_t k = 0;;) {
        const Token& token = list.tokens[k];
        const std::string_view t = list.text(k);
        if (token.kind == TokenKind::Run) {
            if (IsDigit(t[0])) {
                m.PushValue(ToDouble(token.decimal ? ReadDecimal(t) : StrToFloatDef(t, 0)));
                ++k;
                continue;
            }
        } else if (token.kind == TokenKind::Name && token.op == Op::Unknown) {
            // The only names that are no operator: the constants.
            m.PushValue(t == "pi" ? kPiValue : kLeValue);
            ++k;
            continue;
        }
        if (token.kind == TokenKind::Char) {
            const char c = t[0];
            if (c == '=') {
                if (m.OperatorCount() == 0 && m.ValueCount() == 1) break;
                m.ApplyByClass(m.PopOperator());
                continue;
            }
            if (c == '(') {
                m.PushMark();
                m.PushValue(0);
                m.PushOperator(kPlus);
                ++k;
                continue;
            }
            if (c == ')') {
                // A ")" that closes no "(" takes the bottom entry as its mark: it
                // applies the operators above entry 0, which stays, so no class-100
                // operator can reach the bottom and the "=" still ends the text.
                const std::size_t mark = m.HasMark() ? m.TopMark() : 1;
                if (mark < m.OperatorCount()) {
                    m.ApplyByClass(m.PopOperator());
                } else {
                    if (m.HasMark()) m.PopMark();
                    ++k;
                }
                continue;
            }
        }
        // An operator, a function name or a word outside the vocabulary; it
        // may stay for several steps, so it is resolved once.
        const Operator op = token.kind == TokenKind::Run ? ResolveRun(t) : Operator{ClassOf(token.op), token.op};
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
        ++k;
    }
    return m.Bottom();
}

} // namespace plotnik
