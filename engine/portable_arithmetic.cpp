// The portable backend's arithmetic: + - * / sqrt fmod and the roundings,
// bit for bit as the x87 computes them with its precision control at 64 bits.
// + - * / of two normal numbers with a normal result are integer code (the
// usual case); everything else is MPFR's.
// MPFR computes each correctly rounded result at 64 bits in the x87 exponent
// range, subnormals emulated (mpfr_subnormalize); the operands and the result
// live on the stack in MPFR's custom interface, so no operation allocates.
// NaNs follow the x87's rules, which MPFR does not keep: an invalid operation
// gives the default NaN (sign set, significand 0xC000000000000000); a NaN
// operand comes back quiet; of two NaNs a quiet one wins over a signalling
// one, then the larger significand, then the positive one.
#include "mpfr_extended.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

namespace plotnik {

namespace {

using namespace extended_detail;

// The NaN result of a binary operation with at least one NaN operand.
Extended NanOf(Extended a, Extended b) {
    const bool an = IsNan(a), bn = IsNan(b);
    if (an && bn) {
        const bool aq = (a.significand() & kQuietBit) != 0, bq = (b.significand() & kQuietBit) != 0;
        if (aq != bq) return aq ? a : b;
        if (a.significand() != b.significand()) return Quiet(a.significand() > b.significand() ? a : b);
        return Quiet(SignBit(a) ? b : a);
    }
    return Quiet(an ? a : b);
}

template <int (*operation)(mpfr_ptr, mpfr_srcptr, mpfr_srcptr, mpfr_rnd_t)>
Extended Binary(Extended a, Extended b) {
    if (IsNan(a) || IsNan(b)) [[unlikely]]
        return NanOf(a, b);
    EnsureX87Range();
    const MpfrValue x(a), y(b);
    MpfrValue r;
    const int t = operation(r.x, x.x, y.x, MPFR_RNDN);
    return RoundedFromMpfr(r.x, t);
}

// The usual case in integer arithmetic: both operands normal (neither
// zero, subnormal, infinite nor NaN) and a normal result. Anything else
// returns false, and MPFR computes it from the operands.
using U128 = unsigned __int128;

bool IsNormal(Extended v) {
    const int e = v.signExponent() & 0x7fff;
    return e != 0 && e != 0x7fff;
}

// A positive significand sig with a round bit and a sticky bit rounded to
// nearest even at exponent e: false when the result leaves the normal range.
bool Finish(std::uint16_t sign, int e, std::uint64_t sig, bool round, bool sticky, Extended& out) {
    if (round && (sticky || (sig & 1) != 0)) {
        if (++sig == 0) {
            sig = kIntegerBit;
            ++e;
        }
    }
    if (e <= 0 || e >= 0x7fff) return false;
    out = Extended::FromBits(static_cast<std::uint16_t>(sign | e), sig);
    return true;
}

bool QuickAdd(Extended a, Extended b, Extended& out) {
    if (!IsNormal(a) || !IsNormal(b)) return false;
    // A the larger magnitude, B the smaller.
    const int ea0 = a.signExponent() & 0x7fff, eb0 = b.signExponent() & 0x7fff;
    if (eb0 > ea0 || (eb0 == ea0 && b.significand() > a.significand())) std::swap(a, b);
    const int ea = a.signExponent() & 0x7fff, eb = b.signExponent() & 0x7fff;
    const std::uint16_t sign = a.signExponent() & 0x8000;
    const bool subtract = (a.signExponent() ^ b.signExponent()) & 0x8000;
    const int d = ea - eb;
    if (d > 66) { // B is below an eighth of A's last unit (of the unit below A, too)
        out = a;
        return true;
    }
    // A's significand at bits 126..63, B's aligned under it; the bits of B
    // shifted out (d > 63 only) are the sticky bit.
    const U128 wideA = static_cast<U128>(a.significand()) << 63;
    const U128 wideB0 = static_cast<U128>(b.significand()) << 63;
    const U128 wideB = wideB0 >> d;
    bool sticky = d > 0 && (wideB0 & ((static_cast<U128>(1) << d) - 1)) != 0;
    U128 sum;
    if (subtract) {
        // A - (B + e), 0 < e < 1 below bit 0: A - B - 1, with a fraction left.
        sum = wideA - wideB - (sticky ? 1 : 0);
        if (sum == 0 && !sticky) {
            out = Extended::FromBits(0, 0); // x - x = +0
            return true;
        }
    } else {
        sum = wideA + wideB;
    }
    int top = 127 - std::countl_zero(static_cast<std::uint64_t>(sum >> 64));
    if (top < 64) top = 63 - std::countl_zero(static_cast<std::uint64_t>(sum));
    const int e = ea + (top - 126);
    if (top < 64) { // exact: massive cancellation of nearly equal operands
        return Finish(sign, e, static_cast<std::uint64_t>(sum) << (63 - top), false, false, out);
    }
    const int shift = top - 63; // 1..64
    const std::uint64_t sig = static_cast<std::uint64_t>(sum >> shift);
    const U128 rest = sum & ((static_cast<U128>(1) << shift) - 1);
    const U128 half = static_cast<U128>(1) << (shift - 1);
    return Finish(sign, e, sig, rest >= half, sticky || rest != half, out);
}

bool QuickMultiply(Extended a, Extended b, Extended& out) {
    if (!IsNormal(a) || !IsNormal(b)) return false;
    const std::uint16_t sign = (a.signExponent() ^ b.signExponent()) & 0x8000;
    int e = (a.signExponent() & 0x7fff) + (b.signExponent() & 0x7fff) - kBias;
    U128 p = static_cast<U128>(a.significand()) * b.significand(); // 2^126 <= p < 2^128
    if ((p >> 127) != 0) {
        ++e;
    } else {
        p <<= 1;
    }
    const std::uint64_t low = static_cast<std::uint64_t>(p);
    return Finish(sign, e, static_cast<std::uint64_t>(p >> 64), (low >> 63) != 0, (low << 1) != 0, out);
}

bool QuickDivide(Extended a, Extended b, Extended& out) {
    if (!IsNormal(a) || !IsNormal(b)) return false;
    const std::uint16_t sign = (a.signExponent() ^ b.signExponent()) & 0x8000;
    const int e = (a.signExponent() & 0x7fff) - (b.signExponent() & 0x7fff) + kBias;
    const std::uint64_t divisor = b.significand();
    const U128 numerator = static_cast<U128>(a.significand()) << 64;
    const U128 q = numerator / divisor; // 2^63 < q < 2^65
    const U128 r = numerator - q * divisor;
    if ((q >> 64) != 0) return Finish(sign, e, static_cast<std::uint64_t>(q >> 1), (q & 1) != 0, r != 0, out);
    const U128 r2 = r << 1;
    const bool round = r2 >= divisor;
    return Finish(sign, e - 1, static_cast<std::uint64_t>(q), round, (round ? r2 - divisor : r2) != 0, out);
}

} // namespace

Extended operator+(Extended a, Extended b) {
    Extended r;
    if (QuickAdd(a, b, r)) return r;
    return Binary<mpfr_add>(a, b);
}
Extended operator-(Extended a, Extended b) {
    Extended r;
    if (QuickAdd(a, -b, r)) return r;
    return Binary<mpfr_sub>(a, b);
}
Extended operator*(Extended a, Extended b) {
    Extended r;
    if (QuickMultiply(a, b, r)) return r;
    return Binary<mpfr_mul>(a, b);
}
Extended operator/(Extended a, Extended b) {
    Extended r;
    if (QuickDivide(a, b, r)) return r;
    return Binary<mpfr_div>(a, b);
}
Extended Fmod(Extended a, Extended b) {
    return Binary<mpfr_fmod>(a, b);
}

Extended Sqrt(Extended v) {
    return Unary<mpfr_sqrt>(v);
}

// To the nearest integer, ties to even (the x87's frndint in its default mode).
Extended NearbyInt(Extended v) {
    if (IsNan(v)) return Quiet(v);
    const int e = v.signExponent() & 0x7fff;
    const std::uint16_t sign = v.signExponent() & 0x8000;
    if (e >= kBias + 63) return v;                         // integral already, or infinite
    if (e < kBias - 1) return Extended::FromBits(sign, 0); // below 1/2
    if (e == kBias - 1)                                    // 1/2 <= |v| < 1: a tie goes to 0
        return v.significand() == kIntegerBit
                   ? Extended::FromBits(sign, 0)
                   : Extended::FromBits(static_cast<std::uint16_t>(sign | kBias), kIntegerBit);
    {
        const int fraction = kBias + 63 - e; // 1..63 bits
        std::uint64_t q = v.significand() >> fraction;
        const std::uint64_t rest = v.significand() & ((std::uint64_t{1} << fraction) - 1);
        const std::uint64_t half = std::uint64_t{1} << (fraction - 1);
        if (rest > half || (rest == half && (q & 1) != 0)) ++q;
        // q has at most 64 - fraction + 1 bits: back into place, one exponent up if it carried.
        if ((q >> (64 - fraction)) != 0)
            return Extended::FromBits(static_cast<std::uint16_t>(sign | (e + 1)), kIntegerBit);
        return Extended::FromBits(static_cast<std::uint16_t>(sign | e), q << fraction);
    }
    return v; // not reached
}

// The integer part: the bits below the binary point cleared.
Extended Trunc(Extended v) {
    if (IsNan(v)) return Quiet(v);
    const int e = v.signExponent() & 0x7fff;
    if (e >= kBias + 63) return v; // integral already, or infinite
    if (e < kBias) return Extended::FromBits(v.signExponent() & 0x8000, 0);
    const int fraction = kBias + 63 - e; // 1..63 bits
    return Extended::FromBits(v.signExponent(), v.significand() & ~((std::uint64_t{1} << fraction) - 1));
}

// Rounded to nearest even at 53 bits, with the double's exponent range and
// its subnormals; NaNs keep their sign and the top of their payload.
Extended::operator double() const noexcept {
    const Extended v = *this;
    const std::uint16_t se = v.signExponent();
    const std::uint64_t sign = static_cast<std::uint64_t>(se >> 15) << 63;
    const int e = se & 0x7fff;
    const std::uint64_t s = v.significand();
    if (e == 0x7fff) {
        if ((s << 1) == 0) return std::bit_cast<double>(sign | 0x7ff0000000000000);
        return std::bit_cast<double>(sign | 0x7ff8000000000000 | ((s >> 11) & 0x000fffffffffffff));
    }
    if (s == 0 || e == 0) return std::bit_cast<double>(sign); // extended subnormals are far below
    const int exponent = e - kBias;                           // of the leading bit
    if (exponent >= 1024) return std::bit_cast<double>(sign | 0x7ff0000000000000);
    // Bits to drop: 11 for a normal double, more for a subnormal one.
    const int drop = exponent >= -1022 ? 11 : 11 + (-1022 - exponent);
    std::uint64_t q;
    if (drop >= 65) {
        q = 0;
    } else {
        const unsigned __int128 wide = s;
        q = static_cast<std::uint64_t>(wide >> drop);
        const unsigned __int128 rest = wide & ((static_cast<unsigned __int128>(1) << drop) - 1);
        const unsigned __int128 half = static_cast<unsigned __int128>(1) << (drop - 1);
        q += (rest > half) | ((rest == half) & ((q & 1) != 0));
    }
    if (exponent < -1022) return std::bit_cast<double>(sign | q); // a carry makes it the least normal
    std::uint64_t biased = static_cast<std::uint64_t>(exponent + 1023);
    if (q >> 53) {
        q >>= 1;
        ++biased;
        if (biased >= 0x7ff) return std::bit_cast<double>(sign | 0x7ff0000000000000);
    }
    return std::bit_cast<double>(sign | (biased << 52) | (q & 0x000fffffffffffff));
}

// Toward zero; NaN, infinities and values outside the 64-bit range give the
// integer indefinite, -2^63, as the x87 stores them.
Extended::operator std::int64_t() const noexcept {
    const Extended v = *this;
    const int e = v.signExponent() & 0x7fff;
    const bool negative = SignBit(v);
    if (e == 0x7fff) return INT64_MIN;
    if (e < kBias) return 0;
    if (e > kBias + 63) return INT64_MIN;
    const std::uint64_t magnitude = v.significand() >> (kBias + 63 - e);
    if (negative) {
        if (magnitude > std::uint64_t{1} << 63) return INT64_MIN;
        return static_cast<std::int64_t>(std::uint64_t{0} - magnitude);
    }
    if (magnitude >= std::uint64_t{1} << 63) return INT64_MIN;
    return static_cast<std::int64_t>(magnitude);
}

Extended FromLongDouble(long double v) {
    if constexpr (std::numeric_limits<long double>::digits == 64 &&
                  std::numeric_limits<long double>::max_exponent == 16384) {
        std::uint64_t s;
        std::uint16_t se;
        std::memcpy(&s, &v, sizeof s);
        std::memcpy(&se, reinterpret_cast<const char*>(&v) + 8, sizeof se);
        return Extended::FromBits(se, s);
    } else {
        if (v != v) return Extended::FromBits(std::signbit(v) ? 0xffff : 0x7fff, 0xC000000000000000);
        EnsureX87Range();
        MpfrValue r;
        const int t = mpfr_set_ld(r.x, v, MPFR_RNDN);
        return RoundedFromMpfr(r.x, t);
    }
}

long double ToLongDouble(Extended v) {
    if constexpr (std::numeric_limits<long double>::digits == 64 &&
                  std::numeric_limits<long double>::max_exponent == 16384) {
        long double out = 0;
        const std::uint64_t s = v.significand();
        const std::uint16_t se = v.signExponent();
        std::memcpy(&out, &s, sizeof s);
        std::memcpy(reinterpret_cast<char*>(&out) + 8, &se, sizeof se);
        return out;
    } else {
        if (IsNan(v))
            return SignBit(v) ? -std::numeric_limits<long double>::quiet_NaN()
                              : std::numeric_limits<long double>::quiet_NaN();
        const MpfrValue x(v);
        return mpfr_get_ld(x.x, MPFR_RNDN);
    }
}

} // namespace plotnik
