#include "jet_rules.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/extended.h"
#include "engine/faults.h"
#include "engine/functions.h"
#include "engine/x87_integers.h"
#include "interval_rules.h"
#include "point_rules.h"

namespace plotnik {

namespace {

constexpr double kUnit = 0x1p-52; // one unit in the last place, relative (at least one ulp)
constexpr double kTiny = std::numeric_limits<double>::denorm_min();
constexpr double kLargest = 1e300; // beyond, the engine's products may leave the double range
constexpr double kPi = 3.141592653589793;

// Outward by n units: for a rounded-to-nearest result r, Lower(r, 1) lies
// below the exact value (|r| 2^-52 is at least one unit of r).
// Infinities stay as they are (their rules then give nothing).
double Lower(double v, int n = 1) {
    if (std::isinf(v)) return v;
    return v - (std::fabs(v) * (n * kUnit) + n * kTiny);
}
double Upper(double v, int n = 1) {
    if (std::isinf(v)) return v;
    return v + (std::fabs(v) * (n * kUnit) + n * kTiny);
}

constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr Range kEverything{-kInfinity, kInfinity};

Range Point(double v) {
    return {v, v};
}
Range Widen(Range r, int n) {
    return {Lower(r.lo, n), Upper(r.hi, n)};
}
bool IsZero(const Range& r) {
    return r.lo == 0 && r.hi == 0;
}
// The largest magnitude; infinite for a range that went wrong (NaN).
double Mag(const Range& r) {
    if (!(r.lo <= r.hi)) return kInfinity;
    return std::max(std::fabs(r.lo), std::fabs(r.hi));
}
bool HasZero(const Range& r) {
    return r.lo <= 0 && r.hi >= 0;
}
Range Neg(const Range& r) {
    return {-r.hi, -r.lo};
}
Range Add(const Range& a, const Range& b) {
    if (IsZero(a)) return b;
    if (IsZero(b)) return a;
    return {Lower(a.lo + b.lo), Upper(a.hi + b.hi)};
}
Range Sub(const Range& a, const Range& b) {
    return Add(a, Neg(b));
}
Range Mul(const Range& a, const Range& b) {
    if (IsZero(a) || IsZero(b)) return {0, 0};
    const double p[4] = {a.lo * b.lo, a.lo * b.hi, a.hi * b.lo, a.hi * b.hi};
    if (std::isnan(p[0] + p[1] + p[2] + p[3])) return kEverything; // 0 times infinity
    return {Lower(std::min({p[0], p[1], p[2], p[3]})), Upper(std::max({p[0], p[1], p[2], p[3]}))};
}
Range Scale(const Range& a, double k) {
    return Mul(a, Point(k));
}
Range Square(const Range& a) {
    if (IsZero(a)) return a;
    const double l = a.lo * a.lo, h = a.hi * a.hi;
    if (HasZero(a)) return {0, Upper(std::max(l, h))};
    return {Lower(std::min(l, h)), Upper(std::max(l, h))};
}
// Everything when a may hold 0 (the caller checks the domain first).
Range Inv(const Range& a) {
    if (!(a.lo <= a.hi) || HasZero(a)) return kEverything;
    return {Lower(1 / a.hi), Upper(1 / a.lo)};
}
Range Div(const Range& a, const Range& b) {
    return Mul(a, Inv(b));
}
Range Hull(const Range& a, const Range& b) {
    return {std::min(a.lo, b.lo), std::max(a.hi, b.hi)};
}

// A library function monotone over [lo, hi]: its values at the ends, each
// within a few units of the exact value.
template <class F> Range Monotone(F f, double lo, double hi, int units = 4) {
    const double a = f(lo), b = f(hi);
    if (std::isnan(a) || std::isnan(b)) return kEverything;
    return Widen({std::min(a, b), std::max(a, b)}, units);
}

// Sums and products of error bounds, rounded up.
double SumUp(double a, double b) {
    return Upper(a + b);
}
double MulUp(double a, double b) {
    return a == 0 || b == 0 ? 0 : Upper(a * b);
}
// A step's own rounding: units in the last place of a result of magnitude
// mag at most, subnormals included.
double Own(double mag, double units) {
    return Upper(units * (mag * kUnit + kTiny));
}

Jet Bad() {
    return {{0, 0}, {0, 0}, {0, 0}, 0, false, false};
}

// A jet for a rule to fill in: not exact, nothing wrong yet.
Jet Fresh() {
    return {{0, 0}, {0, 0}, {0, 0}, 0, true, false};
}

bool Finite(const Range& r) {
    return std::isfinite(r.lo) && std::isfinite(r.hi);
}

Jet Checked(Jet j) {
    auto valid = [](const Range& r) { return r.lo <= r.hi && Finite(r); };
    if (!j.ok || !valid(j.v) || !valid(j.d1) || !valid(j.d2) || !Finite(j.v) || !Finite(j.d1) ||
        !Finite(j.d2) || !std::isfinite(j.err) || !(Mag(j.v) + j.err < kLargest))
        return Bad();
    return j;
}

// The values the engine may hold for a (f's value widened by its error).
Range Held(const Jet& a) {
    if (a.err == 0) return a.v;
    return {Lower(a.v.lo - a.err), Upper(a.v.hi + a.err)};
}

Jet Negated(const Jet& a) {
    Jet j = a;
    j.v = Neg(a.v);
    j.d1 = Neg(a.d1);
    j.d2 = Neg(a.d2);
    return j;
}

// g(u) from g, g' and g'' over the values the engine may hold for u, and
// the engine's own error of g (ownUnits in the last place, relative to g).
Jet Chain(const Jet& u, const Range& g0, const Range& g1, const Range& g2, double ownUnits) {
    Jet j = Fresh();
    j.v = g0;
    j.d1 = Mul(g1, u.d1);
    j.d2 = Add(Mul(g2, Square(u.d1)), Mul(g1, u.d2));
    j.err = SumUp(MulUp(Mag(g1), u.err), Own(Mag(g0), ownUnits));
    return Checked(j);
}

// h(a, b) from h's partial derivatives over the values the engine may hold.
struct Partials {
    Range a, b, aa, ab, bb;
};

Jet Chain2(const Jet& l, const Jet& r, const Range& value, const Partials& h, double own) {
    Jet j = Fresh();
    j.v = value;
    j.d1 = Add(Mul(h.a, l.d1), Mul(h.b, r.d1));
    j.d2 = Add(Add(Mul(h.aa, Square(l.d1)), Scale(Mul(h.ab, Mul(l.d1, r.d1)), 2)),
               Add(Mul(h.bb, Square(r.d1)), Add(Mul(h.a, l.d2), Mul(h.b, r.d2))));
    j.err = SumUp(SumUp(MulUp(Mag(h.a), l.err), MulUp(Mag(h.b), r.err)), own);
    return Checked(j);
}

// Multiplies by the constant k (an interval around it) as the engine's
// angle conversions do: a product in the extended type, then rounded to
// double, which is within one unit of the exact product by k.
Jet Scaled(const Jet& u, const Range& k) {
    Jet j = Fresh();
    j.v = Mul(u.v, k);
    j.d1 = Mul(u.d1, k);
    j.d2 = Mul(u.d2, k);
    j.err = SumUp(MulUp(Mag(k), u.err), Own(Mag(Mul(Held(u), k)), 1));
    return Checked(j);
}

// Radians per angle unit, and its inverse.
Range PerUnit(bool inverse) {
    double k;
    switch (TrybKata) {
    case 0:
        k = inverse ? 180 / kPi : kPi / 180;
        break;
    case 2:
        k = inverse ? 200 / kPi : kPi / 200;
        break;
    case 3:
        k = inverse ? 1 / (2 * kPi) : 2 * kPi;
        break;
    default:
        return {1, 1};
    }
    // kPi is within half a unit of pi, the division adds half a unit more.
    return Widen(Point(k), 3);
}

Jet ToRadians(const Jet& u) {
    const Range k = PerUnit(false);
    return k.lo == 1 && k.hi == 1 ? u : Scaled(u, k);
}

Jet FromRadians(const Jet& g) {
    const Range k = PerUnit(true);
    return k.lo == 1 && k.hi == 1 ? g : Scaled(g, k);
}

// sin or cos (phase 0 or 1: a quarter turn on) over r: the ends, and the
// peaks inside.
Range SineRange(const Range& r, int quarter) {
    auto f = [quarter](double x) {
        switch (quarter & 3) {
        case 0:
            return std::sin(x);
        case 1:
            return std::cos(x);
        case 2:
            return -std::sin(x);
        default:
            return -std::cos(x);
        }
    };
    Range out = Monotone(f, r.lo, r.hi, 2);
    // sin(x + quarter pi/2) peaks at x = pi/2 - quarter pi/2.
    const long double top = kPiLong / 2 - (quarter & 3) * kPiLong / 2;
    if (MayHold(r.lo, r.hi, top, 2 * kPiLong)) out.hi = 1;
    if (MayHold(r.lo, r.hi, top + kPiLong, 2 * kPiLong)) out.lo = -1;
    out.lo = std::max(out.lo, -1.0);
    out.hi = std::min(out.hi, 1.0);
    return out;
}

bool Inside(const Range& r, double lo, double hi) {
    return r.lo > lo && r.hi < hi;
}

// An argument strictly inside (-1, 1): the arcs' and inverse hyperbolic
// functions' domain without its edges.
bool InsideOne(const Range& r) {
    return Inside(r, -1, 1);
}

Jet SineLike(Op op, const Jet& a) {
    const Jet r = ToRadians(a);
    if (!r.ok) return Bad();
    const Range R = Held(r);
    if (!(Mag(R) < 0x1p52)) return Bad();
    const int q = op == Op::Sin ? 0 : 1;
    return Chain(r, SineRange(R, q), SineRange(R, q + 1), SineRange(R, q + 2), 4);
}

Jet TangentLike(Op op, const Jet& a) {
    const Jet r = ToRadians(a);
    if (!r.ok) return Bad();
    const Range R = Held(r);
    if (!(Mag(R) < 0x1p52)) return Bad();
    if (op == Op::Tan) {
        if (MayHold(R.lo, R.hi, kPiLong / 2, kPiLong)) return Bad();
        const Range t = Monotone([](double x) { return std::tan(x); }, R.lo, R.hi);
        const Range sec2 = Add(Point(1), Square(t));
        return Chain(r, t, sec2, Scale(Mul(t, sec2), 2), 6);
    }
    if (MayHold(R.lo, R.hi, 0, kPiLong)) return Bad();
    const Range c = Monotone([](double x) { return 1 / std::tan(x); }, R.lo, R.hi, 6);
    const Range csc2 = Add(Point(1), Square(c));
    return Chain(r, c, Neg(csc2), Scale(Mul(c, csc2), 2), 6);
}

Jet Arc(Op op, const Jet& a) {
    const Range A = Held(a);
    Jet g = Fresh();
    switch (op) {
    case Op::Asin:
    case Op::Acos: {
        if (!InsideOne(A)) return Bad();
        const Range q = Mul(Sub(Point(1), A), Add(Point(1), A));
        const Range root = Widen({std::sqrt(q.lo), std::sqrt(q.hi)}, 1);
        const Range g1 = Inv(root), g2 = Div(A, Mul(q, root));
        if (op == Op::Asin) {
            g = Chain(a, Monotone([](double x) { return std::asin(x); }, A.lo, A.hi), g1, g2, 4);
        } else {
            g = Chain(a, Monotone([](double x) { return std::acos(x); }, A.lo, A.hi), Neg(g1), Neg(g2), 4);
        }
        break;
    }
    case Op::Atan:
    case Op::Acot: {
        const Range q = Add(Point(1), Square(A));
        const Range g1 = Inv(q), g2 = Scale(Div(A, Square(q)), -2);
        if (op == Op::Atan) {
            g = Chain(a, Monotone([](double x) { return std::atan(x); }, A.lo, A.hi), g1, g2, 4);
        } else {
            // atan(1/a): a jump at 0.
            if (HasZero(A)) return Bad();
            g = Chain(a, Monotone([](double x) { return std::atan(1 / x); }, A.lo, A.hi, 6), Neg(g1), Neg(g2),
                      4);
        }
        break;
    }
    case Op::Hasin: {
        if (!InsideOne(A)) return Bad();
        const Range q = Add(Point(1), Square(A));
        const Range root = Widen({std::sqrt(q.lo), std::sqrt(q.hi)}, 1);
        g = Chain(a, Monotone([](double x) { return std::asinh(x); }, A.lo, A.hi), Inv(root),
                  Neg(Div(A, Mul(q, root))), 4);
        break;
    }
    case Op::Hatan:
    case Op::Hacot: {
        const Range q = Mul(Sub(Point(1), A), Add(Point(1), A));
        if (HasZero(q)) return Bad();
        const Range g1 = Inv(q), g2 = Scale(Div(A, Square(q)), 2);
        if (op == Op::Hatan) {
            if (!InsideOne(A)) return Bad();
            g = Chain(a, Monotone([](double x) { return std::atanh(x); }, A.lo, A.hi), g1, g2, 4);
        } else {
            if (!(A.lo > 1 || A.hi < -1)) return Bad();
            // artanh(1/a), as 1/2 log(1 + 2/(|a| - 1)) with a's sign, which
            // keeps its digits near 1.
            auto f = [](double x) {
                const double v = 0.5 * std::log1p(2 / (std::fabs(x) - 1));
                return x < 0 ? -v : v;
            };
            g = Chain(a, Monotone(f, A.lo, A.hi, 6), g1, g2, 4);
            // The engine takes 1/a in the extended type first, an error that
            // the slope of artanh near 1 magnifies.
            const Range y = Inv(A);
            g.err = SumUp(g.err, MulUp(Mag(Div(y, Sub(Point(1), Square(y)))), 0x1p-63));
        }
        break;
    }
    default:
        return Bad();
    }
    if (!g.ok) return Bad();
    return Checked(FromRadians(g));
}

Jet Hyperbolic(Op op, const Jet& a) {
    const Jet r = ToRadians(a);
    if (!r.ok) return Bad();
    const Range R = Held(r);
    if (!(Mag(R) < 700)) return Bad();
    const Range sh = Monotone([](double x) { return std::sinh(x); }, R.lo, R.hi);
    Range ch = Monotone([](double x) { return std::cosh(x); }, R.lo, R.hi);
    if (HasZero(R)) ch.lo = 1;
    switch (op) {
    case Op::Hsin:
        return Chain(r, sh, ch, sh, 4);
    case Op::Hcos:
        return Chain(r, ch, sh, ch, 4);
    case Op::Htan: {
        const Range th = Monotone([](double x) { return std::tanh(x); }, R.lo, R.hi);
        const Range sech2 = Inv(Square(ch));
        return Chain(r, th, sech2, Scale(Mul(th, sech2), -2), 4);
    }
    default: {
        // coth: a pole at 0.
        if (HasZero(R)) return Bad();
        const Range c = Monotone([](double x) { return 1 / std::tanh(x); }, R.lo, R.hi, 6);
        const Range csch2 = Inv(Square(sh));
        return Chain(r, c, Neg(csch2), Scale(Mul(c, csch2), 2), 4);
    }
    }
}

// A step function that keeps one value over the whole of a.
Jet Flat(Op op, const Range& A) {
    if (!(A.lo > -0x1p31 && A.hi < 0x1p31)) return Bad();
    if (op == Op::Int && A.lo > -1 && A.hi < 1) return JetRules::Constant(0);
    const double n = std::floor(A.lo);
    if (!(n < A.lo && A.hi < n + 1)) return Bad();
    switch (op) {
    case Op::Pod:
        return JetRules::Constant(n);
    case Op::Nad:
        return JetRules::Constant(n + 1);
    default:
        return JetRules::Constant(n >= 0 ? n : n + 1);
    }
}

Jet FunctionRule(Op op, const Jet& a) {
    const Range A = Held(a);
    switch (op) {
    case Op::Abs:
        if (A.lo > 0) return a;
        if (A.hi < 0) return Negated(a);
        return Bad();
    case Op::Sign:
        if (A.lo > 0) return JetRules::Constant(1);
        if (A.hi < 0) return JetRules::Constant(-1);
        return Bad();
    case Op::Int:
    case Op::Pod:
    case Op::Nad:
        return Flat(op, A);
    case Op::Sin:
    case Op::Cos:
        return SineLike(op, a);
    case Op::Tan:
    case Op::Cot:
        return TangentLike(op, a);
    case Op::Asin:
    case Op::Acos:
    case Op::Atan:
    case Op::Acot:
    case Op::Hasin:
    case Op::Hatan:
    case Op::Hacot:
        return Arc(op, a);
    case Op::Hacos:
        // 0 inside [-1, 1], which it leaves at the edges.
        if (!InsideOne(A)) return Bad();
        return JetRules::Constant(0);
    case Op::Hsin:
    case Op::Hcos:
    case Op::Htan:
    case Op::Hcot:
        return Hyperbolic(op, a);
    case Op::Ln:
        if (!(A.lo > 0)) return Bad();
        return Chain(a, Monotone([](double x) { return std::log(x); }, A.lo, A.hi), Inv(A),
                     Neg(Inv(Square(A))), 4);
    case Op::Sqr: {
        if (!(A.lo > 0)) return Bad();
        const Range s = Monotone([](double x) { return std::sqrt(x); }, A.lo, A.hi, 1);
        return Chain(a, s, Inv(Scale(s, 2)), Neg(Inv(Scale(Mul(A, s), 4))), 2);
    }
    default:
        // The factorial (whole numbers only), and words outside the vocabulary.
        return Bad();
    }
}

// x^n for a whole n over a (a excludes 0 when n < 0).
Range WholePower(const Range& a, double n) {
    if (n == 0) return {1, 1};
    Range r = Monotone([n](double x) { return std::pow(x, n); }, a.lo, a.hi, 2);
    if (HasZero(a) && n > 0 && std::fmod(n, 2) == 0) r.lo = 0;
    return r;
}

// b^e with b over (0, infinity): monotone in each, so its extremes lie at
// the corners.
Range PowerBox(const Range& b, const Range& e) {
    Range r{HUGE_VAL, -HUGE_VAL};
    for (double x : {b.lo, b.hi})
        for (double y : {e.lo, e.hi})
            r = Hull(r, Point(std::pow(x, y)));
    return Widen(r, 2);
}

// b^e through exp(e ln b): a positive base, any exponent.
Jet PositivePower(const Jet& b, const Jet& e) {
    const Range B = Held(b), E = Held(e);
    if (!(B.lo > 0)) return Bad();
    const Range P = PowerBox(B, E);
    if (!(Mag(P) < kLargest)) return Bad();
    const Range L = Monotone([](double x) { return std::log(x); }, B.lo, B.hi);
    const Range EL = Mul(E, L);
    Partials h;
    h.a = Div(Mul(E, P), B);
    h.b = Mul(P, L);
    h.aa = Div(Mul(Mul(E, Sub(E, Point(1))), P), Square(B));
    h.ab = Div(Mul(P, Add(Point(1), EL)), B);
    h.bb = Mul(P, Square(L));
    // The exponent's product in the extended type is off by a few of its
    // units, which the exponential turns into a relative error.
    const double own = MulUp(Mag(P), SumUp(3 * kUnit, MulUp(Mag(EL), 0x1p-61))) + 3 * kTiny;
    return Chain2(b, e, PowerBox(b.v, e.v), h, own);
}

// b^e for an exponent the engine holds exactly.
Jet ConstantPower(const Jet& b, Extended e) {
    if (e == 0) return JetRules::Constant(1);
    if (Trunc(e) == e && Fabs(e) <= 2147483647.0) {
        // Repeated squaring: any base, 0 only for n > 0.
        const double n = static_cast<double>(e);
        const Range B = Held(b);
        if (n < 0 && HasZero(B)) return Bad();
        const Range g0 = WholePower(B, n);
        const Range g1 = n == 0 ? Range{0, 0} : Scale(WholePower(B, n - 1), n);
        const Range g2 = n == 1 ? Range{0, 0} : Scale(WholePower(B, n - 2), n * (n - 1));
        Jet j = Chain(b, g0, g1, g2, 3);
        if (j.ok) j.v = WholePower(b.v, n);
        return j;
    }
    Jet exponent = Fresh();
    const double d = static_cast<double>(e);
    exponent.v = Widen(Point(d), 1);
    exponent.exact = false;
    return PositivePower(b, exponent);
}

Jet Power(Op op, const Jet& l, const Jet& r) {
    // 0 to a positive power is 0.
    const Jet& base = op == Op::Pow ? l : r;
    if (base.exact && base.v.lo == 0 && Held(op == Op::Pow ? r : l).lo > 0) return JetRules::Constant(0);
    if (op == Op::Pow) {
        if (r.exact) return ConstantPower(l, static_cast<Extended>(r.v.lo));
        return PositivePower(l, r);
    }
    // l v r = r^(1/l), 1/l in the extended type.
    if (l.exact) {
        if (l.v.lo == 0) return Bad();
        return ConstantPower(r, 1 / static_cast<Extended>(l.v.lo));
    }
    const Range L = Held(l);
    if (HasZero(L)) return Bad();
    const Range e1 = Neg(Inv(Square(L))), e2 = Scale(Inv(Mul(Square(L), L)), 2);
    Jet inverse = Chain(l, Inv(L), e1, e2, 1);
    if (!inverse.ok) return Bad();
    inverse.v = Inv(l.v);
    return PositivePower(r, inverse);
}

// A normal double, where a zero remainder of fma means an exact result.
bool Representable(double v) {
    return std::isfinite(v) && std::fabs(v) >= 0x1p-960;
}

// u times a constant factor c (an interval around it): the product rule
// with one side still.
Jet Times(const Jet& u, const Range& c, double own) {
    Jet j = Fresh();
    j.v = Mul(u.v, c);
    j.d1 = Mul(u.d1, c);
    j.d2 = Mul(u.d2, c);
    j.err = SumUp(MulUp(Mag(c), u.err), own);
    return Checked(j);
}

// A sum or difference of two constants the engine holds exactly stays one
// when the double result is exact.
bool ExactSum(double a, double b, double s) {
    return std::isfinite(s) && s - a == b && s - b == a;
}

Jet Arithmetic(Op op, const Jet& l, const Jet& r) {
    const Range A = Held(l), B = Held(r);
    if (op == Op::Add || op == Op::Sub) {
        // Every "(" adds its contents to an exact zero: exact.
        if (op == Op::Add && l.exact && l.v.lo == 0) return r;
        if (r.exact && r.v.lo == 0) return l;
        if (op == Op::Sub && l.exact && l.v.lo == 0) return Negated(r);
        const double sign = op == Op::Add ? 1 : -1;
        if (l.exact && r.exact) {
            const double s = l.v.lo + sign * r.v.lo;
            if (ExactSum(l.v.lo, sign * r.v.lo, s)) return JetRules::Constant(s);
        }
        Jet j = Fresh();
        const Jet rr = op == Op::Add ? r : Negated(r);
        j.v = Add(l.v, rr.v);
        j.d1 = Add(l.d1, rr.d1);
        j.d2 = Add(l.d2, rr.d2);
        j.err = SumUp(SumUp(l.err, r.err), Own(Mag(op == Op::Add ? Add(A, B) : Sub(A, B)), 1));
        return Checked(j);
    }
    if (op == Op::Mul) {
        if (l.exact && r.exact) {
            const double p = l.v.lo * r.v.lo;
            if (l.v.lo == 0 || r.v.lo == 0 || (Representable(p) && std::fma(l.v.lo, r.v.lo, -p) == 0))
                return JetRules::Constant(p);
        }
        if (l.exact) return Times(r, l.v, Own(Mag(Mul(A, B)), 1));
        if (r.exact) return Times(l, r.v, Own(Mag(Mul(A, B)), 1));
        const Range zero{0, 0};
        return Chain2(l, r, Mul(l.v, r.v), {B, A, zero, {1, 1}, zero}, Own(Mag(Mul(A, B)), 1));
    }
    // Division.
    if (HasZero(B)) return Bad();
    if (l.exact && r.exact) {
        const double q = l.v.lo / r.v.lo;
        if (l.v.lo == 0 || (Representable(q) && std::fma(q, r.v.lo, -l.v.lo) == 0))
            return JetRules::Constant(q);
    }
    const Range inv = Inv(B);
    if (r.exact) return Times(l, inv, Own(Mag(Div(A, B)), 1));
    const Range inv2 = Square(inv);
    const Partials h{inv, Neg(Mul(A, inv2)), {0, 0}, Neg(inv2), Scale(Mul(A, Mul(inv2, inv)), 2)};
    return Chain2(l, r, Div(l.v, r.v), h, Own(Mag(Div(A, B)), 1));
}

// a mod b = a - n b, n the quotient truncated toward zero, which must keep
// one value throughout (a jump where it changes).
Jet Modulo(const Jet& l, const Jet& r) {
    const Range A = Held(l), B = Held(r);
    if (!(B.lo > 0x1p-1000 || B.hi < -0x1p-1000)) return Bad();
    const Range q = Div(A, B);
    double n = 0;
    if (!(q.lo > -1 && q.hi < 1)) {
        const double below = std::floor(q.lo);
        if (!(below < q.lo && q.hi < below + 1)) return Bad();
        n = below >= 0 ? below : below + 1;
    }
    Jet j = Fresh();
    j.v = Sub(l.v, Scale(r.v, n));
    j.d1 = Sub(l.d1, Scale(r.d1, n));
    j.d2 = Sub(l.d2, Scale(r.d2, n));
    // The remainder is exact; a tiny a is taken as 0.
    j.err = SumUp(SumUp(l.err, MulUp(std::fabs(n), r.err)), 0x1p-1026);
    return Checked(j);
}

Jet Logarithm(const Jet& l, const Jet& r) {
    const Range L = Held(l), R = Held(r);
    if (!(L.lo > 0 && R.lo > 0) || !(L.hi < 1 || L.lo > 1)) return Bad();
    auto ln = [](const Range& x) { return Monotone([](double v) { return std::log(v); }, x.lo, x.hi); };
    const Range a = ln(R), b = ln(L);
    if (HasZero(b)) return Bad();
    const Range b2 = Square(b), ib = Inv(b), iL = Inv(L), iR = Inv(R);
    Partials h;
    h.a = Neg(Mul(a, Mul(iL, Inv(b2))));
    h.b = Mul(iR, ib);
    h.aa = Mul(Mul(a, Add(Point(1), Scale(ib, 2))), Mul(Square(iL), Inv(b2)));
    h.ab = Neg(Mul(Mul(iR, iL), Inv(b2)));
    h.bb = Neg(Mul(Square(iR), ib));
    return Chain2(l, r, Div(ln(r.v), ln(l.v)), h, Own(Mag(Div(a, b)), 4));
}

Jet Hypotenuse(const Jet& l, const Jet& r) {
    const Range A = Held(l), B = Held(r);
    if (HasZero(A) && HasZero(B)) return Bad();
    auto length = [](const Range& x, const Range& y) {
        const Range s = Add(Square(x), Square(y));
        return Widen({std::sqrt(s.lo), std::sqrt(s.hi)}, 1);
    };
    const Range H = length(A, B);
    const Range i3 = Inv(Mul(H, Square(H)));
    const Partials h{Div(A, H), Div(B, H), Mul(Square(B), i3), Neg(Mul(Mul(A, B), i3)), Mul(Square(A), i3)};
    return Chain2(l, r, length(l.v, r.v), h, Own(Mag(H), 3));
}

Jet Choice(Op op, const Jet& l, const Jet& r) {
    const Range A = Held(l), B = Held(r);
    // Where the two may meet, the choice may switch: a corner.
    if (A.hi < B.lo) return op == Op::Min ? l : r;
    if (B.hi < A.lo) return op == Op::Min ? r : l;
    return Bad();
}

} // namespace

// A name with corners or jumps, or the factorial, at a constant the engine
// holds exactly: a constant, with the factorial's roundings (one per factor).
Jet OfConstant(Op op, double a) {
    double v;
    try {
        v = PointRules::Function(op, a);
    } catch (const Exception&) {
        return Bad();
    }
    if (op != Op::Fact) return Checked(JetRules::Constant(v));
    Jet j = JetRules::Constant(v);
    if (v <= 0x1p53) return Checked(j); // every product a whole number a double holds
    j.exact = false;
    // As many roundings as the engine's loop makes: one per factor up to
    // its 32-bit floor of a (which wraps for a past the int range).
    const int steps = Floor32(a);
    j.v = Widen(j.v, steps);
    j.err = Own(v, steps);
    return Checked(j);
}

Jet JetRules::Function(Op op, const Jet& a) {
    if (!a.ok) return Bad();
    if (a.exact && (op == Op::Abs || op == Op::Sign || op == Op::Int || op == Op::Pod || op == Op::Nad ||
                    op == Op::Fact))
        return OfConstant(op, a.v.lo);
    return Checked(FunctionRule(op, a));
}

Jet JetRules::Combine(Op op, const Jet& left, const Jet& right) {
    if (!left.ok || !right.ok) return Bad();
    // The remainder and the choices of constants are exact.
    if (left.exact && right.exact && (op == Op::Mod || op == Op::Min || op == Op::Maks)) {
        try {
            return Checked(Constant(PointRules::Combine(op, left.v.lo, right.v.lo)));
        } catch (const Exception&) {
            return Bad();
        }
    }
    switch (op) {
    case Op::Add:
    case Op::Sub:
    case Op::Mul:
    case Op::Div:
        return Arithmetic(op, left, right);
    case Op::Mod:
        return Modulo(left, right);
    case Op::Min:
    case Op::Maks:
        return Choice(op, left, right);
    case Op::Pow:
    case Op::Root:
        return Checked(Power(op, left, right));
    case Op::Log:
        return Logarithm(left, right);
    case Op::Hyp:
        return Hypotenuse(left, right);
    case Op::Unknown:
    case Op::Gaus:
    case Op::Los:
        // Infinity, and the random draws.
        return Bad();
    default:
        // A function name between two operands applies to the left one.
        return Function(op, left);
    }
}

} // namespace plotnik
