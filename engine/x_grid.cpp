#include "engine/x_grid.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <system_error>

#include "engine/number_text.h"

namespace plotnik {

namespace {

constexpr std::int64_t kLowest15 = 100000000000000;     // 10^14
constexpr std::int64_t kPastHighest = 1000000000000000; // 10^15

// |x| = m * 10^e with m of exactly 15 digits (or 0), read off the number text.
struct Digits {
    bool negative = false;
    std::int64_t m = 0;
    int e = 0;
};

Digits DigitsOfText(const std::string& text) {
    Digits d;
    std::size_t i = 0;
    if (i < text.size() && text[i] == '-') {
        d.negative = true;
        ++i;
    }
    int afterPoint = 0, exponent = 0;
    bool point = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            d.m = d.m * 10 + (c - '0');
            if (point) ++afterPoint;
        } else if (c == '.') {
            point = true;
        } else if (c == 'E') {
            const char* from = text.data() + i + 1;
            if (*from == '+') ++from;
            std::from_chars(from, text.data() + text.size(), exponent);
            break;
        }
    }
    d.e = exponent - afterPoint;
    if (d.m != 0)
        while (d.m < kLowest15) {
            d.m *= 10;
            --d.e;
        }
    return d;
}

// The double nearest to ±m * 10^e; ±infinity above the double range, ±0
// below it.
double FromDigits(bool negative, std::int64_t m, int e) {
    std::string text = negative ? "-" : "";
    text += std::to_string(m);
    text += 'e';
    text += std::to_string(e);
    double v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec == std::errc::result_out_of_range) {
        // Which way it left the range: the text's magnitude is m * 10^e
        // with m < 10^15, so an exponent above 0 can only overflow.
        const double far = e > 0 ? std::numeric_limits<double>::infinity() : 0.0;
        return negative ? -far : far;
    }
    return v;
}

double ReadBack(const std::string& text, double fallback) {
    double v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    return ec == std::errc() ? v : fallback;
}

// The neighbour of g (a grid point) in direction dir (+1 up, -1 down).
double Step(double g, int dir) {
    if (!std::isfinite(g)) return g;
    const std::string text = FloatToStr(g);
    const Digits d = DigitsOfText(text);
    double next;
    if (d.m == 0) {
        next = dir * std::numeric_limits<double>::denorm_min();
    } else {
        // Up for a positive x (down for a negative one) is one more unit of m.
        const bool larger = (dir > 0) != d.negative;
        std::int64_t m = d.m + (larger ? 1 : -1);
        int e = d.e;
        if (m == kPastHighest) {
            m = kLowest15;
            ++e;
        } else if (m < kLowest15) {
            m = kPastHighest - 1;
            --e;
        }
        next = FromDigits(d.negative, m, e);
    }
    if (!std::isfinite(next)) return next;
    next = GridX(next);
    // Where the doubles are sparser than the digits (below about 1E-308)
    // the text may not move; step through the doubles until it does.
    const double toward =
        dir > 0 ? std::numeric_limits<double>::infinity() : -std::numeric_limits<double>::infinity();
    double probe = g;
    for (int k = 0; k < 64 && (dir > 0 ? next <= g : next >= g); ++k) {
        probe = std::nextafter(probe, toward);
        next = GridX(probe);
    }
    return next;
}

} // namespace

double GridX(double x) {
    if (!std::isfinite(x)) return x;
    if (x == 0) return 0;
    return ReadBack(FloatToStr(x), x);
}

double NextGridX(double x) {
    return Step(GridX(x), +1);
}

double PreviousGridX(double x) {
    return Step(GridX(x), -1);
}

double GridUnit(double x) {
    const double g = GridX(x);
    if (!std::isfinite(g)) return g;
    const Digits d = DigitsOfText(FloatToStr(g));
    if (d.m == 0) return std::numeric_limits<double>::denorm_min();
    const double unit = FromDigits(false, 1, d.e);
    return unit > 0 ? unit : std::numeric_limits<double>::denorm_min();
}

double GridXAway(double x, double units) {
    const double g = GridX(x);
    if (units == 0 || !std::isfinite(g)) return g;
    const double away = GridX(g + units * GridUnit(g));
    // Too few units to move in double arithmetic: one step at least.
    if (away == g) return units > 0 ? NextGridX(g) : PreviousGridX(g);
    return away;
}

bool FewGridPoints(double s, double t, std::vector<double>& xs) {
    xs.clear();
    for (double x = s; x <= t; x = NextGridX(x)) {
        if (xs.size() == kFewGridPoints) return false;
        xs.push_back(x);
    }
    return true;
}

} // namespace plotnik
