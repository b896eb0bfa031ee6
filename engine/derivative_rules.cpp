#include "derivative_rules.h"

#include <cmath>
#include <limits>

#include "engine/functions.h"
#include "point_rules.h"

namespace plotnik {

namespace {

constexpr Slope kNoSlope = std::numeric_limits<Slope>::quiet_NaN();
constexpr Slope kPiSlope = 3.141592653589793238462643383279502884;

constexpr Side kStill{0, 0};
constexpr Side kBroken{kNoSlope, kNoSlope};

bool IsBroken(const Side& s) {
    return std::isnan(s.d1);
}

bool IsStill(const Side& s) {
    return s.d1 == 0 && s.d2 == 0;
}

// Where a side moves the value: the sign of its first term that is not zero
// (0 when both are). The caller has ruled out a broken side.
int Direction(const Side& s) {
    if (s.d1 != 0) return s.d1 > 0 ? 1 : -1;
    if (s.d2 != 0) return s.d2 > 0 ? 1 : -1;
    return 0;
}

Side Negated(const Side& s) {
    return {-s.d1, -s.d2};
}

// Radians per angle unit, as NaRadiany multiplies (ZRadianow divides by it).
Slope RadiansPerUnit() {
    switch (TrybKata) {
    case 0:
        return kPiSlope / 180;
    case 2:
        return kPiSlope / 200;
    case 3:
        return 2 * kPiSlope;
    default:
        return 1;
    }
}

// g(u) on one side, g1 and g2 the first two derivatives of g at u's value.
// A side that does not move stays still whatever g is (0 * infinity is not
// asked); an infinite g1 (the slope at a domain edge) leaves no expansion.
Side Chain(const Side& u, Slope g1, Slope g2) {
    if (IsBroken(u)) return kBroken;
    if (IsStill(u)) return kStill;
    if (!std::isfinite(g1)) return kBroken;
    Side r{g1 * u.d1, u.d2 == 0 ? 0 : g1 * u.d2};
    if (u.d1 != 0) r.d2 += g2 * u.d1 * u.d1;
    return r;
}

// h(a, b) on one side, from h's first and second partial derivatives at the
// operands' values; terms of an operand that does not move are not asked.
struct Partials {
    Slope a, b, aa, ab, bb;
};

Side Chain2(const Side& a, const Side& b, const Partials& h) {
    if (IsBroken(a) || IsBroken(b)) return kBroken;
    Side r = kStill;
    if (a.d1 != 0) {
        r.d1 += h.a * a.d1;
        r.d2 += h.aa * a.d1 * a.d1;
    }
    if (a.d2 != 0) r.d2 += h.a * a.d2;
    if (b.d1 != 0) {
        r.d1 += h.b * b.d1;
        r.d2 += h.bb * b.d1 * b.d1;
    }
    if (b.d2 != 0) r.d2 += h.b * b.d2;
    if (a.d1 != 0 && b.d1 != 0) r.d2 += 2 * h.ab * a.d1 * b.d1;
    return r;
}

Dual Unary(double value, const Dual& u, Slope g1, Slope g2) {
    return {value, Chain(u.right, g1, g2), Chain(u.left, g1, g2)};
}

Dual Binary(double value, const Dual& a, const Dual& b, const Partials& h) {
    return {value, Chain2(a.right, b.right, h), Chain2(a.left, b.left, h)};
}

Dual Constant(double value) {
    return {value, kStill, kStill};
}

Dual Undefined(double value) {
    return {value, kBroken, kBroken};
}

// At a domain edge: the side that moves the argument out (outward = +1 past
// an upper edge, -1 below a lower one) has undefined neighbours.
Side Within(const Side& s, int outward) {
    if (IsBroken(s) || Direction(s) != outward) return s;
    return kBroken;
}

Dual Within(const Dual& u, int outward) {
    return {u.value, Within(u.right, outward), Within(u.left, outward)};
}

// An argument on [-1, 1], at an edge or inside.
Dual WithinOne(const Dual& u) {
    if (u.value == 1) return Within(u, 1);
    if (u.value == -1) return Within(u, -1);
    return u;
}

// A step function (int, pod, nad, the quotient inside mod) at a point where
// it may jump: a side that keeps its value is flat, one that jumps is broken.
// stays: the direction of the argument that keeps the value, 0 for both,
// 2 for neither (only a still argument keeps it).
Side Flat(const Side& s, int stays) {
    if (IsBroken(s)) return kBroken;
    const int d = Direction(s);
    return d == 0 || stays == 0 || d == stays ? kStill : kBroken;
}

Dual Flat(double value, const Dual& u, bool atJump, int stays) {
    if (!atJump) return {value, Flat(u.right, 0), Flat(u.left, 0)};
    return {value, Flat(u.right, stays), Flat(u.left, stays)};
}

bool IsInteger(double a) {
    return std::isfinite(a) && a == std::trunc(a);
}

int SignOf(Slope v) {
    return v > 0 ? 1 : v < 0 ? -1 : 0;
}

// The one-argument names. Each case first takes the point rule's value, then
// follows the point rule's own case split (functions.cpp) where the value
// branches; everything in the angle unit goes through RadiansPerUnit.
Dual FunctionRule(Op op, const Dual& u, double v) {
    const double a = u.value;
    const Slope x = a;
    switch (op) {
    case Op::Unknown:
        return Constant(v); // infinity, whatever the argument
    case Op::Abs:
        // The corner at 0: each side takes the sign it moves to.
        if (a > 0) return {v, u.right, u.left};
        if (a < 0) return {v, Negated(u.right), Negated(u.left)};
        if (a == 0) {
            auto side = [](const Side& s) { return IsBroken(s) || Direction(s) >= 0 ? s : Negated(s); };
            return {v, side(u.right), side(u.left)};
        }
        return Undefined(v);
    case Op::Sign:
        // Flat but for the jump at 0, which only a still argument avoids.
        return Flat(v, u, a == 0, 2);
    case Op::Int:
        // Truncation keeps its value while the argument moves away from zero.
        return Flat(v, u, IsInteger(a), a > 0 ? 1 : a < 0 ? -1 : 0);
    case Op::Pod:
        return Flat(v, u, IsInteger(a), 1);
    case Op::Nad:
        return Flat(v, u, IsInteger(a), -1);
    case Op::Fact:
        // Defined at whole numbers only: no neighbour of a moving argument.
        return Flat(v, u, true, 2);
    case Op::Sin:
    case Op::Cos: {
        const Slope k = RadiansPerUnit(), r = k * x;
        const Slope s = std::sin(r), c = std::cos(r);
        if (op == Op::Sin) return Unary(v, u, k * c, -k * k * s);
        return Unary(v, u, -k * s, -k * k * c);
    }
    case Op::Tan: {
        // sec^2 from the tangent itself.
        const Slope k = RadiansPerUnit(), t = v, sec2 = 1 + t * t;
        return Unary(v, u, k * sec2, 2 * k * k * t * sec2);
    }
    case Op::Cot: {
        const Slope k = RadiansPerUnit(), c = v, csc2 = 1 + c * c;
        return Unary(v, u, -k * csc2, 2 * k * k * c * csc2);
    }
    case Op::Asin:
    case Op::Acos: {
        // Real on [-1, 1]; the slope is infinite at the edges.
        const Slope k = RadiansPerUnit(), q = (1 - x) * (1 + x), root = std::sqrt(q);
        const Slope g1 = 1 / (k * root), g2 = x / (k * q * root);
        const Dual in = WithinOne(u);
        return op == Op::Asin ? Unary(v, in, g1, g2) : Unary(v, in, -g1, -g2);
    }
    case Op::Atan:
    case Op::Acot: {
        // acot is atan(1/a): the same slope negated, and a jump at 0.
        const Slope k = RadiansPerUnit(), q = 1 + x * x;
        const Slope g1 = 1 / (k * q), g2 = -2 * x / (k * q * q);
        return op == Op::Atan ? Unary(v, u, g1, g2) : Unary(v, u, -g1, -g2);
    }
    case Op::Hsin:
    case Op::Hcos: {
        const Slope k = RadiansPerUnit(), r = k * x;
        const Slope sh = std::sinh(r), ch = std::cosh(r);
        if (op == Op::Hsin) return Unary(v, u, k * ch, k * k * sh);
        return Unary(v, u, k * sh, k * k * ch);
    }
    case Op::Htan: {
        // 1/cosh^2 rather than 1 - tanh^2, which loses its digits as tanh nears 1.
        const Slope k = RadiansPerUnit(), r = k * x, ch = std::cosh(r);
        const Slope sech2 = 1 / (ch * ch);
        return Unary(v, u, k * sech2, -2 * k * k * std::tanh(r) * sech2);
    }
    case Op::Hcot: {
        const Slope k = RadiansPerUnit(), r = k * x, sh = std::sinh(r);
        const Slope csch2 = 1 / (sh * sh);
        return Unary(v, u, -k * csch2, 2 * k * k * std::cosh(r) / sh * csch2);
    }
    case Op::Hasin: {
        // asinh, but taken on [-1, 1] only: the edges are the domain's.
        const Slope k = RadiansPerUnit(), q = 1 + x * x, root = std::sqrt(q);
        return Unary(v, WithinOne(u), 1 / (k * root), -x / (k * q * root));
    }
    case Op::Hacos:
        // 0 on [-1, 1].
        return Unary(v, WithinOne(u), 0, 0);
    case Op::Hatan:
    case Op::Hacot: {
        // artanh(a) on |a| < 1 and artanh(1/a) on |a| > 1 share their slope.
        const Slope k = RadiansPerUnit(), q = (1 - x) * (1 + x);
        return Unary(v, u, 1 / (k * q), 2 * x / (k * q * q));
    }
    case Op::Ln:
        return Unary(v, u, 1 / x, -1 / (x * x));
    case Op::Sqr: {
        // The edge at 0: the left of it is undefined, the right infinitely steep.
        const Slope root = std::sqrt(x);
        return Unary(v, a == 0 ? Within(u, -1) : u, 1 / (2 * root), -1 / (4 * root * x));
    }
    default:
        return Undefined(v);
    }
}

constexpr double kModTiny = 0x1p-1026; // as the point rule's Mod

// a mod b = a - n b, n the quotient truncated toward zero: the point rule's
// early answers first, then n held while it stays (the quotient jumps where
// it crosses a whole number toward zero).
Dual ModRule(const Dual& a, const Dual& b, double v) {
    const double l = a.value, r = b.value;
    if (std::fabs(r) < kModTiny) return Flat(v, b, true, 2);
    if (!std::isfinite(r)) return {v, a.right, a.left};
    if (std::fabs(l) < kModTiny) return {v, a.right, a.left};
    if (!std::isfinite(l)) return Constant(v);
    const Slope L = l, R = r;
    if (v != 0) {
        const Slope n = std::round((L - v) / R);
        return Binary(v, a, b, {1, -n, 0, 0, 0});
    }
    // The quotient is the whole number n: it keeps n while |l/r| grows.
    const Slope n = L / R;
    const Partials quotient{1 / R, -L / (R * R), 0, -1 / (R * R), 2 * L / (R * R * R)};
    auto side = [&](const Side& sa, const Side& sb) {
        const Side q = Chain2(sa, sb, quotient);
        if (IsBroken(q)) return kBroken;
        const int d = Direction(q);
        if (d != 0 && d != SignOf(n)) return kBroken;
        return Chain2(sa, sb, {1, -n, 0, 0, 0});
    };
    return {v, side(a.right, b.right), side(a.left, b.left)};
}

// min and maks: the operand the point rule picks; where the two are equal,
// each side takes the one that moves the right way (first by d1, then d2).
Dual ChoiceRule(const Dual& l, const Dual& r, double v, bool smaller) {
    if (l.value != r.value) {
        const bool left = smaller ? l.value < r.value : l.value > r.value;
        const Dual& chosen = left ? l : r;
        return {v, chosen.right, chosen.left};
    }
    auto side = [smaller](const Side& a, const Side& b) {
        if (IsBroken(a) || IsBroken(b)) return kBroken;
        const bool aFirst = a.d1 != b.d1 ? (a.d1 < b.d1) == smaller : (a.d2 < b.d2) == smaller;
        return aFirst ? a : b;
    };
    return {v, side(l.right, r.right), side(l.left, r.left)};
}

// The exponent as the point rule holds it (for v, 1/a in extended
// precision), and whether it takes the whole exponent's way.
struct Exponent {
    Slope e;
    bool whole;
};

Exponent ExponentOf(Extended e) {
    return {static_cast<Slope>(e), Trunc(e) == e && Fabs(e) <= 2147483647.0};
}

// b^e on one side, following the point rule's cases: e = 0 gives 1; b = 0
// with e > 0 gives 0; a whole e is taken by repeated squaring (any b); else
// exp(e ln b), NaN for b < 0.
Side PowerSide(double b, Exponent exponent, double g, const Side& bs, const Side& es) {
    const Slope e = exponent.e;
    if (IsBroken(bs) || IsBroken(es)) return kBroken;
    if (IsStill(es)) {
        if (e == 0 || IsStill(bs)) return kStill;
        if (!exponent.whole && b == 0 && Direction(bs) < 0) return kBroken;
        if (b != 0) {
            const Slope B = b;
            return Chain(bs, e * g / B, e * (e - 1) * g / (B * B));
        }
        // At b = 0 the powers of zero tell: 0, 1 or an infinite slope.
        const Slope g2 = e == 1 ? 0 : e * (e - 1) * std::pow(Slope(0), e - 2);
        return Chain(bs, e * std::pow(Slope(0), e - 1), g2);
    }
    if (b > 0) {
        const Slope B = b, L = std::log(B), G = g;
        return Chain2(bs, es, {G * e / B, G * L, G * e * (e - 1) / (B * B), G * (1 + e * L) / B, G * L * L});
    }
    // 0^e is 0 on either side of e > 0; a moving base or b < 0 (where only
    // whole exponents are defined) leaves no expansion.
    if (b == 0 && e > 0 && IsStill(bs)) return kStill;
    return kBroken;
}

Dual PowerRule(const Dual& b, Exponent e, const Side& eRight, const Side& eLeft, double v) {
    return {v, PowerSide(b.value, e, v, b.right, eRight), PowerSide(b.value, e, v, b.left, eLeft)};
}

// log base l of r = ln r / ln l, defined for positive l != 1 and r.
Dual LogRule(const Dual& l, const Dual& r, double v) {
    const Slope L = l.value, R = r.value, A = std::log(R), B = std::log(L);
    const Partials h{-A / (L * B * B), 1 / (R * B), A * (1 + 2 / B) / (L * L * B * B), -1 / (R * L * B * B),
                     -1 / (R * R * B)};
    return Binary(v, l, r, h);
}

// sqrt(l^2 + r^2); at its corner (both 0) each side's slope is the length of
// the operands' first terms, or of their second when those are 0.
Dual HypRule(const Dual& l, const Dual& r, double v) {
    if (v != 0) {
        const Slope a = l.value, b = r.value, h = v, h3 = h * h * h;
        return Binary(v, l, r, {a / h, b / h, b * b / h3, -a * b / h3, a * a / h3});
    }
    auto side = [](const Side& a, const Side& b) {
        if (IsBroken(a) || IsBroken(b)) return kBroken;
        const Slope s = std::sqrt(a.d1 * a.d1 + b.d1 * b.d1);
        if (s != 0) return Side{s, (a.d1 * a.d2 + b.d1 * b.d2) / s};
        return Side{0, std::sqrt(a.d2 * a.d2 + b.d2 * b.d2)};
    };
    return {v, side(l.right, r.right), side(l.left, r.left)};
}

Dual CombineRule(Op op, const Dual& l, const Dual& r, double v) {
    const Slope a = l.value, b = r.value;
    switch (op) {
    case Op::Unknown:
        return Constant(v);
    case Op::Add:
        return {v,
                {l.right.d1 + r.right.d1, l.right.d2 + r.right.d2},
                {l.left.d1 + r.left.d1, l.left.d2 + r.left.d2}};
    case Op::Sub:
        return {v,
                {l.right.d1 - r.right.d1, l.right.d2 - r.right.d2},
                {l.left.d1 - r.left.d1, l.left.d2 - r.left.d2}};
    case Op::Mul:
        return Binary(v, l, r, {b, a, 0, 1, 0});
    case Op::Div:
        return Binary(v, l, r, {1 / b, -a / (b * b), 0, -1 / (b * b), 2 * a / (b * b * b)});
    case Op::Mod:
        return ModRule(l, r, v);
    case Op::Min:
    case Op::Maks:
        return ChoiceRule(l, r, v, op == Op::Min);
    case Op::Pow:
        return PowerRule(l, ExponentOf(r.value), r.right, r.left, v);
    case Op::Root: {
        // l v r = r^(1/l): the exponent's expansion from l's.
        const Slope g1 = -1 / (a * a), g2 = 2 / (a * a * a);
        return PowerRule(r, ExponentOf(1 / static_cast<Extended>(l.value)), Chain(l.right, g1, g2),
                         Chain(l.left, g1, g2), v);
    }
    case Op::Log:
        return LogRule(l, r, v);
    case Op::Hyp:
        return HypRule(l, r, v);
    case Op::Gaus:
    case Op::Los:
        return Undefined(v); // random draws
    default:
        return FunctionRule(op, l, v);
    }
}

// A value that is not a finite number (NaN, a pole's infinity, a range
// error's) has no neighbourhood to differentiate over.
Dual Finished(const Dual& d) {
    return std::isfinite(d.value) ? d : Undefined(d.value);
}

} // namespace

Dual DualRules::Function(Op op, const Dual& a) {
    const double v = PointRules::Function(op, a.value);
    if (op == Op::Unknown) return Constant(v);
    return Finished(FunctionRule(op, a, v));
}

Dual DualRules::Combine(Op op, const Dual& left, const Dual& right) {
    const double v = PointRules::Combine(op, left.value, right.value);
    if (op == Op::Unknown) return Constant(v);
    return Finished(CombineRule(op, left, right, v));
}

Slopes DerivativesOf(const Dual& f) {
    Slopes s;
    if (!std::isfinite(f.value)) return s;
    const Side &r = f.right, &l = f.left;
    s.hasFirst = std::isfinite(r.d1) && std::isfinite(l.d1) && r.d1 == -l.d1;
    if (!s.hasFirst) return s;
    s.first = r.d1;
    s.hasSecond = std::isfinite(r.d2) && std::isfinite(l.d2) && r.d2 == l.d2;
    if (s.hasSecond) s.second = r.d2;
    return s;
}

} // namespace plotnik
