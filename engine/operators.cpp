#include "operators.h"

#include <array>
#include <cmath>
#include <limits>

#include "engine/faults.h"
#include "engine/text_rules.h"
#include "engine/x87_integers.h"
#include "functions_by_code.h"

namespace plotnik {

namespace {

// Names of precedence class 100, as one text: "|t|" found anywhere in it makes
// t a function. The empty entry ("||") makes the empty token one as well.
constexpr std::string_view kFunctionList =
    "|!||||abs|acos|acot|actg|asin|atan|atg|cos|cot|ctg|hacos|hacot|hactg|hasin|hatan|hatg|hcos|hcot|"
    "hctg|hsin|htan|htg|int|ln|nad|pod|sign|sin|sqr|tan|tg|znak|";

// The generator: seed' = seed * 134775813 + 1 (mod 2^32), 0 at start.
std::uint32_t gSeed = 0;

std::uint32_t Step() {
    return gSeed = gSeed * 134775813u + 1u;
}

// Uniform in 0 .. n-1 (n taken as unsigned; 0 gives 0): high half of seed * n.
std::uint32_t DrawBelow(std::uint32_t n) {
    Step();
    return static_cast<std::uint32_t>((static_cast<std::uint64_t>(gSeed) * n) >> 32);
}

// Uniform in [0, 1).
Extended DrawReal() {
    Step();
    return static_cast<Extended>(gSeed) * 0x1p-32;
}

// A random integer between trunc(l) and trunc(r), both ends included; with
// the ends reversed, strictly between them. 32-bit arithmetic wraps.
Extended Los(double l, double r) {
    const std::int32_t a = Truncate32(l);
    const std::int32_t b = static_cast<std::int32_t>(static_cast<std::uint32_t>(Truncate32(r)) + 1u);
    const auto ua = static_cast<std::uint32_t>(a), ub = static_cast<std::uint32_t>(b);
    const std::uint32_t v = b >= a ? ua + DrawBelow(ub - ua) : ub + DrawBelow(ua - ub);
    return static_cast<std::int32_t>(v);
}

// Normal draw with mean l and deviation r, polar method; w only decides
// whether the pair is accepted.
Extended Gaus(double l, double r) {
    Extended u, w, s;
    do {
        u = 2 * DrawReal() - 1;
        w = 2 * DrawReal() - 1;
        s = u * u + w * w;
    } while (s >= 1);
    if (s == 0) throw EZeroDivide(); // the logarithm of zero
    return l + r * u * Sqrt(-2 * Log(s) / s);
}

// b to the integer power |n| by repeated squaring in extended precision,
// then the reciprocal for n < 0. Overflow and 1/0 are the faults.
Extended IntPower(Extended b, std::int64_t n) {
    const bool finite = IsFinite(b);
    std::uint64_t bits = static_cast<std::uint64_t>(n < 0 ? -n : n);
    Extended result = 1, x = b;
    while (bits != 0) {
        if (bits & 1) {
            result *= x;
            if (finite && IsInf(result)) throw EOverflow();
        }
        bits >>= 1;
        if (bits == 0) break;
        x *= x;
        if (finite && IsInf(x)) throw EOverflow();
    }
    if (n < 0) {
        if (result == 0) throw EZeroDivide();
        const Extended inverse = 1 / result;
        if (IsInf(inverse) && !IsInf(result)) throw EOverflow();
        return inverse;
    }
    return result;
}

// 1. e = 0 -> 1;  2. b = 0, e > 0 -> 0;  3. integral |e| <= 2^31-1 -> squaring;
// 4. exp(e ln b), where ln 0 is the division fault and ln of b < 0 is NaN.
Extended Power(Extended b, Extended e) {
    if (e == 0) return 1;
    if (b == 0 && e > 0) return 0;
    if (Trunc(e) == e && Fabs(e) <= 2147483647.0) return IntPower(b, static_cast<std::int64_t>(e));
    if (b == 0) throw EZeroDivide();
    if (b < 0) return EngineNan();
    const Extended exponent = e * Log(b);
    const Extended v = Exp(exponent);
    if (IsInf(v) && IsFinite(exponent)) throw EOverflow();
    return v;
}

// Power of two doubles, the operator's case: the same steps, with the
// integer test on the double and the logarithm and exponential in one call
// (extended arguments go through memory, doubles in registers).
Extended PowerOfDoubles(double b, double e) {
    if (e == 0) return 1;
    if (b == 0 && e > 0) return 0;
    if (std::fabs(e) <= 2147483647.0) {
        const auto n = static_cast<std::int64_t>(e); // truncated, exact in this range
        if (static_cast<double>(n) == e) return IntPower(b, n);
    }
    if (b == 0) throw EZeroDivide();
    if (b < 0) return EngineNan();
    return PowerByLogarithm(b, e);
}

// Remainder with the quotient truncated toward zero; it is exact.
Extended Mod(double l, double r) {
    constexpr double kTiny = 0x1p-1026;
    if (std::fabs(r) < kTiny) return 0;
    if (!std::isfinite(r)) return l;
    if (std::fabs(l) < kTiny) return 0;
    if (!std::isfinite(l)) return 0;
    return Fmod(static_cast<Extended>(l), static_cast<Extended>(r));
}

// log base l of r.
Extended LogOfBase(double l, double r) {
    if (r == 0 || l == 0 || l == 1) return EngineNan();
    if (std::isnan(r)) return r;
    if (std::isnan(l)) return l;
    if (l < 0 || r < 0) return EngineNan();
    return Log(static_cast<Extended>(r)) / Log(static_cast<Extended>(l));
}

// sqrt(l^2 + r^2) as m * sqrt(1 + (s/m)^2), m the larger magnitude. Taking
// magnitudes first is what makes a NaN operand come out positive.
Extended Hyp(double l, double r) {
    Extended s = Fabs(static_cast<Extended>(l)), m = Fabs(static_cast<Extended>(r));
    if (s > m) std::swap(s, m);
    if (s == 0) return m;
    const Extended q = s / m;
    return m * Sqrt(1 + q * q);
}

} // namespace

int Priorytet(std::string_view token) {
    char buf[5];
    const std::size_t n = token.size() < 5 ? token.size() : 5;
    for (std::size_t k = 0; k < n; ++k)
        buf[k] = LowerAscii(token[k]);
    const std::string_view t(buf, n);

    if (t.find('|') == std::string_view::npos) {
        // Without a "|" inside, "|t|" occurs in the list exactly when t is
        // one of its entries, the empty one included; every other name
        // takes the class of its row.
        if (t.empty()) return 100;
        return ClassOf(FindOperator(t));
    }
    char bracketed[7];
    bracketed[0] = '|';
    t.copy(bracketed + 1, n);
    bracketed[n + 1] = '|';
    if (kFunctionList.find(std::string_view(bracketed, n + 2)) != std::string_view::npos) return 100;
    return 0; // no name of the vocabulary holds a "|"
}

Extended Apply(Op op, double l, double r) {
    const Extended a = l, b = r;
    switch (op) {
    case Op::Unknown:
        return kInf;
    case Op::Add:
    case Op::Sub:
    case Op::Mul:
    case Op::Div:
        return Arithmetic(op, l, r);
    case Op::Mod:
        return Mod(l, r);
    case Op::Min:
        return l < r ? a : b;
    case Op::Maks:
        return l > r ? a : b;
    case Op::Pow:
        return PowerOfDoubles(l, r);
    case Op::Root:
        return l == 0 ? kInf : Power(b, 1 / a);
    case Op::Log:
        return LogOfBase(l, r);
    case Op::Hyp:
        return Hyp(l, r);
    case Op::Gaus:
        return Gaus(l, r);
    case Op::Los:
        return Los(l, r);
    default:
        return ApplyFunctionCode(op, l);
    }
}

Extended WykonajDzialanie(double l, std::string_view name, double r) {
    char buf[8];
    Op op = Op::Unknown;
    if (name.size() <= sizeof buf) {
        for (std::size_t k = 0; k < name.size(); ++k)
            buf[k] = LowerAscii(name[k]);
        op = FindOperator(std::string_view(buf, name.size()));
    }
    return ToDouble(Apply(op, l, r));
}

std::uint32_t Seed() {
    return gSeed;
}
void SetSeed(std::uint32_t seed) {
    gSeed = seed;
}

} // namespace plotnik
