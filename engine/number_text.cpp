#include "engine/number_text.h"

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "engine/text_rules.h"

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

static_assert(std::endian::native == std::endian::little,
              "digits are read and written as little-endian words");

// The eight decimal digits of v < 10^8 as characters, most significant
// first in memory: split into lanes of 4, 2 and 1 digits in one word.
std::uint64_t EightDigitCharacters(std::uint32_t v) {
    std::uint64_t x = v / 10000 | (static_cast<std::uint64_t>(v % 10000) << 32);
    std::uint64_t y = ((x * 10486) >> 20) & 0x0000007F0000007F; // each 32-bit lane / 100
    x = y | ((x - y * 100) << 16);
    y = ((x * 103) >> 10) & 0x000F000F000F000F; // each 16-bit lane / 10
    x = y | ((x - y * 10) << 8);
    return x | 0x3030303030303030;
}

} // namespace

namespace detail {

Digits18 EighteenDigitsByLibrary(Extended magnitude) {
    // "%.17e" style: d.ddddddddddddddddde±XX, correctly rounded, ties to even.
    char buf[64];
    std::to_chars_result res;
    res.ptr = ScientificText17(magnitude, buf);
    Digits18 out{};
    out.d[0] = buf[0];
    for (int k = 1; k < 18; ++k)
        out.d[k] = buf[k + 1]; // skip the "."
    const char* p = buf + 20;  // after "e"
    const bool negative = *p == '-';
    ++p;
    int e = 0;
    for (; p < res.ptr; ++p)
        e = e * 10 + (*p - '0');
    out.exponent = (negative ? -e : e) + 1;
    return out;
}

// A double m * 2^e2 between 1e-5 and 1e18 is scaled by 10^q (q <= 22) in
// 128-bit integers, exactly, and rounded to 18 digits there: n from 10^17 to
// 10^18 - 1 with |v| = n * 10^(x - 18). Inline, so the double number text
// has it in place.
namespace {

inline bool EighteenDigitsInteger(double magnitude, std::uint64_t& digits, int& exponent) {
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
            // Bitwise, not short-circuit: the digits decide at random, and a
            // branch on them would be mispredicted half the time.
            roundUp = (rest > half) | ((rest == half) & ((n & 1) != 0));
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
        n += roundUp;
        if (n == kPow10Int[18]) {
            n = kPow10Int[17];
            ++x;
        }
        digits = static_cast<std::uint64_t>(n);
        exponent = x;
        return true;
    }
    return false;
}

} // namespace

bool EighteenDigitsExact(double magnitude, Digits18& out) {
    std::uint64_t n;
    if (!EighteenDigitsInteger(magnitude, n, out.exponent)) return false;
    const std::uint64_t high = EightDigitCharacters(static_cast<std::uint32_t>(n / 10000000000000000 % 100));
    const std::uint64_t middle = EightDigitCharacters(static_cast<std::uint32_t>(n / 100000000 % 100000000));
    const std::uint64_t low = EightDigitCharacters(static_cast<std::uint32_t>(n % 100000000));
    std::memcpy(out.d.data(), reinterpret_cast<const char*>(&high) + 6, 2);
    std::memcpy(out.d.data() + 2, &middle, 8);
    std::memcpy(out.d.data() + 10, &low, 8);
    return true;
}

} // namespace detail

