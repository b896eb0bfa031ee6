#include "number_text.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <locale.h>

namespace plotnik {

namespace {

using Digits18 = detail::Digits18;

// 10^k for k = 0..22 as 128-bit integers.
constexpr std::array<unsigned __int128, 23> kPow10Int = [] {
    std::array<unsigned __int128, 23> p{};
    unsigned __int128 v = 1;
    for (auto& x : p) {
        x = v;
        v *= 10;
    }
    return p;
}();

// Two digits at a time.
constexpr std::array<char, 200> kDigitPairs = [] {
    std::array<char, 200> t{};
    for (int k = 0; k < 100; ++k) {
        t[2 * k] = static_cast<char>('0' + k / 10);
        t[2 * k + 1] = static_cast<char>('0' + k % 10);
    }
    return t;
}();

void WriteDigits(std::uint64_t n, std::array<char, 18>& d) {
    for (int k = 16; k >= 0; k -= 2) {
        const auto pair = static_cast<std::size_t>(n % 100) * 2;
        d[k] = kDigitPairs[pair];
        d[k + 1] = kDigitPairs[pair + 1];
        n /= 100;
    }
}

} // namespace

namespace detail {

Digits18 EighteenDigitsByLibrary(Extended magnitude) {
    // "%.17e" style: d.ddddddddddddddddde±XX, correctly rounded, ties to even.
    char buf[64];
    std::to_chars_result res;
    const bool fitsDouble = magnitude <= std::numeric_limits<double>::max();
    const double asDouble = fitsDouble ? static_cast<double>(magnitude) : 0.0;
    if (fitsDouble && static_cast<Extended>(asDouble) == magnitude)
        res = std::to_chars(buf, buf + sizeof buf, asDouble, std::chars_format::scientific, 17);
    else
        res = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific, 17);
    Digits18 out{};
    out.d[0] = buf[0];
    for (int k = 1; k < 18; ++k) out.d[k] = buf[k + 1]; // skip the "."
    const char* p = buf + 20;                               // after "e"
    const bool negative = *p == '-';
    ++p;
    int e = 0;
    for (; p < res.ptr; ++p) e = e * 10 + (*p - '0');
    out.exponent = (negative ? -e : e) + 1;
    return out;
}

// A double m * 2^e2 between 1e-5 and 1e18 is scaled by 10^q (q <= 22) in
// 128-bit integers, exactly, and rounded to 18 digits there.
bool EighteenDigitsExact(double magnitude, Digits18& out) {
    if (!(magnitude >= 1e-5 && magnitude < 1e18)) return false;
    std::uint64_t bits;
    std::memcpy(&bits, &magnitude, sizeof bits);
    const int biased = static_cast<int>(bits >> 52);
    const std::uint64_t m = (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
    const int e2 = biased - 1075; // magnitude = m * 2^e2, biased > 0 in this range

    // X from the binary exponent: log10(2) ~ 78913 / 2^18, low by at most one.
    int x = ((e2 + 52) * 78913 >> 18) + 1;
    for (int attempt = 0; attempt < 3; ++attempt) {
        const int q = 18 - x;
        if (q < 0 || q > 22) return false;
        unsigned __int128 p = m * kPow10Int[q];
        unsigned __int128 n;
        bool roundUp = false;
        if (e2 >= 0) {
            n = p << e2;
        } else {
            const int shift = -e2;
            if (shift >= 127) return false;
            n = p >> shift;
            const unsigned __int128 rest = p & ((static_cast<unsigned __int128>(1) << shift) - 1);
            const unsigned __int128 half = static_cast<unsigned __int128>(1) << (shift - 1);
            roundUp = rest > half || (rest == half && (n & 1) != 0);
        }
        // The estimate of X may be one off either way; the digits tell.
        if (n < kPow10Int[17]) {
            --x;
            continue;
        }
        if (n >= kPow10Int[18]) {
            ++x;
            continue;
        }
        if (roundUp) ++n;
        if (n == kPow10Int[18]) {
            n = kPow10Int[17];
            ++x;
        }
        WriteDigits(static_cast<std::uint64_t>(n), out.d);
        out.exponent = x;
        return true;
    }
    return false;
}

} // namespace detail

namespace {

Digits18 EighteenDigits(Extended magnitude) {
    Digits18 out;
    const double asDouble = magnitude <= std::numeric_limits<double>::max() ? static_cast<double>(magnitude) : 0.0;
    if (static_cast<Extended>(asDouble) == magnitude && detail::EighteenDigitsExact(asDouble, out)) return out;
    return detail::EighteenDigitsByLibrary(magnitude);
}

void AppendInt(std::string& out, int value) {
    char buf[16];
    auto res = std::to_chars(buf, buf + sizeof buf, value);
    out.append(buf, res.ptr);
}

} // namespace

void AppendFloatText(std::string& out, Extended value) {
    if (std::isnan(value)) {
        out += "NAN";
        return;
    }
    if (std::isinf(value)) {
        out += value > 0 ? "INF" : "-INF";
        return;
    }
    if (value == 0) {
        out += '0';
        return;
    }

    Digits18 r = EighteenDigits(std::fabs(value));
    // Then to 15 digits: a 16th digit of 5 or more rounds up.
    std::array<char, 16> d{};
    int exponent = r.exponent;
    for (int k = 0; k < 15; ++k) d[k] = r.d[k];
    if (r.d[15] >= '5') {
        int k = 14;
        while (k >= 0 && d[k] == '9') d[k--] = '0';
        if (k >= 0) {
            ++d[k];
        } else {
            d[0] = '1';
            ++exponent;
        }
    }
    int n = 15;
    while (n > 1 && d[n - 1] == '0') --n;

    if (value < 0) out += '-';
    if (exponent >= -3 && exponent <= 15) {
        if (exponent > 0) {
            for (int k = 0; k < exponent; ++k) out += k < n ? d[k] : '0';
            if (n > exponent) {
                out += '.';
                out.append(d.data() + exponent, n - exponent);
            }
        } else {
            out += "0.";
            out.append(static_cast<std::size_t>(-exponent), '0');
            out.append(d.data(), n);
        }
    } else {
        out += d[0];
        if (n > 1) {
            out += '.';
            out.append(d.data() + 1, n - 1);
        }
        out += 'E';
        AppendInt(out, exponent - 1);
    }
}

std::string FloatToStr(Extended value) {
    std::string out;
    AppendFloatText(out, value);
    return out;
}

namespace {

constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// 10^k for k = 0..27: every one of them is exact in the extended type.
constexpr std::array<Extended, 28> kPow10 = [] {
    std::array<Extended, 28> p{};
    Extended v = 1;
    for (auto& x : p) {
        x = v;
        v *= 10;
    }
    return p;
}();

locale_t CLocale() {
    static locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    return c;
}

} // namespace

// spaces [+|-] digits [. digits] [(e|E) [+|-] digits] spaces
Extended StrToFloatDef(std::string_view text, Extended def) {
    const char* p = text.data();
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n && p[i] == ' ') ++i;
    bool negative = false;
    if (i < n && (p[i] == '+' || p[i] == '-')) negative = p[i++] == '-';

