#include "engine/functions.h"

#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <utility>

#include "constants.h"
#include "dispatch.h"
#include "engine/faults.h"
#include "engine/x87_integers.h"
#include "functions_by_code.h"

namespace plotnik {

std::int32_t TrybKata = 0;

namespace {

// The five conversion factors, each rounded once to extended precision.
PLOTNIK_EXTENDED_CONSTEXPR Extended kDegToRad = kPi / 180;
PLOTNIK_EXTENDED_CONSTEXPR Extended kRadToDeg = 180 / kPi;
PLOTNIK_EXTENDED_CONSTEXPR Extended kGradToRad = kPi / 200;
PLOTNIK_EXTENDED_CONSTEXPR Extended kRadToGrad = 200 / kPi;
PLOTNIK_EXTENDED_CONSTEXPR Extended kTurn = 2 * kPi;

// Beyond this, sinh and cosh leave the double range: the math library then
// reports a range error itself and returns the infinity.
constexpr double kHyperbolicLimit = 710.4755859375;

RangeErrorHandler& Handler() {
    static RangeErrorHandler handler;
    return handler;
}

void RangeError(const char* function) {
    if (auto& handler = Handler()) handler(std::string(function) + ": OVERFLOW error");
}

// Both trigonometric arguments lose every digit at 2^53 and beyond.
bool TotalLoss(double r) {
    return !std::isfinite(r) || std::fabs(r) >= 0x1p53;
}

#if !PLOTNIK_PORTABLE_ENGINE
// The library's sine and cosine of the extended type reduce every argument
// from 0.5 up with a general multi-word method, which costs most of a plot
// column. For 0.5 <= |r| < 2^20 the reduction below and a series give the
// result to a few units in the last place of the extended type; it is taken
// only when everything within 16 such units of it rounds to the same double,
// so it is the library's own result rounded (the library is within two
// units). Otherwise the library computes it.

// pi/2 = P1 + P2 + P3 to about 2^-156; P1 and P2 have 44 bits, so n * P1 and
// n * P2 are exact for |n| < 2^20 and r - n * P1 loses nothing.
constexpr Extended kHalfPi1 = 0xc90fdaa2217p-43L;
constexpr Extended kHalfPi2 = -0xe7b9676733bp-88L;
constexpr Extended kHalfPi3 = 0xb80dc1cd129024e1p-155L;
constexpr Extended kTwoOverPi = 0x517cc1b727220a95p-63L;

constexpr Extended Factorial(int n) {
    return n <= 1 ? 1 : n * Factorial(n - 1);
}

// (-1)^j / (2j + first)! for j = 0..9: the Taylor coefficients of the sine
// (first = 1) to y^19 and of the cosine (first = 0) to y^18, whose
// remainders lie below 2^-67 of the result for |y| <= pi/4. The factorials
// are exact in the extended type, so each coefficient is rounded once.
template <int first> constexpr std::array<Extended, 10> Taylor() {
    std::array<Extended, 10> c{};
    for (int j = 0; j < 10; ++j)
        c[j] = (j % 2 ? -1 : 1) / Factorial(2 * j + first);
    return c;
}
constexpr auto kSine = Taylor<1>();
constexpr auto kCosine = Taylor<0>();

// c[1] + c[2] z + ... + c[9] z^8 in pairs (Estrin's scheme): the x87 adds
// and multiplies of one level overlap instead of waiting on each other.
Extended Tail(const std::array<Extended, 10>& c, Extended z) {
    const Extended z2 = z * z;
    const Extended z4 = z2 * z2;
    const Extended a = c[1] + c[2] * z, b = c[3] + c[4] * z;
    const Extended d = c[5] + c[6] * z, e = c[7] + c[8] * z;
    return (a + b * z2) + z4 * ((d + e * z2) + c[9] * z4);
}

Extended SineSeries(Extended y) {
    const Extended y2 = y * y;
    return y + y * (y2 * Tail(kSine, y2));
}

Extended CosineSeries(Extended y) {
    const Extended y2 = y * y;
    return 1 + y2 * Tail(kCosine, y2);
}

// The double that the library's sine (or cosine) of r rounds to, when it is
// sure; false leaves it to the library.
bool SinCosFast(double r, bool cosine, double& result) {
    if (!(std::fabs(r) >= 0.5 && std::fabs(r) < 0x1p20)) return false;
    // n = r * 2/pi rounded to an integer: adding 1.5 * 2^63 leaves it in the
    // low bits of the significand, where the quarter is read (no conversion
    // to an integer, which on the x87 switches the rounding mode twice).
    constexpr Extended kRoundingShift = 0x1.8p63L;
    const Extended shifted = r * kTwoOverPi + kRoundingShift;
    std::uint64_t significand;
    std::memcpy(&significand, &shifted, sizeof significand);
    const Extended n = shifted - kRoundingShift;
    const Extended y = ((r - n * kHalfPi1) - n * kHalfPi2) - n * kHalfPi3;
    // cos r is the sine one quarter turn on.
    const unsigned quadrant = (static_cast<unsigned>(significand) + (cosine ? 1u : 0u)) & 3u;
    Extended s = quadrant & 1u ? CosineSeries(y) : SineSeries(y);
    if (quadrant & 2u) s = -s;
    const Extended margin = Fabs(s) * 0x1p-59L + 0x1p-120L;
    const double d = static_cast<double>(s);
    if (static_cast<double>(s - margin) != d || static_cast<double>(s + margin) != d) return false;
    result = d;
    return true;
}
#else
// The portable backend's sine and cosine are correctly rounded; its own
// shortcut gives the same doubles.
bool SinCosFast(double r, bool cosine, double& result) {
    return SinCosToDouble(r, cosine, result);
}
#endif

} // namespace

void SetRangeErrorHandler(RangeErrorHandler handler) {
    Handler() = std::move(handler);
}

double NaRadiany(double x) {
    switch (TrybKata) {
    case 0:
        return ToDouble(x * kDegToRad);
    case 2:
        return ToDouble(x * kGradToRad);
    case 3:
        return ToDouble(x * kTurn);
    default:
        return x;
    }
}

double ZRadianow(double x) {
    switch (TrybKata) {
    case 0:
        return ToDouble(x * kRadToDeg);
    case 2:
        return ToDouble(x * kRadToGrad);
    case 3:
        return ToDouble(x / kTurn);
    default:
        return x;
    }
}

// 2 * 3 * ... * floor(x), rounded to double after every step.
double Silnia(double x) {
    const double n = Floor32(x);
    double p = 1;
    for (double i = 2; i <= n; ++i)
        p = ToDouble(i * static_cast<Extended>(p));
    return p;
}

namespace {

// The inverse cotangent is taken as atan(1/a): the principal branch of
// (-pi/2, 0) u (0, pi/2], odd like the cotangent itself (a = 0 is a pole the
// caller has already answered). The argument of that arc tangent:
Extended InverseCotangentArgument(double a) {
    return 1 / static_cast<Extended>(a);
}

// The inverse hyperbolic cotangent as artanh(1/a), real for |a| > 1 only:
// 0 < |a| < 1 gives NaN and a = +-1 the infinity of its sign.
Extended InverseHyperbolicCotangent(double a) {
    if (a == 1) return kInf;
    if (a == -1) return -kInf;
    if (std::fabs(a) < 1) return EngineNan();
    return Atanh(1 / static_cast<Extended>(a));
}

Extended Hcot(double a) {
    if (a == 0) return kInf;
    const Extended t = Tanh(static_cast<Extended>(NaRadiany(a)));
    if (t == 0) throw EZeroDivide();
    return 1 / t;
}

} // namespace

Extended ApplyFunctionCode(Op op, double a) {
    // The magnitude, the sign and the integer parts read a NaN like any
    // other bit pattern. "sin", "cos" and "!" apply their own tests to it,
    // which it always fails, so a NaN of either sign gives the engine's NaN.
    // Every other function passes a NaN through unchanged.
    switch (op) {
    case Op::Abs:
        return Fabs(static_cast<Extended>(a));
    case Op::Sign:
        return a == 0 ? 0 : (std::signbit(a) ? -1 : 1);
    case Op::Int:
        return CzescCalkowita(a);
    case Op::Pod:
        return Floor32(a);
    case Op::Nad:
        return Ceil32(a);
    case Op::Fact:
        if (std::signbit(a) && a != 0) return EngineNan();
        if (Floor32(a) != a) return EngineNan();
        return Silnia(a);
    case Op::Sin: {
        const double r = NaRadiany(a);
        if (TotalLoss(r)) return EngineNan();
        double s;
        return SinCosFast(r, false, s) ? s : Sin(static_cast<Extended>(r));
    }
    case Op::Cos: {
        const double r = NaRadiany(a);
        if (TotalLoss(r)) return EngineNan();
        double c;
        return SinCosFast(r, true, c) ? c : Cos(static_cast<Extended>(r));
    }
    default:
        break;
    }
    if (std::isnan(a)) return a;

    const Extended x = a;
    switch (op) {
    case Op::Ln:
        if (a == 0 || a < 0) return EngineNan();
        return Log(x) / kLogOfE;
    case Op::Tan: {
        const double t = TanToDouble(NaRadiany(a));
        return std::isnan(t) ? EngineNan() : t;
    }
    case Op::Cot: {
        const double t = TanToDouble(NaRadiany(a));
        if (std::isnan(t)) return EngineNan();
        return t == 0 ? kInf : 1 / static_cast<Extended>(t);
    }
    case Op::Asin:
        if (a < -1 || a > 1) return EngineNan();
        return ZRadianow(AsinToDouble(x));
    case Op::Acos:
        if (a < -1 || a > 1) return EngineNan();
        return ZRadianow(AcosToDouble(x));
    case Op::Atan:
        return ZRadianow(AtanToDouble(x));
    case Op::Acot:
        if (a == 0) return kInf;
        return ZRadianow(AtanToDouble(InverseCotangentArgument(a)));
    case Op::Hsin: {
        const double r = NaRadiany(a);
        if (std::fabs(r) >= kHyperbolicLimit) {
            RangeError("sinh");
            return r > 0 ? kInf : -kInf;
        }
        return SinhOfDouble(r);
    }
    case Op::Hcos: {
        const double r = NaRadiany(a);
        if (std::fabs(r) >= kHyperbolicLimit) {
            RangeError("cosh");
            return kInf;
        }
        return CoshOfDouble(r);
    }
    case Op::Htan:
        return TanhOfDouble(NaRadiany(a));
    case Op::Hcot:
        return Hcot(a);
    case Op::Hasin:
        if (a < -1 || a > 1) return EngineNan();
        return ZRadianow(ToDouble(Asinh(x)));
    case Op::Hacos:
        // The inverse cosine is taken as 0 for a <= 1, so every accepted a gives 0.
        if (a < -1 || a > 1) return EngineNan();
        return ZRadianow(0);
    case Op::Hatan:
        // artanh at +-1 and beyond is taken as the largest extended
        // magnitude, which no double can hold: the overflow fault, in every unit.
        if (std::fabs(a) >= 1) throw EOverflow();
        return ZRadianow(ToDouble(Atanh(x)));
    case Op::Hacot:
        if (a == 0) return kInf;
        return ZRadianow(ToDouble(InverseHyperbolicCotangent(a)));
    case Op::Sqr:
        if (a < 0) return EngineNan();
        return Sqrt(x);
    default:
        return kInf;
    }
}

bool ApplyFunction(std::string_view name, double a, Extended& result) {
    const Op op = FindOperator(name);
    if (op < Op::Fact) return false;
    result = ToDouble(ApplyFunctionCode(op, a));
    return true;
}

} // namespace plotnik
