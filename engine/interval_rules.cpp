#include "interval_rules.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "constants.h"
#include "engine/faults.h"
#include "engine/functions.h"
#include "point_rules.h"

namespace plotnik {

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

// The point rule's result, or that it faults.
struct PointResult {
    double value;
    bool fault;
};

template <class F> PointResult Safely(F f) {
    try {
        return {f(), false};
    } catch (const Exception&) {
        return {0, true};
    }
}

// v moved outward by n units in the last place and by |v| rel more; never
// past 0, as rounding to nearest never changes a sign (an underflow gives 0).
double Down(double v, int n, double rel) {
    if (std::isinf(v)) return v;
    const bool positive = v > 0;
    v -= std::fabs(v) * rel;
    for (int k = 0; k < n; ++k)
        v = std::nextafter(v, -kInfinity);
    return positive ? std::max(v, 0.0) : v;
}

double Up(double v, int n, double rel) {
    if (std::isinf(v)) return v;
    const bool negative = v < 0;
    v += std::fabs(v) * rel;
    for (int k = 0; k < n; ++k)
        v = std::nextafter(v, kInfinity);
    return negative ? std::min(v, -0.0) : v;
}

// How far the point rules may stray from a function that is monotone
// between the given points: the elementary functions come within a few
// units of the extended type before rounding to double, so four units of
// the double hold them.
constexpr int kSlack = 4;

// The hull of a rule's values at the points where its extremes over the
// stretch lie (the ends of monotone pieces), widened by the rules' slack. A
// fault at one of them leaves nothing known; NaN there is noted.
template <class F>
Interval HullOf(std::initializer_list<double> points, F f, double rel = 0, int slack = kSlack) {
    Interval r{kInfinity, -kInfinity, false};
    for (double p : points) {
        const PointResult v = Safely([&] { return f(p); });
        if (v.fault) return Interval::Everything();
        if (std::isnan(v.value)) {
            r.mayBeNan = true;
            continue;
        }
        r.hasNumber = true;
        r.lo = std::min(r.lo, v.value);
        r.hi = std::max(r.hi, v.value);
    }
    // Zeros at every point: an underflow throughout, which the slack would
    // only blur.
    if (r.hasNumber && !(r.lo == 0 && r.hi == 0)) {
        r.lo = Down(r.lo, slack, rel);
        r.hi = Up(r.hi, slack, rel);
    }
    return r;
}

Interval Hull(Interval a, const Interval& b) {
    if (!a.hasNumber) {
        a.lo = b.lo;
        a.hi = b.hi;
    } else if (b.hasNumber) {
        a.lo = std::min(a.lo, b.lo);
        a.hi = std::max(a.hi, b.hi);
    }
    a.hasNumber = a.hasNumber || b.hasNumber;
    a.mayBeNan = a.mayBeNan || b.mayBeNan;
    a.mayFault = a.mayFault || b.mayFault;
    return a;
}

Interval WithFlags(Interval r, const Interval& from) {
    r.mayBeNan = r.mayBeNan || from.mayBeNan;
    r.mayFault = r.mayFault || from.mayFault;
    return r;
}

Interval NoNumber(const Interval& from) {
    return WithFlags({0, 0, false}, from);
}

bool IsPoint(const Interval& a) {
    return a.hasNumber && !a.mayBeNan && !a.mayFault && a.lo == a.hi;
}

double Fn(Op op, double a) {
    return PointRules::Function(op, a);
}

// The stretch of radians the point rule's angle conversion gives, monotone
// in its argument; false when it may fault (the turn's product overflows).
bool Radians(const Interval& a, double& lo, double& hi) {
    const PointResult l = Safely([&] { return NaRadiany(a.lo); });
    const PointResult h = Safely([&] { return NaRadiany(a.hi); });
    if (l.fault || h.fault) return false;
    lo = l.value;
    hi = h.value;
    return true;
}

Interval SineLike(Op op, const Interval& a) {
    double lo, hi;
    if (!Radians(a, lo, hi)) return Interval::Everything();
    if (std::fabs(lo) >= 0x1p52 || std::fabs(hi) >= 0x1p52) return WithFlags({-1, 1, true, true}, a);
    Interval r = HullOf({a.lo, a.hi}, [op](double x) { return Fn(op, x); });
    const long double top = op == Op::Sin ? kPiLong / 2 : 0, bottom = op == Op::Sin ? -kPiLong / 2 : kPiLong;
    if (MayHold(lo, hi, top, 2 * kPiLong)) r.hi = 1;
    if (MayHold(lo, hi, bottom, 2 * kPiLong)) r.lo = -1;
    r.lo = std::max(r.lo, -1.0);
    r.hi = std::min(r.hi, 1.0);
    return WithFlags(r, a);
}

// tan and cot: monotone between their poles (offset + k pi).
Interval TangentLike(Op op, const Interval& a) {
    double lo, hi;
    if (!Radians(a, lo, hi)) return Interval::Everything();
    if (std::fabs(lo) >= 0x1p52 || std::fabs(hi) >= 0x1p52) return Interval::Everything(a.mayFault);
    const long double pole = op == Op::Tan ? kPiLong / 2 : 0;
    if (MayHold(lo, hi, pole, kPiLong)) return Interval::Everything();
    return WithFlags(HullOf({a.lo, a.hi}, [op](double x) { return Fn(op, x); }), a);
}

// A name defined on [from, to] (NaN outside) and monotone there.
Interval Within(Op op, const Interval& a, double from, double to) {
    Interval r = a;
    if (a.lo < from || a.hi > to) r.mayBeNan = true;
    const double lo = std::max(a.lo, from), hi = std::min(a.hi, to);
    if (lo > hi) return NoNumber(r);
    return WithFlags(HullOf({lo, hi}, [op](double x) { return Fn(op, x); }), r);
}

Interval Monotone(Op op, const Interval& a) {
    return WithFlags(HullOf({a.lo, a.hi}, [op](double x) { return Fn(op, x); }), a);
}

Interval FunctionRule(Op op, const Interval& a) {
    switch (op) {
    case Op::Abs:
        if (a.lo >= 0) return a;
        if (a.hi <= 0) return WithFlags({-a.hi, -a.lo}, a);
        return WithFlags({0, std::max(-a.lo, a.hi)}, a);
    case Op::Sign:
        // A NaN reads as its sign bit: one of +-1.
        return Hull(WithFlags({Fn(op, a.lo), Fn(op, a.hi)}, a), a.mayBeNan ? Interval{-1, 1} : NoNumber({}));
    case Op::Int:
    case Op::Pod:
    case Op::Nad:
        // 32-bit: they wrap beyond, and read a NaN as some whole number.
        if (a.mayBeNan || !(a.lo > -0x1p31 && a.hi < 0x1p31)) return Interval::Everything(a.mayFault);
        return WithFlags({Fn(op, a.lo), Fn(op, a.hi)}, a);
    case Op::Fact: {
        if (IsPoint(a)) return WithFlags(Interval::Point(Fn(op, a.lo)), a);
        if (!(a.hi < 0x1p31)) return Interval::Everything();
        Interval r = a;
        r.mayBeNan = true; // the numbers between the whole ones
        const double first = std::max(0.0, std::ceil(a.lo)), last = std::floor(a.hi);
        if (first > last) return NoNumber(r);
        return WithFlags(HullOf({first, last}, [op](double x) { return Fn(op, x); }), r);
    }
    case Op::Sin:
    case Op::Cos:
        return SineLike(op, a);
    case Op::Tan:
    case Op::Cot:
        return TangentLike(op, a);
    case Op::Asin:
    case Op::Acos:
    case Op::Hasin:
        return Within(op, a, -1, 1);
    case Op::Hacos: {
        Interval r = Within(op, a, -1, 1);
        if (r.hasNumber) r.lo = r.hi = 0;
        return r;
    }
    case Op::Atan:
    case Op::Htan:
        return Monotone(op, a);
    case Op::Acot:
    case Op::Hcot:
        // A pole at 0 (hcot's argument may vanish in the angle unit first).
        if (a.lo <= 1e-300 && a.hi >= -1e-300) return Interval::Everything();
        return Monotone(op, a);
    case Op::Hacot:
        if (a.lo <= 1 && a.hi >= -1) return Interval::Everything(a.mayFault);
        return Monotone(op, a);
    case Op::Hsin:
    case Op::Hcos: {
        double lo, hi;
        if (!Radians(a, lo, hi)) return Interval::Everything();
        constexpr double kLimit = 710.4755859375; // beyond, the library's range error and infinity
        auto f = [op](double x, double r) {
            if (std::fabs(r) >= kLimit) return op == Op::Hcos || r > 0 ? kInfinity : -kInfinity;
            return Fn(op, x);
        };
        Interval r{f(a.lo, lo), f(a.hi, hi)};
        if (op == Op::Hcos) {
            const double top = std::max(r.lo, r.hi);
            r.lo = lo <= 0 && hi >= 0 ? 1 : std::min(r.lo, r.hi);
            r.hi = top;
        }
        r.lo = Down(r.lo, kSlack, 0);
        r.hi = Up(r.hi, kSlack, 0);
        return WithFlags(r, a);
    }
    case Op::Hatan: {
        Interval r = a;
        if (a.lo <= -1 || a.hi >= 1) r.mayFault = true;
        const double below = std::nextafter(1.0, 0.0);
        const double lo = std::max(a.lo, -below), hi = std::min(a.hi, below);
        if (lo > hi) return NoNumber(r);
        return WithFlags(HullOf({lo, hi}, [op](double x) { return Fn(op, x); }), r);
    }
    case Op::Ln:
        return Within(op, a, std::numeric_limits<double>::denorm_min(), kInfinity);
    case Op::Sqr:
        return Within(op, a, 0, kInfinity);
    default:
        return Interval::Everything();
    }
}

// The corners of a rule monotone in each operand (the caller has checked
// where it is).
template <class F> Interval Corners(const Interval& l, const Interval& r, F f, double rel = 0) {
    const double a = l.lo, b = l.hi, c = r.lo, d = r.hi;
    Interval out = HullOf(
        {0, 1, 2, 3},
        [&](double k) {
            const int i = static_cast<int>(k);
            return f(i & 1 ? b : a, i & 2 ? d : c);
        },
        rel);
    return WithFlags(WithFlags(out, l), r);
}

double Apply2(Op op, double l, double r) {
    return PointRules::Combine(op, l, r);
}

bool Finite(const Interval& a) {
    return std::isfinite(a.lo) && std::isfinite(a.hi);
}

// b^e for one exponent e (the point rule's Power), b over the stretch.
Interval PowerOfStretch(const Interval& b, Extended e, double exponent, Op op, double operand) {
    auto f = [&](double x) { return op == Op::Pow ? Apply2(op, x, exponent) : Apply2(op, operand, x); };
    if (e == 0) return WithFlags(Interval::Point(1), b);
    const bool whole = Trunc(e) == e && Fabs(e) <= 2147483647.0;
    // Repeated squaring rounds each product, which keeps it monotone in |b|:
    // its values at the ends bound it exactly.
    if (whole) {
        const bool odd = Fmod(e, 2) != 0;
        if (e < 0 && b.lo <= 0 && b.hi >= 0) return Interval::Everything();
        if (odd || b.lo >= 0 || b.hi <= 0) return WithFlags(HullOf({b.lo, b.hi}, f, 0, 0), b);
        // Even, across 0: the smallest value at 0.
        return WithFlags(HullOf({b.lo, 0.0, b.hi}, f, 0, 0), b);
    }
    Interval r = b;
    if (b.lo < 0) r.mayBeNan = true;
    const double lo = std::max(b.lo, 0.0);
    if (lo > b.hi) return NoNumber(r);
    if (lo == 0 && e < 0) return Interval::Everything(); // 0 to a negative power: the division fault
    return WithFlags(HullOf({lo, b.hi}, f), r);
}

Interval CombineRule(Op op, const Interval& l, const Interval& r) {
    if (!l.hasNumber || !r.hasNumber) return WithFlags(NoNumber(l), r);
    if (IsPoint(l) && IsPoint(r)) {
        const PointResult v = Safely([&] { return Apply2(op, l.lo, r.lo); });
        if (v.fault) return Interval::Everything();
        return Interval::Point(v.value);
    }
    // A sum with an exact zero is exact (every "(" adds one).
    if ((op == Op::Add && IsPoint(l) && l.lo == 0) ||
        ((op == Op::Add || op == Op::Sub) && IsPoint(r) && r.lo == 0))
        return WithFlags(op == Op::Add && IsPoint(l) && l.lo == 0 ? r : l,
                         op == Op::Add && IsPoint(l) && l.lo == 0 ? l : r);
    switch (op) {
    case Op::Add:
    case Op::Sub:
    case Op::Mul:
    case Op::Div: {
        if (!Finite(l) || !Finite(r)) return Interval::Everything();
        // A divisor of 0 gives INF whatever the dividend (a point of
        // x^2 underflowing around 0 in 1/x^2); the rest of a divisor on
        // one side of 0 is a stretch of its own.
        double divisorLo = r.lo, divisorHi = r.hi;
        bool divisorZero = false;
        if (op == Op::Div && r.lo <= 0 && r.hi >= 0) {
            if (r.lo < 0 && r.hi > 0) return Interval::Everything();
            divisorZero = true;
            constexpr double kLeast = std::numeric_limits<double>::denorm_min();
            if (r.lo == 0 && r.hi == 0) return WithFlags(WithFlags({kInfinity, kInfinity}, l), r);
            if (r.lo == 0)
                divisorLo = kLeast;
            else
                divisorHi = -kLeast;
        }
        // The point rule's own results at the corners: each operation is
        // rounded (to the extended type, then to double) monotonically, so
        // they bound it exactly. A corner past the double range faults, and
        // the values that do not are finite, of the corner's sign.
        Interval out{kInfinity, -kInfinity};
        if (divisorZero) out.hi = kInfinity;
        for (double a : {l.lo, l.hi})
            for (double b : {divisorLo, divisorHi}) {
                const PointResult p = Safely([&] { return Apply2(op, a, b); });
                double v = p.value;
                if (p.fault) {
                    const long double w = op == Op::Add   ? static_cast<long double>(a) + b
                                          : op == Op::Sub ? static_cast<long double>(a) - b
                                          : op == Op::Mul ? static_cast<long double>(a) * b
                                                          : static_cast<long double>(a) / b;
                    out.mayFault = true;
                    v = w < 0 ? -kInfinity : kInfinity;
                }
                out.lo = std::min(out.lo, v);
                out.hi = std::max(out.hi, v);
            }
        return WithFlags(WithFlags(out, l), r);
    }
    case Op::Min:
    case Op::Maks:
        if (l.mayBeNan || r.mayBeNan) return Interval::Everything(l.mayFault || r.mayFault);
        if (op == Op::Min) return WithFlags(WithFlags({std::min(l.lo, r.lo), std::min(l.hi, r.hi)}, l), r);
        return WithFlags(WithFlags({std::max(l.lo, r.lo), std::max(l.hi, r.hi)}, l), r);
    case Op::Mod: {
        // |a mod b| <= min(|a|, |b|), with a's sign or 0.
        if (l.mayBeNan || r.mayBeNan) return Interval::Everything(l.mayFault || r.mayFault);
        const double m = std::min(std::max(-l.lo, l.hi), std::max(-r.lo, r.hi));
        return WithFlags(WithFlags({l.lo >= 0 ? 0 : -m, l.hi <= 0 ? 0 : m}, l), r);
    }
    case Op::Hyp: {
        if (l.mayBeNan || r.mayBeNan) return Interval::Everything(); // the product may overflow
        auto least = [](const Interval& a) { return a.lo > 0 ? a.lo : a.hi < 0 ? -a.hi : 0.0; };
        auto most = [](const Interval& a) { return std::max(-a.lo, a.hi); };
        Interval out = HullOf({0, 1}, [&](double k) {
            return k == 0 ? Apply2(op, least(l), least(r)) : Apply2(op, most(l), most(r));
        });
        return WithFlags(WithFlags(out, l), r);
    }
    case Op::Log: {
        // ln r / ln l: monotone in each where l stays on one side of 1.
        if (l.mayBeNan || r.mayBeNan || (l.lo <= 1 && l.hi >= 1))
            return Interval::Everything(l.mayFault || r.mayFault);
        constexpr double tiny = std::numeric_limits<double>::denorm_min();
        Interval a = l, b = r;
        if (a.lo <= 0 || b.lo <= 0) a.mayBeNan = true;
        a.lo = std::max(a.lo, tiny);
        b.lo = std::max(b.lo, tiny);
        if (a.lo > a.hi || b.lo > b.hi) return WithFlags(NoNumber(a), b);
        return Corners(a, b, [op](double x, double y) { return Apply2(op, x, y); });
    }
    case Op::Pow:
    case Op::Root: {
        if (l.mayBeNan || r.mayBeNan) return Interval::Everything(); // 0^NaN is the division fault
        // Root: l v r = r^(1/l), the exponent in the extended type.
        const Interval& base = op == Op::Pow ? l : r;
        const Interval& power = op == Op::Pow ? r : l;
        if (IsPoint(power)) {
            if (op == Op::Root && power.lo == 0) return WithFlags(Interval::Point(kInfinity), base);
            const Extended e =
                op == Op::Pow ? static_cast<Extended>(power.lo) : 1 / static_cast<Extended>(power.lo);
            return WithFlags(PowerOfStretch(base, e, power.lo, op, power.lo), power);
        }
        // A varying exponent: a positive base only, monotone in each.
        if (!(base.lo > 0) || (op == Op::Root && power.lo <= 0 && power.hi >= 0))
            return Interval::Everything();
        const double most = std::max(std::fabs(power.lo), std::fabs(power.hi));
        const double rel = op == Op::Pow ? std::min(most, 0x1p31) * 0x1p-61 : 0x1p-40;
        Interval out = Corners(
            l, r, [op](double x, double y) { return Apply2(op, x, y); }, rel);
        // A whole exponent inside takes the repeated squaring, which faults
        // where the extended type overflows or underflows (2.5^-40700),
        // while the exponential beside it gives 0 or infinity.
        const double exponentMost =
            op == Op::Pow ? most : 1 / std::min(std::fabs(power.lo), std::fabs(power.hi));
        const double logMost = std::max(std::fabs(std::log(base.lo)), std::fabs(std::log(base.hi)));
        if (!(exponentMost * logMost < 11000)) out.mayFault = true;
        return out;
    }
    default:
        // The random draws, and any name left.
        return Interval::Everything();
    }
}

} // namespace

