// The portable backend's sine, cosine and tangent: correctly rounded to 64
// bits (MPFR), and rounded to double by a quicker way where it is sure: in
// 128-bit fixed point (fixed_point.h) the argument reduced by pi/2 to 2^-100
// and the Taylor series of the rest, the whole error bounded; when both ends
// of that interval round to the same double, that double is the one the
// correctly rounded path gives, otherwise (once in some thousands of
// arguments) MPFR gives it. The x87 backend calls the C library's sinl, cosl
// and tanl here, which are arithmetic alone (no processor-dependent
// instruction) on x86-64.
#include <bit>
#include <cmath>
#include <cstdint>

#include "fixed_point.h"
#include "mpfr_extended.h"

namespace plotnik {

using namespace fixed_point;
using namespace extended_detail;

namespace {

// v * 2^-127 (v > 0) as an MPFR number of 128 bits, exactly.
struct Wide {
    Wide() { mpfr_custom_init_set(x, MPFR_ZERO_KIND, 0, 128, limbs); }
    explicit Wide(U128 v) {
        int shift = std::countl_zero(static_cast<std::uint64_t>(v >> 64));
        if (shift == 64) shift += std::countl_zero(static_cast<std::uint64_t>(v));
        const U128 normal = v << shift;
        limbs[1] = static_cast<mp_limb_t>(normal >> 64);
        limbs[0] = static_cast<mp_limb_t>(normal);
        mpfr_custom_init_set(x, MPFR_REGULAR_KIND, 1 - shift, 128, limbs);
    }
    explicit Wide(Extended v) { // finite, not zero, positive
        const extended_detail::MpfrValue narrow(v);
        mpfr_custom_init_set(x, MPFR_ZERO_KIND, 0, 128, limbs);
        mpfr_set(x, narrow.x, MPFR_RNDN); // exact
    }
    Wide(const Wide&) = delete;
    Wide& operator=(const Wide&) = delete;
    // The value (below 2) at scale 2^-127, rounded down.
    U128 Fixed() const {
        if (!mpfr_regular_p(x)) return 0;
        const mpfr_exp_t e = mpfr_get_exp(x);
        const U128 w = (static_cast<U128>(limbs[1]) << 64) | limbs[0];
        if (e > 1) return ~static_cast<U128>(0);
        if (1 - e >= 128) return 0;
        return w >> (1 - e);
    }
    mp_limb_t limbs[2];
    mpfr_t x;
};

constexpr auto kInverse = [] {
    struct Table {
        U128 v[32];
    } t{};
    for (int k = 1; k <= 30; ++k)
        t.v[k] = kOne / static_cast<U128>(k * (k + 1));
    return t;
}();

// sin t (odd = false: t times the series) or cos t for 0 <= t < 0.8 at
// scale 2^-127, 15 terms: the rest is below 2^-117, each of the 31 products
// and 15 constants loses below 2^-127, and no step grows an error (every
// factor is below 1).
U128 Series(U128 t, bool cosine) {
    const U128 z = MultiplyHigh(t, t);
    U128 inner = kOne;
    for (int j = 15; j >= 1; --j) {
        const int k = cosine ? 2 * j - 1 : 2 * j; // 1/(k(k+1)): 1/2, 1/12 ... or 1/6, 1/20 ...
        inner = kOne - MultiplyHigh(MultiplyHigh(z, kInverse.v[k]), inner);
    }
    return cosine ? inner : MultiplyHigh(t, inner);
}

// y = r - n pi/2 for 2^-40 <= |r| < 2^20 at scale 2^-100 within 2^-99, with
// n (the quadrant is n mod 4).
bool Reduce(double r, I128& y, std::int64_t& count) {
    const double magnitude = std::fabs(r);
    if (!(magnitude >= 0x1p-40 && magnitude < 0x1p20)) return false;
    // n: r * 2/pi to the nearest integer, give or take one (the remainder
    // then stays below 0.8 in magnitude).
    count = static_cast<std::int64_t>(std::nearbyint(r * 0.63661977236758134));
    // r at scale 2^-100, exactly: its last bit is at least 2^-92.
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(magnitude);
    const int e = static_cast<int>(bits >> 52) - 1075;
    const std::uint64_t m = (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
    I128 x = static_cast<I128>(static_cast<U128>(m) << (e + 100));
    if (r < 0) x = -x;
    const std::uint64_t absCount = static_cast<std::uint64_t>(count < 0 ? -count : count);
    const I128 product =
        static_cast<I128>(absCount * kHalfPiHigh + ((static_cast<U128>(absCount) * kHalfPiLow) >> 64));
    y = count < 0 ? x + product : x - product;
    return true;
}

// The reduction (2^-99, 2^28 units) and the series (below 2^11 units),
// with room: 2^-97.
constexpr U128 kTrigError = static_cast<U128>(1) << 30;

} // namespace

bool SinCosToDouble(double r, bool cosine, double& result) {
    I128 y;
    std::int64_t count;
    if (!Reduce(r, y, count)) return false;
    const bool negativeY = y < 0;
    const U128 t = static_cast<U128>(negativeY ? -y : y) << 27; // scale 2^-127
    // sin(r) is sin, cos, -sin, -cos of y for n mod 4 = 0..3; cos(r) one quarter on.
    const unsigned quadrant = (static_cast<unsigned>(count & 3) + (cosine ? 1u : 0u)) & 3u;
    const bool useCosine = (quadrant & 1u) != 0;
    const U128 s = Series(t, useCosine);
    // The sign: the sine is odd, the cosine even; quadrants 2 and 3 negate.
    const bool negative = ((quadrant & 2u) != 0) != (!useCosine && negativeY);
    double d;
    if (!Decided(s, kTrigError, d)) return false;
    result = negative ? -d : d;
    return true;
}

double TanToDouble(double r) {
    I128 y;
    std::int64_t count;
    if (Reduce(r, y, count)) {
        // tan(y + n pi/2) is tan y for even n, -1/tan y for odd n.
        const bool negativeY = y < 0;
        const U128 t = static_cast<U128>(negativeY ? -y : y) << 27;
        const U128 s = Series(t, false), c = Series(t, true);
        const bool odd = (count & 1) != 0;
        const U128 numerator = odd ? c : s, denominator = odd ? s : c;
        if (numerator > kTrigError && denominator > 2 * kTrigError) {
            // The quotient's ends, each rounded outward to 128 bits and then to 64.
            const Wide nLow(numerator - kTrigError), nHigh(numerator + kTrigError);
            const Wide dLow(denominator - kTrigError), dHigh(denominator + kTrigError);
            Wide qLow, qHigh;
            mpfr_div(qLow.x, nLow.x, dHigh.x, MPFR_RNDD);
            mpfr_div(qHigh.x, nHigh.x, dLow.x, MPFR_RNDU);
            MpfrValue low, high;
            mpfr_set(low.x, qLow.x, MPFR_RNDD);
            mpfr_set(high.x, qHigh.x, MPFR_RNDU);
            const double a = static_cast<double>(FromMpfr(low.x));
            const double b = static_cast<double>(FromMpfr(high.x));
            if (a == b) return odd != negativeY ? -a : a;
        }
    }
    return static_cast<double>(Tan(Extended(r)));
}

Extended Sin(Extended v) {
    return Unary<mpfr_sin>(v);
}
Extended Cos(Extended v) {
    return Unary<mpfr_cos>(v);
}
Extended Tan(Extended v) {
    return Unary<mpfr_tan>(v);
}

} // namespace plotnik
