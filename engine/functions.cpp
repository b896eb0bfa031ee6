#include "functions.h"

#include <cmath>
#include <string>
#include <utility>

#include "dispatch.h"
#include "faults.h"
#include "operators.h"

namespace plotnik {

std::int32_t TrybKata = 0;

namespace {

constexpr Extended kPi = 3.14159265358979323846264338327950288L;
// The five conversion factors, each rounded once to extended precision.
constexpr Extended kDegToRad = kPi / 180;
constexpr Extended kRadToDeg = 180 / kPi;
constexpr Extended kGradToRad = kPi / 200;
constexpr Extended kRadToGrad = 200 / kPi;
constexpr Extended kTurn = 2 * kPi;

// Beyond this, sinh and cosh leave the double range: the math library then
// reports a range error itself and returns the infinity.
constexpr double kHyperbolicLimit = 710.4755859375;

// The double nearest e, the base that "ln" uses.
constexpr double kE = 2.718281828459045;

RangeErrorHandler& Handler() {
    static RangeErrorHandler handler;
    return handler;
}

void RangeError(const char* function) {
    if (auto& handler = Handler()) handler(std::string(function) + ": OVERFLOW error");
}

// Both trigonometric arguments lose every digit at 2^53 and beyond.
bool TotalLoss(double r) { return !std::isfinite(r) || std::fabs(r) >= 0x1p53; }

} // namespace

void UstawObslugeBleduZakresu(RangeErrorHandler handler) { Handler() = std::move(handler); }

double NaRadiany(double x) {
    switch (TrybKata) {
    case 0: return ToDouble(x * kDegToRad);
    case 2: return ToDouble(x * kGradToRad);
    case 3: return ToDouble(x * kTurn);
    default: return x;
    }
}

double ZRadianow(double x) {
    switch (TrybKata) {
    case 0: return ToDouble(x * kRadToDeg);
    case 2: return ToDouble(x * kRadToGrad);
    case 3: return ToDouble(x / kTurn);
    default: return x;
    }
}

// 2 * 3 * ... * floor(x), rounded to double after every step.
double Silnia(double x) {
    const double n = Podloga32(x);
    double p = 1;
    for (double i = 2; i <= n; ++i) p = ToDouble(i * static_cast<Extended>(p));
    return p;
}

namespace {

// The inverse cotangent is taken as atan(1/a): the principal branch of
// (-pi/2, 0) u (0, pi/2], odd like the cotangent itself (a = 0 is a pole the
// caller has already answered).
Extended InverseCotangent(double a) { return std::atan(1 / static_cast<Extended>(a)); }

// The inverse hyperbolic cotangent as artanh(1/a), real for |a| > 1 only:
// 0 < |a| < 1 gives NaN and a = +-1 the infinity of its sign.
Extended InverseHyperbolicCotangent(double a) {
    if (a == 1) return kInf;
    if (a == -1) return -kInf;
    if (std::fabs(a) < 1) return EngineNan();
    return std::atanh(1 / static_cast<Extended>(a));
}

Extended Hcot(double a) {
    if (a == 0) return kInf;
    const Extended t = std::tanh(static_cast<Extended>(NaRadiany(a)));
    if (t == 0) throw EZeroDivide();
    return 1 / t;
}

} // namespace

Extended ZastosujFunkcje(Op op, double a) {
    // The magnitude, the sign and the integer parts read a NaN like any
    // other bit pattern. "sin", "cos" and "!" apply their own tests to it,
    // which it always fails, so a NaN of either sign gives the engine's NaN.
    // Every other function passes a NaN through unchanged.
    switch (op) {
    case Op::Abs: return std::fabs(static_cast<Extended>(a));
    case Op::Sign: return a == 0 ? 0 : (std::signbit(a) ? -1 : 1);
    case Op::Int: return CzescCalkowita(a);
    case Op::Pod: return Podloga32(a);
    case Op::Nad: return Sufit32(a);
    case Op::Fact:
        if (std::signbit(a) && a != 0) return EngineNan();
        if (Podloga32(a) != a) return EngineNan();
        return Silnia(a);
    case Op::Sin: {
        const double r = NaRadiany(a);
        return TotalLoss(r) ? EngineNan() : std::sin(static_cast<Extended>(r));
    }
    case Op::Cos: {
        const double r = NaRadiany(a);
        return TotalLoss(r) ? EngineNan() : std::cos(static_cast<Extended>(r));
    }
    default: break;
    }
    if (std::isnan(a)) return a;

    const Extended x = a;
    switch (op) {
    case Op::Ln:
        if (a == 0 || a < 0) return EngineNan();
        return std::log(x) / std::log(static_cast<Extended>(kE));
    case Op::Tan: {
        const Extended t = std::tan(static_cast<Extended>(NaRadiany(a)));
        return std::isnan(t) ? EngineNan() : t;
    }
    case Op::Cot: {
        const Extended tan = std::tan(static_cast<Extended>(NaRadiany(a)));
        if (std::isnan(tan)) return EngineNan();
        const double t = ToDouble(tan);
        return t == 0 ? kInf : 1 / static_cast<Extended>(t);
    }
    case Op::Asin:
        if (a < -1 || a > 1) return EngineNan();
        return ZRadianow(ToDouble(std::asin(x)));
    case Op::Acos:
        if (a < -1 || a > 1) return EngineNan();
        return ZRadianow(ToDouble(std::acos(x)));
    case Op::Atan: return ZRadianow(ToDouble(std::atan(x)));
    case Op::Acot:
        if (a == 0) return kInf;
        return ZRadianow(ToDouble(InverseCotangent(a)));
    case Op::Hsin: {
        const double r = NaRadiany(a);
        if (std::fabs(r) >= kHyperbolicLimit) {
            RangeError("sinh");
            return r > 0 ? kInf : -kInf;
        }
        return std::sinh(static_cast<Extended>(r));
    }
    case Op::Hcos: {
        const double r = NaRadiany(a);
        if (std::fabs(r) >= kHyperbolicLimit) {
            RangeError("cosh");
            return kInf;
        }
        return std::cosh(static_cast<Extended>(r));
    }
    case Op::Htan: return std::tanh(static_cast<Extended>(NaRadiany(a)));
    case Op::Hcot: return Hcot(a);
    case Op::Hasin:
        if (a < -1 || a > 1) return EngineNan();
        return ZRadianow(ToDouble(std::asinh(x)));
    case Op::Hacos:
        // The inverse cosine is taken as 0 for a <= 1, so every accepted a gives 0.
        if (a < -1 || a > 1) return EngineNan();
        return ZRadianow(0);
    case Op::Hatan:
        // artanh at +-1 and beyond is taken as the largest extended
        // magnitude, which no double can hold: the overflow fault, in every unit.
        if (std::fabs(a) >= 1) throw EOverflow();
        return ZRadianow(ToDouble(std::atanh(x)));
    case Op::Hacot:
        if (a == 0) return kInf;
        return ZRadianow(ToDouble(InverseHyperbolicCotangent(a)));
    case Op::Sqr:
        if (a < 0) return EngineNan();
        return std::sqrt(x);
    default: return kInf;
    }
}

bool WykonajFunkcje(std::string_view name, double a, Extended& result) {
    const Op op = ZnajdzOperator(name);
    if (op < Op::Fact) return false;
    result = ToDouble(ZastosujFunkcje(op, a));
    return true;
}

} // namespace plotnik