Interval Interval::Point(double v) {
    if (std::isnan(v)) return {0, 0, false, true, false};
    return {v, v};
}

Interval IntervalRules::Function(Op op, const Interval& a) {
    if (op == Op::Unknown)
        return WithFlags(Interval::Point(kInfinity), Interval{0, 0, false, false, a.mayFault});
    if (!a.hasNumber) {
        // Only names that read a NaN as a number give one here.
        if (op == Op::Sign || op == Op::Int || op == Op::Pod || op == Op::Nad)
            return Hull(NoNumber(a), FunctionRule(op, Interval::Everything(false)));
        return NoNumber(a);
    }
    if (IsPoint(a)) {
        const PointResult v = Safely([&] { return Fn(op, a.lo); });
        if (v.fault) return Interval::Everything();
        return WithFlags(Interval::Point(v.value), a);
    }
    return FunctionRule(op, a);
}

Interval IntervalRules::Combine(Op op, const Interval& left, const Interval& right) {
    if (op == Op::Unknown)
        return Interval{kInfinity, kInfinity, true, false, left.mayFault || right.mayFault};
    if (op == Op::Gaus || op == Op::Los) return Interval::Everything();
    if ((!left.hasNumber || !right.hasNumber) && op != Op::Add && op != Op::Sub && op != Op::Mul &&
        op != Op::Div)
        return Interval::Everything(left.mayFault || right.mayFault || op == Op::Pow || op == Op::Root ||
                                    op == Op::Hyp);
    // NaN passes through the arithmetic; the other names may read it as a
    // number (their rules take it as anything).
    return CombineRule(op, left, right);
}

// The wider type's pi is within 2^-64 of its value, a few units of the
// double's last place cover that and the reduction's own error.
bool MayHold(double lo, double hi, long double offset, long double period) {
    const long double reach =
        std::max(std::fabs(static_cast<long double>(lo)), std::fabs(static_cast<long double>(hi)));
    const long double margin = reach * 0x1p-48L + 0x1p-1000L;
    const long double k = std::ceil((lo - margin - offset) / period);
    return offset + k * period <= hi + margin;
}

} // namespace plotnik
