#include "steps.h"

#include <cmath>
#include <limits>

#include "constants.h"
#include "engine/number_text.h"
#include "engine/text_rules.h"
#include "names.h"
#include "operators.h"

namespace plotnik {

namespace {

constexpr Step ValueStep(double v) {
    return {v, StepKind::Value, 0, Op::Unknown};
}
constexpr Step OperatorStep(int cls, Op op) {
    return {0, StepKind::Operator, static_cast<std::uint8_t>(cls), op};
}
constexpr Step kZero = ValueStep(0);
constexpr Step kOpen{0, StepKind::Open, 0, Op::Unknown};
constexpr Step kClose{0, StepKind::Close, 0, Op::Unknown};
constexpr Step kEnd{0, StepKind::End, 0, Op::Unknown};

// A number (never negative, never infinite) is rounded to double when it is
// read, but its overflow fault waits until the evaluation reaches it (it may
// never, after an "=").
Step NumberStep(Extended v) {
    if (v > std::numeric_limits<double>::max()) [[unlikely]] {
        if (v >= kDoubleOverflowBound) return {0, StepKind::Overflow, 0, Op::Unknown};
        return ValueStep(ToDouble(v));
    }
    return ValueStep(static_cast<double>(v));
}

// The constants are the only names that are no operator.
Step NameStep(char first, Op op) {
    if (op == Op::Unknown) return ValueStep(first == 'p' ? kPiDouble : kEDouble);
    return OperatorStep(ClassOf(op), op);
}

// A run that is no number begins with a run character, and no name of the
// vocabulary does: it is no operator, and its class is 0 unless a "|" makes
// Priorytet say more.
Step WordStep(std::string_view run) {
    if (run.substr(0, 5).find('|') == std::string_view::npos) return OperatorStep(0, Op::Unknown);
    return OperatorStep(Priorytet(run), Op::Unknown);
}

// What a byte is to the plain scanner. The first three are run characters;
// a single operator is an operator character no name begins with.
enum PlainClass : std::uint8_t {
    kDigit,
    kPoint,
    kRunChar,
    kOperatorCh,
    kSingleOperator,
    kOpenCh,
    kCloseCh,
    kEndCh,
    kNotPlain
};

constexpr std::array<std::uint8_t, 256> kPlainClass = [] {
    std::array<std::uint8_t, 256> t{};
    for (int c = 0; c < 256; ++c)
        t[c] = !kOperatorChar[c] ? kRunChar : kNameTable.group[c] != 0 ? kOperatorCh : kSingleOperator;
    for (int c = '0'; c <= '9'; ++c)
        t[c] = kDigit;
    for (int c = 0; c < 256; ++c)
        if (LowerAscii(static_cast<char>(c)) != static_cast<char>(c))
            t[c] = kNotPlain; // normalising changes them
    t['.'] = kPoint;
    t['('] = kOpenCh;
    t[')'] = kCloseCh;
    t['='] = kEndCh;
    t['e'] = kNotPlain; // takes in the character after it
    t['|'] = kNotPlain; // may make a word a function
    return t;
}();

// A ")" that closes "(" and one number, or "(", a zero, "-" or "+" and one
// number (what "(-" and a substituted x become), leaves just that number or
// its negation on the stack: every step between only moves it there, and
// 0 + a and 0 - a cannot fault. The slot above the top keeps another stale
// value then, which nothing reads (a function ignores its right operand).
// Both are exact for a number (finite, never negative), so double arithmetic
// gives the bits the extended one rounds to, 0 - 0 = +0 included.
Step FoldedStep(Op sign, double a) {
    return ValueStep(sign == Op::Sub ? 0.0 - a : 0.0 + a);
}

Step* CloseParenthesis(Step* first, Step* step) {
    const std::ptrdiff_t count = step - first;
    if (count >= 2 && step[-1].kind == StepKind::Value && step[-2].kind == StepKind::Open) {
        step[-2] = FoldedStep(Op::Add, step[-1].value);
        return step - 1;
    }
    if (count >= 4 && step[-1].kind == StepKind::Value && step[-2].kind == StepKind::Operator &&
        (step[-2].op == Op::Sub || step[-2].op == Op::Add) && step[-3].kind == StepKind::Value &&
        step[-3].value == 0 && step[-4].kind == StepKind::Open) {
        step[-4] = FoldedStep(step[-2].op, step[-1].value);
        return step - 3;
    }
    *step = kClose;
    return step + 1;
}

std::uint8_t ClassAt(const char* p) {
    return kPlainClass[static_cast<unsigned char>(*p)];
}

// The steps of the single operators.
constexpr std::array<Step, 256> kSingleOperatorSteps = [] {
    std::array<Step, 256> t{};
    for (int c = 0; c < 256; ++c)
        t[c] = OperatorStep(ClassOf(kCharOps[c]), kCharOps[c]);
    return t;
}();

} // namespace

// The normalised text is never written: its extra characters become steps
// where they would stand ("0" before a leading "-" and after "(" before "-",
// a closing "="), and its length and parenthesis balance are counted. In a
// plain text no run takes in an operator character, so every run ends at the
// first one and the inserted "0"s are numbers of their own.
ScanResult ScanPlainText(std::string_view text, StepList& out) {
    const std::size_t n = text.size();
    if (n > kMaxText) return ScanResult::Rejected;
    const char* const s = text.data();
    const char* const end = s + n;
    Step* step = out.steps.data();
    std::size_t added = 0; // characters normalising adds; past the limit the text is rejected
    std::ptrdiff_t balance = 0;
    if (s[0] == '-') {
        if (n + ++added > kMaxText) return ScanResult::Rejected;
        *step++ = kZero;
    }
    const char* p = s;
    while (p < end) {
        switch (ClassAt(p)) {
        case kDigit: {
            // One digit alone is the commonest number of all.
            if (end - p >= 2 && ClassAt(p + 1) > kRunChar && ClassAt(p + 1) != kNotPlain) {
                *step++ = ValueStep(*p++ - '0');
                break;
            }
            const Extended v = ReadDecimalRun(p, end);
            // The run goes on past its digits and points: no plain number.
            if (p < end && (ClassAt(p) == kRunChar || ClassAt(p) == kNotPlain)) return ScanResult::NotPlain;
            *step++ = NumberStep(v);
            break;
        }
        case kPoint:
        case kRunChar:
            while (++p < end && ClassAt(p) <= kRunChar) {
            }
            if (p < end && ClassAt(p) == kNotPlain) return ScanResult::NotPlain;
            *step++ = OperatorStep(0, Op::Unknown);
            break;
        case kOperatorCh: {
            const Cut cut = CutAt(text, static_cast<std::size_t>(p - s));
            *step++ = cut.length > 1 ? NameStep(s[cut.start], cut.op) : OperatorStep(ClassOf(cut.op), cut.op);
            p = s + cut.start + cut.length;
            break;
        }
        case kSingleOperator:
            *step++ = kSingleOperatorSteps[static_cast<unsigned char>(*p++)];
            break;
        case kOpenCh: {
            ++balance;
            const bool minus = ++p < end && *p == '-';
            if (minus && n + ++added > kMaxText) return ScanResult::Rejected;
            // "(", a number and ")", or the same after "(-" (a substituted x):
            // the one value CloseParenthesis would fold their steps into.
            const char* q = p + (minus ? 1 : 0);
            if (q < end && ClassAt(q) == kDigit) {
                const Step number = NumberStep(ReadDecimalRun(q, end));
                if (q < end && *q == ')' && number.kind == StepKind::Value) {
                    *step++ = FoldedStep(minus ? Op::Sub : Op::Add, number.value);
                    --balance;
                    p = q + 1;
                    break;
                }
                if (q < end && (ClassAt(q) == kRunChar || ClassAt(q) == kNotPlain))
                    return ScanResult::NotPlain;
                *step++ = kOpen;
                if (minus) {
                    *step++ = kZero;
                    *step++ = kSingleOperatorSteps['-'];
                }
                *step++ = number;
                p = q;
                break;
            }
            *step++ = kOpen;
            if (minus) *step++ = kZero;
            break;
        }
        case kCloseCh:
            step = CloseParenthesis(out.steps.data(), step);
            --balance;
            ++p;
            break;
        case kEndCh:
            *step++ = kEnd;
            ++p;
            break;
        default:
            return ScanResult::NotPlain;
        }
    }
    if (end[-1] != '=') {
        *step++ = kEnd;
        ++added;
    }
    if (n + added > kMaxText || balance != 0) return ScanResult::Rejected;
    out.size = static_cast<std::size_t>(step - out.steps.data());
    return ScanResult::Steps;
}

void StepsFromTokens(const TokenList& tokens, StepList& out, bool fold) {
    Step* step = out.steps.data();
    for (std::size_t k = 0; k < tokens.size; ++k) {
        const Token& token = tokens.tokens[k];
        const std::string_view t = tokens.text(k);
        switch (token.kind) {
        case TokenKind::Run:
            if (IsDigit(t[0]))
                *step++ = NumberStep(token.decimal ? ReadDecimal(t) : StrToFloatDef(t, 0));
            else
                *step++ = WordStep(t);
            break;
        case TokenKind::Name:
            *step++ = NameStep(t[0], token.op);
            break;
        case TokenKind::Char:
            switch (t[0]) {
            case '=':
                *step++ = kEnd;
                break;
            case '(':
                *step++ = kOpen;
                break;
            case ')':
                if (fold)
                    step = CloseParenthesis(out.steps.data(), step);
                else
                    *step++ = kClose;
                break;
            default:
                *step++ = OperatorStep(ClassOf(token.op), token.op);
                break;
            }
            break;
        }
    }
    out.size = static_cast<std::size_t>(step - out.steps.data());
}

} // namespace plotnik
