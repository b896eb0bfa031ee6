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

// An operator on the stack: its text, resolved once to its class and code.
struct Operator {
    int cls;
    Op op;
};

Operator Resolve(std::string_view token) { return {Priorytet(token), ZnajdzOperator(token)}; }

// The two stacks and the parenthesis marks of one evaluation. Popping below
// the bottom re-reads slot 0 (entry 0); a slot above the count keeps what was
// last stored there, 0 if it was never written.
class Machine {
public:
    Machine() {
        values_[0] = 0;
        written_ = 1;
        nv_ = 1;
        ops_[0] = Resolve("+");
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

double NumberValue(std::string_view t) {
    if (t == "pi") return kPiValue;
    if (t == "le") return kLeValue;
    return ToDouble(StrToFloatDef(t, 0));
}

} // namespace

bool JestLiczba(std::string_view t) { return (!t.empty() && IsDigit(t[0])) || t == "pi" || t == "le"; }

void PodstawX(std::string_view f, std::string_view x, std::string& out) {
    out.clear();
    for (char c : f) {
        if (c == 'x') {
            out += '(';
            out += x;
            out += ')';
        } else {
            out += c;
        }
    }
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

    Machine m;
    std::size_t k = 0;
    for (;;) {
        const std::string_view t = list.tokens[k];
        if (JestLiczba(t)) {
            m.PushValue(NumberValue(t));
            ++k;
        } else if (t == "=") {
            if (m.OperatorCount() == 0 && m.ValueCount() == 1) break;
            m.ApplyByClass(m.PopOperator());
        } else if (t == "(") {
            m.PushMark();
            m.PushValue(0);
            m.PushOperator(Resolve("+"));
            ++k;
        } else if (t == ")") {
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
        } else {
            const Operator op = Resolve(t);
            const int h = op.cls;
            const int g = m.OperatorCount() > 0 ? m.TopOperator().cls : h;
            if (g < h || h == 100) {
                m.PushOperator(op);
                ++k;
            } else if (g > h) {
                m.ApplyByClass(m.PopOperator());
            } else {
                m.ApplyAsBinary(m.PopOperator());
                m.PushOperator(op);
                ++k;
            }
        }
    }
    return m.Bottom();
}

} // namespace plotnik