    // The digits are gathered as they are checked: up to 19 significant ones
    // in an integer, with the power of ten that places them.
    std::uint64_t mantissa = 0;
    int significant = 0, scale = 0;
    const std::size_t intStart = i;
    for (; i < n && IsDigit(p[i]); ++i) {
        if (significant == 0 && p[i] == '0') continue;
        if (++significant <= 19) mantissa = mantissa * 10 + static_cast<std::uint64_t>(p[i] - '0');
    }
    const std::size_t intEnd = i;
    std::size_t fracStart = i, fracEnd = i;
    bool point = false;
    if (i < n && p[i] == '.') {
        point = true;
        fracStart = ++i;
        for (; i < n && IsDigit(p[i]); ++i) {
            if (significant == 0 && p[i] == '0') {
                --scale;
                continue;
            }
            if (++significant <= 19) {
                mantissa = mantissa * 10 + static_cast<std::uint64_t>(p[i] - '0');
                --scale;
            }
        }
        fracEnd = i;
    }
    if (intEnd == intStart && !point) return def;

    int exponent = 0;
    if (i < n && (p[i] == 'e' || p[i] == 'E')) {
        ++i;
        bool expNegative = false;
        if (i < n && (p[i] == '+' || p[i] == '-')) expNegative = p[i++] == '-';
        // Digits are taken while the exponent is below 500; one more fails.
        while (i < n && IsDigit(p[i]) && exponent < 500) exponent = exponent * 10 + (p[i++] - '0');
        if (i < n && IsDigit(p[i])) return def;
        if (expNegative) exponent = -exponent;
    }
    while (i < n && p[i] == ' ') ++i;
    if (i != n) return def;

