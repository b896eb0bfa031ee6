// The portable backend's number texts: 18 significant digits of an extended
// value, and a decimal text read to the nearest extended value, both exact
// (MPFR), whatever the process locale.
#include <charconv>
#include <string>

#include "mpfr_extended.h"

namespace plotnik {

using namespace extended_detail;

char* ScientificText17(Extended magnitude, char* buf) {
    char digits[32];
    mpfr_exp_t exponent = 0;
    const MpfrValue x(Fabs(magnitude));
    mpfr_get_str(digits, &exponent, 10, 18, x.x, MPFR_RNDN);
    // 0.d1d2...d18 * 10^exponent as d1.d2...d18e±XX.
    char* p = buf;
    *p++ = digits[0];
    *p++ = '.';
    for (int k = 1; k < 18; ++k)
        *p++ = digits[k];
    *p++ = 'e';
    long e = mpfr_zero_p(x.x) ? 0 : static_cast<long>(exponent) - 1;
    *p++ = e < 0 ? '-' : '+';
    if (e < 0) e = -e;
    if (e < 10) *p++ = '0';
    return std::to_chars(p, buf + 64, e).ptr;
}

// [-]digits.digits e[-]digits, as number_text.cpp rebuilds it; the point is
// taken out (MPFR would read the locale's), the exponent moved to match.
Extended ParseDecimalText(const char* text) {
    std::string digits;
    const char* p = text;
    bool negative = false;
    if (*p == '-' || *p == '+') negative = *p++ == '-';
    long fraction = 0;
    bool point = false;
    for (; (*p >= '0' && *p <= '9') || *p == '.'; ++p) {
        if (*p == '.') {
            point = true;
            continue;
        }
        digits += *p;
        if (point) ++fraction;
    }
    long exponent = 0;
    if (*p == 'e' || *p == 'E') {
        ++p;
        bool expNegative = false;
        if (*p == '-' || *p == '+') expNegative = *p++ == '-';
        for (; *p >= '0' && *p <= '9' && exponent < 100000; ++p)
            exponent = exponent * 10 + (*p - '0');
        if (expNegative) exponent = -exponent;
    }
    if (digits.empty()) digits.push_back('0');
    char tail[24] = "e";
    const char* const end = std::to_chars(tail + 1, tail + sizeof tail, exponent - fraction).ptr;
    digits.append(tail, static_cast<std::size_t>(end - tail));
    EnsureX87Range();
    MpfrValue r;
    const int t = mpfr_strtofr(r.x, digits.c_str(), nullptr, 10, MPFR_RNDN);
    const Extended v = RoundedFromMpfr(r.x, t);
    return negative ? -v : v;
}

} // namespace plotnik
