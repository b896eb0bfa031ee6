// The portable backend of Extended: a value in the x87 layout (a 64-bit
// significand with an explicit integer bit, a sign and a 15-bit biased
// exponent) whose operations give the x87's results bit for bit on any
// processor. Conversions, comparisons, the sign and the bit-level functions
// are inline integer code; + - * / sqrt fmod, the roundings to integers and
// the elementary functions are in engine/portable_*.cpp (MPFR at 64 bits
// with the x87 exponent range and its subnormals).
// Included by engine/extended.h only; see there.
#pragma once

#include <bit>
#include <concepts>
#include <cstdint>
#include <type_traits>

namespace plotnik {

// Constants that need arithmetic are made when the program starts.
#define PLOTNIK_EXTENDED_CONSTEXPR const
#define PLOTNIK_EXTENDED_CONSTEXPR_FUNCTION

struct ExtendedBits {
    std::uint64_t significand;
    std::uint16_t signExponent;
};

class Extended;

namespace portable_detail {
inline constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << 63;
inline constexpr std::uint64_t kQuietBit = std::uint64_t{1} << 62;
inline constexpr int kBias = 16383;
} // namespace portable_detail

class Extended {
  public:
    Extended() = default;
    constexpr Extended(double d) noexcept : Extended(FromDouble(d)) {}
    constexpr Extended(float f) noexcept : Extended(FromDouble(f)) {}
    // A long double may be wider or narrower than Extended: never converted silently.
    Extended(long double) = delete;
    template <std::integral I> constexpr Extended(I i) noexcept : Extended(FromInteger(i)) {}

    static constexpr Extended FromBits(std::uint16_t signExponent, std::uint64_t significand) noexcept {
        return Extended(significand, signExponent, 0);
    }
    constexpr std::uint64_t significand() const noexcept { return significand_; }
    constexpr std::uint16_t signExponent() const noexcept { return signExponent_; }

    // The arithmetic and the conversions that round are out of line
    // (engine/portable_arithmetic.cpp): this header holds the bits alone.

    // Rounded to nearest even, with the double's range and subnormals.
    explicit operator double() const noexcept;
    // Truncated toward zero; out of range (and NaN) gives the integer indefinite.
    explicit operator std::int64_t() const noexcept;
    template <std::integral I>
    requires(!std::same_as<I, std::int64_t>) explicit operator I() const noexcept {
        return static_cast<I>(static_cast<std::int64_t>(*this));
    }

    friend Extended operator+(Extended a, Extended b);
    friend Extended operator-(Extended a, Extended b);
    friend Extended operator*(Extended a, Extended b);
    friend Extended operator/(Extended a, Extended b);
    // The x87 changes the sign alone, of a NaN too.
    friend constexpr Extended operator-(Extended a) noexcept {
        return FromBits(static_cast<std::uint16_t>(a.signExponent_ ^ 0x8000), a.significand_);
    }
    friend constexpr Extended operator+(Extended a) noexcept { return a; }
    Extended& operator+=(Extended b) { return *this = *this + b; }
    Extended& operator-=(Extended b) { return *this = *this - b; }
    Extended& operator*=(Extended b) { return *this = *this * b; }
    Extended& operator/=(Extended b) { return *this = *this / b; }

    // Comparisons as the x87 makes them: NaN is unordered, -0 == +0.
    friend constexpr bool operator==(Extended a, Extended b) noexcept {
        if (a.IsNanValue() || b.IsNanValue()) return false;
        if (a.Magnitude() == 0 && b.Magnitude() == 0) return true;
        return a.significand_ == b.significand_ && a.signExponent_ == b.signExponent_;
    }
    friend constexpr bool operator!=(Extended a, Extended b) noexcept { return !(a == b); }
    friend constexpr bool operator<(Extended a, Extended b) noexcept {
        if (a.IsNanValue() || b.IsNanValue()) return false;
        const unsigned __int128 ma = a.Magnitude(), mb = b.Magnitude();
        const bool na = a.signExponent_ >> 15, nb = b.signExponent_ >> 15;
        if (na != nb) return na && (ma != 0 || mb != 0);
        return na ? mb < ma : ma < mb;
    }
    friend constexpr bool operator>(Extended a, Extended b) noexcept { return b < a; }
    friend constexpr bool operator<=(Extended a, Extended b) noexcept { return a < b || a == b; }
    friend constexpr bool operator>=(Extended a, Extended b) noexcept { return b < a || a == b; }

    constexpr bool IsNanValue() const noexcept {
        return (signExponent_ & 0x7fff) == 0x7fff && (significand_ << 1) != 0;
    }

  private:
    constexpr Extended(std::uint64_t significand, std::uint16_t signExponent, int) noexcept
        : significand_(significand), signExponent_(signExponent) {}

    // The order of magnitudes: exponent, then significand (every encoding
    // the operations make is canonical).
    constexpr unsigned __int128 Magnitude() const noexcept {
        return (static_cast<unsigned __int128>(signExponent_ & 0x7fff) << 64) | significand_;
    }

