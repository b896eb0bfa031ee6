// plotnik_elementary_lines: the extended-precision elementary functions on
// random arguments over their whole ranges, one line each:
//   NAME <TAB> ARGUMENT <TAB> RESULT
// with the argument and a 64-bit result as the x87 layout's 20 hexadecimal
// digits (sign and exponent, significand) and a result rounded to double as
// its 16. The arguments are made from the seed by integer code alone, so
// every build and processor makes the same ones, and the output of every
// build (the x87 backend on any processor or under an emulator, the portable
// backend on any architecture) must be the same, byte for byte.
//
//   plotnik_elementary_lines [COUNT] [--with-trig]
//
// COUNT arguments per function (1000 by default). --with-trig adds the sine,
// cosine and tangent, which the two backends compute differently (the C
// library's on the x87, correctly rounded on the portable one), for holding
// one build against itself on another processor.
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "elementary_functions.h"

namespace {

using plotnik::Extended;

// |x| = 1.f 2^e with e in [low, high], f random; a random sign when asked.
Extended Random(std::mt19937_64& random, int low, int high, bool anySign) {
    const auto e = static_cast<int>(random() % static_cast<std::uint64_t>(high - low + 1)) + low;
    const std::uint64_t significand = random() | (std::uint64_t{1} << 63);
    const bool negative = anySign && (random() & 1) != 0;
    return plotnik::ExtendedFromBits(static_cast<std::uint16_t>((negative ? 0x8000 : 0) | (e + 16383)),
                                     significand);
}

// 1 - 2^-k or 1 + 2^-k times a random 32-bit fraction: next to 1.
Extended NearOne(std::mt19937_64& random, bool above) {
    const Extended small = Random(random, -64, -2, false);
    return above ? 1 + small : 1 - small;
}

void Print(const char* name, Extended arg, Extended result) {
    const plotnik::ExtendedBits a = plotnik::BitsOf(arg), r = plotnik::BitsOf(result);
    std::printf("%s\t%04x%016" PRIx64 "\t%04x%016" PRIx64 "\n", name, a.signExponent, a.significand,
                r.signExponent, r.significand);
}

void Print(const char* name, Extended arg, double result) {
    const plotnik::ExtendedBits a = plotnik::BitsOf(arg);
    std::uint64_t bits;
    std::memcpy(&bits, &result, sizeof bits);
    std::printf("%s\t%04x%016" PRIx64 "\t%016" PRIx64 "\n", name, a.signExponent, a.significand, bits);
}

} // namespace

int main(int argc, char** argv) {
    long count = 1000;
    bool trig = false;
    for (int k = 1; k < argc; ++k) {
        if (std::strcmp(argv[k], "--with-trig") == 0)
            trig = true;
        else
            count = std::strtol(argv[k], nullptr, 10);
    }
    using namespace plotnik;
    using namespace plotnik::extended_detail;
    std::mt19937_64 random(2027);
    for (long k = 0; k < count; ++k) {
        const bool nearOne = k % 8 == 0;
        const Extended positive =
            nearOne ? NearOne(random, (k & 16) != 0) : Random(random, -16382, 16383, false);
        Print("log", positive, Log(positive));
        const Extended e = Random(random, -70, 14, true);
        Print("exp", e, Exp(e));
        const Extended h = Random(random, -70, 13, true);
        Print("sinh", h, Sinh(h));
        Print("cosh", h, Cosh(h));
        Print("tanh", h, Tanh(h));
        const Extended m = Random(random, -70, 7, true);
        Print("expm1", m, LibraryExpM1(m));
        const Extended p = Random(random, -70, (random() & 1) != 0 ? -1 : 30, false);
        const Extended q = (random() & 1) != 0 ? p : -Random(random, -70, -1, false);
        Print("log1p", q, LibraryLog1p(q));
        const Extended s = Random(random, -70, 100, true);
        Print("asinh", s, Asinh(s));
        const Extended u = nearOne ? NearOne(random, false) : Random(random, -70, -1, true);
        Print("atanh", u, Atanh(u));
        const Extended t = Random(random, -70, 70, true);
        Print("atan", t, Atan(t));
        Print("atan to double", t, AtanToDouble(t));
        Print("asin", u, Asin(u));
        Print("asin to double", u, AsinToDouble(u));
        Print("acos", u, Acos(u));
        Print("acos to double", u, AcosToDouble(u));
        if (trig) {
            const Extended r = Random(random, -40, 20, true);
            Print("sin", r, Sin(r));
            Print("cos", r, Cos(r));
            Print("tan to double", r, TanToDouble(static_cast<double>(r)));
        }
    }
    return std::fflush(stdout) == 0 ? 0 : 1;
}