namespace {

// |v| rounded to 18 significant digits: n from 10^17 to 10^18 - 1 and X.
void EighteenDigits(Extended magnitude, std::uint64_t& n, int& exponent) {
    const double asDouble =
        magnitude <= std::numeric_limits<double>::max() ? static_cast<double>(magnitude) : 0.0;
    if (static_cast<Extended>(asDouble) == magnitude && detail::EighteenDigitsInteger(asDouble, n, exponent))
        return;
    const Digits18 r = detail::EighteenDigitsByLibrary(magnitude);
    n = 0;
    for (char c : r.d)
        n = n * 10 + static_cast<std::uint64_t>(c - '0');
    exponent = r.exponent;
}

// The text of a non-zero value from its 18 digits n18 and X (see above).
void AppendDigits(std::string& out, bool negative, std::uint64_t n18, int exponent) {
    // Then to 15 digits: a 16th digit of 5 or more rounds up.
    std::uint64_t n = n18 / 1000 + (n18 / 100 % 10 >= 5);
    if (n == 1000000000000000) [[unlikely]] {
        n = 100000000000000;
        ++exponent;
    }
    // The 15 digits, with a "0" in front to make 16; the trailing zeros stay,
    // for the fixed notation's integer part, but count no more.
    const std::uint64_t high = EightDigitCharacters(static_cast<std::uint32_t>(n / 100000000));
    const std::uint64_t low = EightDigitCharacters(static_cast<std::uint32_t>(n % 100000000));
    // Trailing "0"s are zero bytes after the xor, at the top of each word;
    // the first digit is never "0", so the high word stops the count.
    constexpr std::uint64_t kZeros = 0x3030303030303030;
    const std::uint64_t lowZeros = low ^ kZeros;
    const int count =
        15 - (lowZeros != 0 ? std::countl_zero(lowZeros) / 8 : 8 + std::countl_zero(high ^ kZeros) / 8);
    // The 15 digits as the bytes of one 128-bit value, first digit lowest,
    // shifted in registers: digits stored in pieces and read back at other
    // offsets would wait for the stores to reach the cache.
    using U128 = unsigned __int128;
    const U128 d = (static_cast<U128>(low) << 64 | high) >> 8;
    const auto put16 = [](char* at, U128 v) { std::memcpy(at, &v, 16); };

    // Copies are of fixed size (the compiler makes them moves); what they
    // write beyond the text is cut off.
    char text[64];
    char* p = text;
    if (negative) *p++ = '-';
    if (exponent >= -3 && exponent <= 15) {
        if (exponent > 0) {
            put16(p, d);
            p += exponent;
            if (count > exponent) {
                *p = '.';
                put16(p + 1, d >> (8 * exponent));
                p += 1 + count - exponent;
            }
        } else {
            std::memcpy(p, "0.000", 5);
            p += 2 - exponent;
            put16(p, d);
            p += count;
        }
    } else {
        put16(p + 1, d);
        *p = static_cast<char>(d);
        p[1] = '.';
        p += count > 1 ? count + 1 : 1;
        *p++ = 'E';
        p = std::to_chars(p, text + sizeof text, exponent - 1).ptr;
    }
    out.append(text, static_cast<std::size_t>(p - text));
}

} // namespace

void AppendFloatText(std::string& out, Extended value) {
    if (IsNan(value)) {
        out += "NAN";
        return;
    }
    if (IsInf(value)) {
        out += value > 0 ? "INF" : "-INF";
        return;
    }
    if (value == 0) {
        out += '0';
        return;
    }
    std::uint64_t n18;
    int exponent;
    EighteenDigits(Fabs(value), n18, exponent);
    AppendDigits(out, value < 0, n18, exponent);
}

// A double is an extended value exactly; the usual ones take the integer
// path without touching the x87 registers.
void AppendFloatText(std::string& out, double value) {
    std::uint64_t n18;
    int exponent;
    if (!detail::EighteenDigitsInteger(std::fabs(value), n18, exponent)) {
        AppendFloatText(out, static_cast<Extended>(value));
        return;
    }
    AppendDigits(out, std::signbit(value), n18, exponent);
}

std::string FloatToStr(Extended value) {
    std::string out;
    AppendFloatText(out, value);
    return out;
}

std::string FloatToStr(double value) {
    std::string out;
    AppendFloatText(out, value);
    return out;
}

namespace {

// 10^k for k = 0..27: every one of them is exact in the extended type.
PLOTNIK_EXTENDED_CONSTEXPR std::array<Extended, 28> kPow10 = [] {
    std::array<Extended, 28> p{};
    Extended v = 1;
    for (auto& x : p) {
        x = v;
        v *= 10;
    }
    return p;
}();

} // namespace

// spaces [+|-] digits [. digits] [(e|E) [+|-] digits] spaces
Extended StrToFloatDef(std::string_view text, Extended def) {
    const char* p = text.data();
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n && p[i] == ' ')
        ++i;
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
        while (i < n && IsDigit(p[i]) && exponent < 500)
            exponent = exponent * 10 + (p[i++] - '0');
        if (i < n && IsDigit(p[i])) return def;
        if (expNegative) exponent = -exponent;
    }
    while (i < n && p[i] == ' ')
        ++i;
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

    // General path: the backend's correctly rounded reader (the C library's
    // in the "C" locale, or MPFR), on a text rebuilt in the C syntax.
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
    Extended v = ParseDecimalText(buf.c_str());
    if (IsInf(v)) return def; // beyond the extended range
    return v;
}