    // Exact, as the x87 loads a double; a signalling NaN comes out quiet.
    static constexpr Extended FromDouble(double d) noexcept {
        using namespace portable_detail;
        const std::uint64_t b = std::bit_cast<std::uint64_t>(d);
        const std::uint16_t sign = (b >> 63) != 0 ? 0x8000 : 0;
        const int e = static_cast<int>((b >> 52) & 0x7ff);
        const std::uint64_t f = b & ((std::uint64_t{1} << 52) - 1);
        if (e == 0x7ff) {
            if (f == 0) return FromBits(sign | 0x7fff, kIntegerBit);
            return FromBits(sign | 0x7fff, kIntegerBit | kQuietBit | (f << 11));
        }
        if (e == 0) {
            if (f == 0) return FromBits(sign, 0);
            const int shift = std::countl_zero(f);
            return FromBits(static_cast<std::uint16_t>(sign | (kBias - 1011 - shift)), f << shift);
        }
        return FromBits(static_cast<std::uint16_t>(sign | (e - 1023 + kBias)), kIntegerBit | (f << 11));
    }

    template <std::integral I> static constexpr Extended FromInteger(I i) noexcept {
        std::uint64_t magnitude;
        std::uint16_t sign = 0;
        if constexpr (std::is_signed_v<I>) {
            magnitude =
                i < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(i) : static_cast<std::uint64_t>(i);
            if (i < 0) sign = 0x8000;
        } else {
            magnitude = static_cast<std::uint64_t>(i);
        }
        if (magnitude == 0) return FromBits(0, 0);
        const int shift = std::countl_zero(magnitude);
        return FromBits(static_cast<std::uint16_t>(sign | (portable_detail::kBias + 63 - shift)),
                        magnitude << shift);
    }

    std::uint64_t significand_;
    std::uint16_t signExponent_;
};

constexpr Extended ExtendedFromBits(std::uint16_t signExponent, std::uint64_t significand) {
    return Extended::FromBits(signExponent, significand);
}

constexpr ExtendedBits BitsOf(Extended v) {
    return {v.significand(), v.signExponent()};
}

constexpr bool IsNan(Extended v) {
    return v.IsNanValue();
}
constexpr bool IsInf(Extended v) {
    return (v.signExponent() & 0x7fff) == 0x7fff && (v.significand() << 1) == 0;
}
constexpr bool IsFinite(Extended v) {
    return (v.signExponent() & 0x7fff) != 0x7fff;
}
constexpr bool SignBit(Extended v) {
    return (v.signExponent() & 0x8000) != 0;
}
constexpr Extended Fabs(Extended v) {
    return Extended::FromBits(static_cast<std::uint16_t>(v.signExponent() & 0x7fff), v.significand());
}

Extended Trunc(Extended v);
Extended NearbyInt(Extended v);
Extended Sqrt(Extended v);
Extended Fmod(Extended a, Extended b);
Extended Log(Extended v);
Extended Exp(Extended v);
// An integral v within the 64-bit range as an integer.
inline std::int64_t IntegralToInt64(Extended v) {
    return static_cast<std::int64_t>(v);
}
Extended Sin(Extended v);
Extended Cos(Extended v);
Extended Tan(Extended v);
Extended Asin(Extended v);
Extended Acos(Extended v);
Extended Atan(Extended v);
Extended Sinh(Extended v);
Extended Cosh(Extended v);
Extended Tanh(Extended v);
Extended Asinh(Extended v);
Extended Atanh(Extended v);
// The same for a double argument, which a call passes in a register: the
// console tool's usual case, quicker, the same value.
Extended SinhOfDouble(double v);
Extended CoshOfDouble(double v);
Extended TanhOfDouble(double v);
// b^e = exp(e log b) for doubles b, e (b > 0 or NaN) as Exp(e * Log(b))
// gives it; a finite e log b whose exponential overflows is the fault.
Extended PowerByLogarithm(double b, double e);

// The sine (or cosine) of r correctly rounded to 64 bits and then to double,
// when a quick fixed-point evaluation decides it (2^-40 <= |r| < 2^20, all
// but a few in thousands of arguments); false leaves it to Sin and Cos.
bool SinCosToDouble(double r, bool cosine, double& result);

// The function's correctly rounded 64-bit value rounded to double (what the
// engine keeps of these), by a quicker way where it is sure.
double TanToDouble(double r);
double AtanToDouble(Extended v);
double AsinToDouble(Extended v);
double AcosToDouble(Extended v);

char* ScientificText17(Extended magnitude, char* buf);
Extended ParseDecimalText(const char* text);

// For tests and tools that hold long double values: exact where long double
// is the x87 type, rounded to nearest (once, from the long double) elsewhere.
Extended FromLongDouble(long double v);
long double ToLongDouble(Extended v);

} // namespace plotnik