    // Fast exact path: at most 19 significant digits and a power of ten that
    // the extended type holds exactly; one multiplication or division then
    // rounds once, which is the correctly rounded result. (Integer digits
    // beyond the 19th would shift the scale; such texts go the long way.)
    const int power = scale + exponent;
    if (significant <= 19 && (mantissa == 0 || (power >= -27 && power <= 27))) {
        Extended v = static_cast<Extended>(mantissa);
        if (mantissa != 0) v = power >= 0 ? v * kPow10[power] : v / kPow10[-power];
        return negative ? -v : v;
    }

    // General path: the C library's correctly rounded reader, in the "C"
    // locale whatever the process locale is, on a text rebuilt in its syntax.
    std::string buf;
    buf.reserve(n + 16);
    if (negative) buf += '-';
    buf.append(text.substr(intStart, intEnd - intStart));
    if (intEnd == intStart) buf += '0';
    buf += '.';
    buf.append(text.substr(fracStart, fracEnd - fracStart));
    buf += "0e";
    char expBuf[16];
    auto res = std::to_chars(expBuf, expBuf + sizeof expBuf, exponent);
    buf.append(expBuf, res.ptr);
    Extended v = strtold_l(buf.c_str(), nullptr, CLocale());
    if (std::isinf(v)) return def; // beyond the extended range
    return v;
}

Extended ReadDecimal(std::string_view text) {
    const char* p = text.data();
    const char* const end = p + text.size();
    while (p < end && *p == '0') ++p; // leading zeros count for nothing
    std::uint64_t mantissa = 0;
    int significant = 0, scale = 0;
    for (; p < end && *p != '.'; ++p, ++significant) mantissa = mantissa * 10 + static_cast<std::uint64_t>(*p - '0');
    if (p < end) {
        ++p; // the point
        if (significant == 0)
            for (; p < end && *p == '0'; ++p) --scale;
        for (; p < end && *p != '.'; ++p, ++significant, --scale)
            mantissa = mantissa * 10 + static_cast<std::uint64_t>(*p - '0');
        if (p < end) return 0; // a second point: no number
    }
    if (significant > 19 || scale < -27) return StrToFloatDef(text, 0);
    if (mantissa == 0) return 0;
    const Extended v = static_cast<Extended>(mantissa);
    return scale == 0 ? v : v / kPow10[-scale];
}

double RoundTo(double value, int digit) {
    // The double nearest 10^digit.
    char text[16] = "1e";
    auto end = std::to_chars(text + 2, text + sizeof text, digit).ptr;
    double factor = 1;
    std::from_chars(text, end, factor);
    const Extended q = static_cast<Extended>(value) / factor;
    constexpr Extended kLimit = 9223372036854775808.0L; // 2^63
    // A quotient outside the 64-bit range cannot be rounded there: the value
    // is already far coarser than the step, so it stays as it is.
    if (!(q >= -kLimit && q < kLimit)) return value;
    const Extended n = std::nearbyintl(q);
    return static_cast<double>(n * factor);
}

} // namespace plotnik