namespace {

// The digits that begin the eight bytes at p: how many (0 to 8), and their
// value in one go.
int LeadingDigits(const char* p, std::uint64_t& value) {
    std::uint64_t v;
    std::memcpy(&v, p, sizeof v);
    // Zero exactly in the bytes 0x30..0x39 up to the first other byte (a carry
    // from that one may spoil what follows it, which is not looked at).
    const std::uint64_t other =
        ((v & 0xF0F0F0F0F0F0F0F0) | (((v + 0x0606060606060606) & 0xF0F0F0F0F0F0F0F0) >> 4)) ^
        0x3333333333333333;
    const int count = other == 0 ? 8 : __builtin_ctzll(other) / 8;
    if (count == 0) {
        value = 0;
        return 0;
    }
    // The digits moved to the top: the bytes below them read as leading zeros.
    v = (v - 0x3030303030303030) << (8 * (8 - count));
    v = v * 10 + (v >> 8); // pairs of digits
    v = (((v & 0x000000FF000000FF) * (100 + (1000000ULL << 32))) +
         (((v >> 16) & 0x000000FF000000FF) * (1 + (10000ULL << 32)))) >>
        32;
    value = v;
    return count;
}

constexpr std::array<std::uint64_t, 9> kPow10Small = {1,      10,      100,      1000,     10000,
                                                      100000, 1000000, 10000000, 100000000};

} // namespace

Extended ReadDecimalRun(const char*& p, const char* end) {
    auto digit = [](char c) { return static_cast<unsigned>(static_cast<unsigned char>(c) - '0'); };
    const char* const start = p;
    while (p < end && *p == '0')
        ++p; // leading zeros count for nothing
    // The mantissa may wrap past 19 digits; such a text goes the general way.
    std::uint64_t mantissa = 0;
    int significant = 0, scale = 0;
    unsigned d;
    for (; p < end && (d = digit(*p)) < 10; ++p, ++significant)
        mantissa = mantissa * 10 + d;
    if (p < end && *p == '.') {
        ++p;
        if (significant == 0)
            for (; p < end && *p == '0'; ++p)
                --scale;
        // Long fractions, as number texts have them, up to eight digits at a
        // time while eight bytes remain.
        const char* const fraction = p;
        int count = 8;
        while (count == 8 && end - p >= 8) {
            std::uint64_t chunk;
            count = LeadingDigits(p, chunk);
            mantissa = mantissa * kPow10Small[count] + chunk;
            p += count;
        }
        if (count == 8)
            for (; p < end && (d = digit(*p)) < 10; ++p)
                mantissa = mantissa * 10 + d;
        significant += static_cast<int>(p - fraction);
        scale -= static_cast<int>(p - fraction);
        if (p < end && *p == '.') { // a second point: no number
            while (p < end && (digit(*p) < 10 || *p == '.'))
                ++p;
            return 0;
        }
    }
    if (significant > 19 || scale < -27)
        return StrToFloatDef({start, static_cast<std::size_t>(p - start)}, 0);
    if (mantissa == 0) return 0;
    const Extended v = static_cast<Extended>(mantissa);
    return scale == 0 ? v : v / kPow10[-scale];
}

Extended ReadDecimal(std::string_view text) {
    const char* p = text.data();
    return ReadDecimalRun(p, p + text.size());
}

double RoundTo(double value, int digit) {
    // The double nearest 10^digit.
    char text[16] = "1e";
    auto end = std::to_chars(text + 2, text + sizeof text, digit).ptr;
    double factor = 1;
    std::from_chars(text, end, factor);
    const Extended q = static_cast<Extended>(value) / factor;
    const Extended kLimit = 0x1p63;
    // A quotient outside the 64-bit range cannot be rounded there: the value
    // is already far coarser than the step, so it stays as it is.
    if (!(q >= -kLimit && q < kLimit)) return value;
    const Extended n = NearbyInt(q);
    return static_cast<double>(n * factor);
}

} // namespace plotnik
