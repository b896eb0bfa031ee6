#include "axis_scale.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numeric>
#include <optional>

#include "engine/expression.h"
#include "engine/extended.h"
#include "engine/number_text.h"

namespace plotnik {

namespace {

constexpr double kNan = std::numeric_limits<double>::quiet_NaN();

// The digits of |n| with their trailing zeros moved into the exponent e.
struct Decimal {
    bool negative = false;
    std::string digits; // "0", or no trailing "0"
    int exponent = 0;   // the value is digits * 10^exponent
};

Decimal DecimalOf(std::int64_t n, int e) {
    Decimal d;
    d.negative = n < 0;
    const std::uint64_t magnitude =
        d.negative ? 0 - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n);
    d.digits = std::to_string(magnitude);
    d.exponent = magnitude == 0 ? 0 : e;
    while (d.digits.size() > 1 && d.digits.back() == '0') {
        d.digits.pop_back();
        ++d.exponent;
    }
    return d;
}

// n * 10^e in fixed notation: "1000000", "0.0005", "-2.5"; empty when that
// would take more than 40 characters.
std::string FixedText(std::int64_t n, int e) {
    const Decimal d = DecimalOf(n, e);
    const int length = static_cast<int>(d.digits.size());
    if (d.exponent > 40 || d.exponent < -40) return {};
    std::string s = d.negative ? "-" : "";
    if (d.exponent >= 0) {
        s += d.digits;
        s.append(static_cast<std::size_t>(d.exponent), '0');
    } else if (length + d.exponent > 0) {
        const auto point = static_cast<std::size_t>(length + d.exponent);
        s += d.digits.substr(0, point) + "." + d.digits.substr(point);
    } else {
        s += "0.";
        s.append(static_cast<std::size_t>(-(length + d.exponent)), '0');
        s += d.digits;
    }
    return s;
}

// n * 10^e as the program writes exponents: "2E-12", "-1.5E300", "0".
std::string ExponentText(std::int64_t n, int e) {
    const Decimal d = DecimalOf(n, e);
    if (d.digits == "0") return "0";
    std::string s = d.negative ? "-" : "";
    s += d.digits[0];
    if (d.digits.size() > 1) {
        s += '.';
        s.append(d.digits, 1);
    }
    s += 'E';
    return s += std::to_string(d.exponent + static_cast<int>(d.digits.size()) - 1);
}

// The double the engine reads from a number text; infinity beyond the
// doubles.
double ReadBack(const std::string& text) {
    const Extended v = StrToFloatDef(text, kNan);
    if (!(Fabs(v) < kDoubleOverflowBound)) return IsNan(v) ? kNan : SignBit(v) ? -kInf : kInf;
    return ToDouble(v);
}

// a / b rounded toward minus infinity.
std::int64_t FloorDivide(std::int64_t a, std::int64_t b) {
    const std::int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

std::int64_t PowerOfTen(int j) {
    std::int64_t p = 1;
    for (int k = 0; k < j; ++k)
        p *= 10;
    return p;
}

// The ticks' labels as offsets from a base below the first: the base a
// multiple of a power of ten above the ticks' spread, so that the offsets
// are short.
void UseOffsets(AxisScale& scale, const std::vector<std::int64_t>& ns, int e) {
    const std::int64_t spread = ns.back() - ns.front();
    int j = 1;
    while (j < 18 && PowerOfTen(j) <= spread)
        ++j;
    const std::int64_t unit = PowerOfTen(j);
    const std::int64_t base = FloorDivide(ns.front(), unit) * unit;
    const std::string fixed = FixedText(base, e);
    scale.base = !fixed.empty() && fixed.size() <= 17 ? fixed : ExponentText(base, e);
    for (std::size_t k = 0; k < ns.size(); ++k) {
        const std::string fixedOffset = FixedText(ns[k] - base, e);
        scale.ticks[k].label = '+';
        scale.ticks[k].label += !fixedOffset.empty() && fixedOffset.size() < kMaxLabelLength
                                    ? fixedOffset
                                    : ExponentText(ns[k] - base, e);
    }
}

// Labels for the ticks n * 10^e: fixed notation where every label fits,
// exponents where they are shorter or the only ones that fit, else offsets
// from a base. Values are what the engine reads from the full texts.
std::optional<AxisScale> DecimalTicks(const std::vector<std::int64_t>& ns, int e) {
    AxisScale scale;
    std::size_t fixedLongest = 0, exponentLongest = 0;
    std::vector<std::string> fixed, exponent;
    for (const std::int64_t n : ns) {
        fixed.push_back(FixedText(n, e));
        exponent.push_back(ExponentText(n, e));
        fixedLongest = std::max(fixedLongest, fixed.back().empty() ? 99 : fixed.back().size());
        exponentLongest = std::max(exponentLongest, exponent.back().size());
    }
    for (std::size_t k = 0; k < ns.size(); ++k) {
        const double v = ReadBack(exponent[k]);
        if (!std::isfinite(v)) return std::nullopt;
        // Two ticks on one double: the step is finer than the doubles here.
        if (k > 0 && !(v > scale.ticks.back().value)) return std::nullopt;
        scale.ticks.push_back({v, {}});
    }
    const bool fixedFits = fixedLongest <= kMaxLabelLength;
    const bool exponentFits = exponentLongest <= kMaxLabelLength;
    if (fixedFits && (fixedLongest <= 7 || exponentLongest >= fixedLongest || !exponentFits)) {
        for (std::size_t k = 0; k < ns.size(); ++k)
            scale.ticks[k].label = fixed[k];
    } else if (exponentFits) {
        for (std::size_t k = 0; k < ns.size(); ++k)
            scale.ticks[k].label = exponent[k];
    } else {
        UseOffsets(scale, ns, e);
    }
    return scale;
}

// k pi / d as a label: "π/2", "3π/2", "-π", "2π", "0".
std::string PiText(std::int64_t k, std::int64_t d) {
    if (k == 0) return "0";
    const std::int64_t g = std::gcd(k < 0 ? -k : k, d);
    k /= g;
    d /= g;
    std::string s = k < 0 ? "-" : "";
    const std::int64_t m = k < 0 ? -k : k;
    if (m != 1) s += std::to_string(m);
    s += "π";
    if (d != 1) {
        s += '/';
        s += std::to_string(d);
    }
    return s;
}

// The engine's value of k*pi/d.
double PiValue(std::int64_t k, std::int64_t d) {
    const double v = ToDouble(ObliczWyrazenie(std::to_string(k < 0 ? -k : k) + "*pi/" + std::to_string(d)));
    return k < 0 ? -v : v;
}

// 10^e near enough for an estimate, by multiplications only (the
// library's long double power would run x87 instructions whose last bit
// depends on the processor).
long double TenToThe(int e) {
    long double p = 1;
    for (int k = 0; k < e; ++k)
        p *= 10;
    for (int k = 0; k > e; --k)
        p /= 10;
    return p;
}

struct Candidate {
    std::int64_t multiple; // the step: multiple * 10^exponent, or multiple pi / divisor
    int exponent;
    std::int64_t divisor; // 0 for a decimal step
};

// The ticks of one step strictly inside (lo, hi) (the ends are the plot's
// edges), when they are at most `most`; none when they are more or cannot
// be told apart.
std::optional<AxisScale> TicksOf(const Candidate& c, double lo, double hi, std::size_t most) {
    const bool pi = c.divisor != 0;
    const long double step = pi ? static_cast<long double>(c.multiple) * 3.14159265358979323846L /
                                      static_cast<long double>(c.divisor)
                                : static_cast<long double>(c.multiple) * TenToThe(c.exponent);
    const long double first = std::ceil(static_cast<long double>(lo) / step);
    const long double last = std::floor(static_cast<long double>(hi) / step);
    if (!(std::fabs(first) < 1e17L && std::fabs(last) < 1e17L)) return std::nullopt;
    if (last - first + 1 > static_cast<long double>(most) + 2) return std::nullopt;
    auto value = [&](std::int64_t k) {
        return pi ? PiValue(k * c.multiple, c.divisor) : ReadBack(ExponentText(k * c.multiple, c.exponent));
    };
    // The estimate can be one out either way; the engine's values decide.
    auto k0 = static_cast<std::int64_t>(first), k1 = static_cast<std::int64_t>(last);
    while (value(k0 - 1) > lo)
        --k0;
    while (k0 <= k1 + 1 && value(k0) <= lo)
        ++k0;
    while (value(k1 + 1) < hi)
        ++k1;
    while (k1 >= k0 - 1 && value(k1) >= hi)
        --k1;
    if (k1 < k0) return AxisScale{};
    if (static_cast<std::size_t>(k1 - k0 + 1) > most) return std::nullopt;
    if (!pi) {
        std::vector<std::int64_t> ns;
        for (std::int64_t k = k0; k <= k1; ++k)
            ns.push_back(k * c.multiple);
        auto scale = DecimalTicks(ns, c.exponent);
        if (scale) scale->step = FixedText(c.multiple, c.exponent);
        if (scale && (scale->step.empty() || scale->step.size() > kMaxLabelLength))
            scale->step = ExponentText(c.multiple, c.exponent);
        return scale;
    }
    AxisScale scale;
    for (std::int64_t k = k0; k <= k1; ++k) {
        const double v = value(k);
        if (!scale.ticks.empty() && !(v > scale.ticks.back().value)) return std::nullopt;
        scale.ticks.push_back({v, PiText(k * c.multiple, c.divisor)});
    }
    scale.step = PiText(c.multiple, c.divisor);
    return scale;
}

// Ticks a pixel from equally spaced at most: where the doubles are sparse,
// round decimals land on unevenly spaced values.
bool EvenlySpaced(const AxisScale& scale, double lo, double hi, int pixels) {
    const auto at = [&](std::size_t k) { return PositionOnAxis(scale.ticks[k].value, lo, hi, pixels); };
    for (std::size_t k = 2; k < scale.ticks.size(); ++k)
        if (std::fabs((at(k) - at(k - 1)) - (at(1) - at(0))) > 1) return false;
    return true;
}

// Labels `gap` apart at least, each where LabelStart puts it.
bool LabelsApart(const AxisScale& scale, double lo, double hi, int pixels, const LabelExtent& extent,
                 double gap) {
    double lastEnd = -std::numeric_limits<double>::infinity();
    for (const AxisTick& t : scale.ticks) {
        const double size = extent(t.label);
        if (size > pixels) return false;
        const double start = LabelStart(PositionOnAxis(t.value, lo, hi, pixels), size, pixels);
        if (start < lastEnd + gap) return false;
        lastEnd = start + size;
    }
    return true;
}

// The steps of a family from the finest worth trying, coarser each time.
std::vector<Candidate> Candidates(StepFamily family, long double range, std::size_t most) {
    std::vector<Candidate> list;
    switch (family) {
    case StepFamily::Pi:
        // Quarters only where halves would leave a range under pi bare.
        if (range < 3.14159) list.push_back({1, 0, 4});
        for (const auto& [m, d] :
             std::array<std::pair<int, int>, 7>{{{1, 2}, {1, 1}, {2, 1}, {5, 1}, {10, 1}, {20, 1}, {50, 1}}})
            list.push_back({m, 0, d});
        return list;
    case StepFamily::Degrees:
        for (const int m : {15, 30, 45, 90, 180, 360, 720, 1800, 3600})
            list.push_back({m, 0, 0});
        return list;
    case StepFamily::Grads:
        for (const int m : {25, 50, 100, 200, 400, 1000, 2000, 5000})
            list.push_back({m, 0, 0});
        return list;
    case StepFamily::Decimal:
        break;
    }
    // From the power of ten below range / most up, 1, 2, 5 in each decade.
    // A double's logarithm (no x87 instruction whose last bit depends on the
    // processor); range / most below the doubles is taken as their least.
    const double r = std::max(static_cast<double>(range / static_cast<long double>(most)), 0x1p-1074);
    const int start = static_cast<int>(std::floor(std::log10(r))) - 1;
    for (int e = start; e <= start + 8; ++e)
        for (const int m : {1, 2, 5})
            list.push_back({m, e, 0});
    return list;
}

} // namespace

double LabelStart(double at, double size, int pixels) {
    return std::max(0.0, std::min(at - size / 2, pixels - size));
}

double PositionOnAxis(double v, double lo, double hi, int pixels) {
    return static_cast<double>((static_cast<long double>(v) - lo) / (static_cast<long double>(hi) - lo) *
                               pixels);
}

AxisScale ChooseAxisScale(double lo, double hi, int pixels, StepFamily family, const LabelExtent& extent,
                          double gap) {
    if (!(std::isfinite(lo) && std::isfinite(hi) && lo < hi) || pixels < 1) return {};
    const long double range = static_cast<long double>(hi) - lo; // finite in the wider type
    const std::size_t most = std::max<std::size_t>(2, static_cast<std::size_t>(pixels) * 9 / 331);
    for (const StepFamily f : {family, StepFamily::Decimal}) {
        for (const Candidate& c : Candidates(f, range, most)) {
            const std::optional<AxisScale> scale = TicksOf(c, lo, hi, most);
            if (scale && EvenlySpaced(*scale, lo, hi, pixels) &&
                LabelsApart(*scale, lo, hi, pixels, extent, gap))
                return *scale;
        }
        if (f == StepFamily::Decimal) break;
    }
    return {};
}

StepFamily XStepFamily(bool trigonometric, int unit, double lo, double hi) {
    if (!trigonometric || !(lo < hi)) return StepFamily::Decimal;
    const double range = hi - lo;
    // A turn's quarter to 25 turns, measured in the unit.
    auto within = [&](double quarter) { return range >= 0.9 * quarter && range <= 1.1 * 100 * quarter; };
    switch (unit) {
    case 0:
        return within(90) ? StepFamily::Degrees : StepFamily::Decimal;
    case 1:
        return within(1.5707963267948966) ? StepFamily::Pi : StepFamily::Decimal;
    case 2:
        return within(100) ? StepFamily::Grads : StepFamily::Decimal;
    default:
        return StepFamily::Decimal;
    }
}

} // namespace plotnik
