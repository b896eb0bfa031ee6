/*
 * Checks the conversions between extended-precision numbers and text in both directions. Tables
 * fix single spellings and readings, while random sweeps hold one path against another: the
 * integer digit routine against the library's digits, FloatToStr against the plain ReferenceText,
 * and ReadDecimal and ReadDecimalRun against StrToFloatDef. The generators start from fixed seeds,
 * and the random sweeps use ASSERT, so a test stops at its first differing value and prints it.
 * The last tests pin RoundTo, partly through the text that FloatToStr gives for its result.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "engine/number_text.h"
#include "extended_support.h"

namespace plotnik {
namespace {

// A plain literal is rounded to double before it becomes Extended, so 0.1 + 0.2 arrives as
// 0.30000000000000004 and still has to print as 0.3. A value that needs more range or digits than
// a double has is written with the L suffix inside Ext; 1e400 without it would be infinity.
struct TextCase {
    Extended value;
    const char* text;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// TextCase; otherwise a failing case is shown as raw bytes.
void PrintTo(const TextCase& c, std::ostream* os) {
    *os << c.text;
}

class FloatToStrTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(FloatToStrTest, WritesGeneralFormat) {
    EXPECT_EQ(FloatToStr(GetParam().value), GetParam().text);
}

// Magnitudes from 0.0001 to below 1E15 are written in full, others with an exponent: 1e14 has 15
// digits before the point and still fits, 1e15 does not. At most 15 significant digits remain and
// trailing zeros go, so 1234567890123456 becomes 1.23456789012346E15. Zero and NaN lose their
// sign, infinity keeps it.
INSTANTIATE_TEST_SUITE_P(
    Cases, FloatToStrTest,
    ::testing::Values(
        TextCase{0.0001, "0.0001"}, TextCase{0.00001, "1E-5"}, TextCase{1e14, "100000000000000"},
        TextCase{1e15, "1E15"}, TextCase{2.0 / 3.0, "0.666666666666667"}, TextCase{0.1 + 0.2, "0.3"},
        TextCase{1234567890123456.0, "1.23456789012346E15"}, TextCase{0, "0"}, TextCase{-0.0, "0"},
        TextCase{-2.5, "-2.5"}, TextCase{30, "30"}, TextCase{3.141592653589793, "3.14159265358979"},
        TextCase{-1e-5, "-1E-5"}, TextCase{123e-10, "1.23E-8"}, TextCase{1e300, "1E300"},
        TextCase{1.7976931348623157e308, "1.79769313486232E308"}, TextCase{5e-324, "4.94065645841247E-324"},
        // 15 nines round up into a new leading digit.
        TextCase{999999999999999.9, "1E15"}, TextCase{0.9999999999999999, "1"},
        TextCase{123456.789, "123456.789"}, TextCase{-0.001, "-0.001"}, TextCase{100, "100"},
        TextCase{7.257415615307994e306, "7.25741561530799E306"}, TextCase{Ext(1e400L), "1E400"},
        TextCase{6.283185307179586, "6.28318530717959"}, TextCase{9.939577039, "9.939577039"},
        TextCase{std::numeric_limits<double>::infinity(), "INF"},
        TextCase{-std::numeric_limits<double>::infinity(), "-INF"},
        TextCase{std::numeric_limits<double>::quiet_NaN(), "NAN"},
        TextCase{-std::numeric_limits<double>::quiet_NaN(), "NAN"}));

TEST(FloatToStr, RoundsToEighteenDigitsBeforeFifteen) {
    // 0.1234567890123454999... : to 18 digits it is ...345500, whose 16th
    // digit 5 then rounds the 15 up (a single rounding would give ...345).
    const Extended v = Ext(0.12345678901234549999999L);
    EXPECT_EQ(FloatToStr(v), "0.123456789012346");
    // Just below the tie at 18 digits the 15-digit text stays.
    EXPECT_EQ(FloatToStr(Ext(0.1234567890123454L)), "0.123456789012345");
}

TEST(FloatToStr, IntegerDigitsAgreeWithTheLibrary) {
    std::mt19937_64 random(42);
    // Drawing the exponent rather than the value spreads the samples evenly over the decades from
    // 1e-6 to 1e19; a uniform draw of the value would land almost wholly in the top two.
    std::uniform_real_distribution<double> exponent(-6, 19);
    std::vector<double> values = {1e-5,
                                  0.1,
                                  0.3,
                                  1,
                                  9.999999999999999e17,
                                  123456789012345678.0,
                                  2.5,
                                  0.125,
                                  999999999999999999.0 / 10,
                                  1.0000000000000002,
                                  7.0e-5};
    for (int k = 0; k < 200000; ++k)
        values.push_back(std::pow(10.0, exponent(random)));
    // The grid of 331 steps across [-10, 10], folded to magnitudes because the digit routines are
    // fed no sign here. For k = 1 it gives 9.9395770392749..., a long fraction as a plot's columns
    // produce them.
    for (int k = 0; k < 331; ++k)
        values.push_back(std::fabs(-10 + k * (20.0 / 331)));
    // Exact ties at the 18th digit: integers with 19 digits ending in 5.
    for (std::uint64_t k = 0; k < 1000; ++k)
        values.push_back(static_cast<double>(1000000000000000000ull + k * 1024));
    for (double v : values) {
        detail::Digits18 fast;
        // The exact routine returns false for a value it does not handle, and its output is then
        // not compared. The two checks after the loop keep this skip honest: 1.5 must be accepted
        // and 1e300 refused, so a routine that refused everything would not pass unnoticed.
        if (!detail::EighteenDigitsExact(v, fast)) continue;
        const detail::Digits18 slow = detail::EighteenDigitsByLibrary(v);
        ASSERT_EQ(std::string(fast.d.begin(), fast.d.end()), std::string(slow.d.begin(), slow.d.end())) << v;
        ASSERT_EQ(fast.exponent, slow.exponent) << v;
    }
    detail::Digits18 unused;
    EXPECT_TRUE(detail::EighteenDigitsExact(1.5, unused));
    EXPECT_FALSE(detail::EighteenDigitsExact(1e300, unused));
}

// The text written out plainly from the library's 18 digits, to hold the
// integer formatting against.
std::string ReferenceText(Extended v) {
    // NaN has to be tested first: it compares false with zero and with everything else, so the
    // sign tests below would treat it as a positive number.
    if (IsNan(v)) return "NAN";
    if (IsInf(v)) return v > 0 ? "INF" : "-INF";
    // Negative zero equals zero too, which is how its sign gets dropped.
    if (v == 0) return "0";
    // The digits are those of the magnitude, read as 0.ddd... times ten to the exponent: 30 is the
    // digit 3 with exponent 2. The sign is put back when the text is assembled.
    const detail::Digits18 r = detail::EighteenDigitsByLibrary(Fabs(v));
    std::string d(r.d.begin(), r.d.begin() + 15);
    int e = r.exponent;
    // Rounds half up on the 16th digit alone, although the 18 digits were themselves rounded; this
    // second rounding is the behaviour being pinned. For 999999999999999.5 the carry runs through
    // 15 nines, k ends at -1, the digits become 1 and 14 zeros, and e goes from 15 to 16, which
    // prints as 1E15.
    if (r.d[15] >= '5') {
        int k = 14;
        while (k >= 0 && d[k] == '9')
            d[k--] = '0';
        if (k >= 0) {
            ++d[k];
        } else {
            d = "1" + std::string(14, '0');
            ++e;
        }
    }
    while (d.size() > 1 && d.back() == '0')
        d.pop_back();
    const int n = static_cast<int>(d.size());
    std::string s = v < 0 ? "-" : "";
    // The bounds refer to the exponent after rounding. 0.0001 has e = -3 and gets three zeros
    // after the point; 0.00001 has e = -4 and turns into 1E-5.
    if (e >= -3 && e <= 15) {
        if (e > 0) {
            // With n digits and e places before the point, one of the two parts fills up:
            // 123456.789 has n = 9 and e = 6, so six digits, then the point and 789. 1e14 has n =
            // 1 and e = 15, so 1 and 14 zeros.
            s += d.substr(0, std::min(n, e)) + std::string(std::max(0, e - n), '0');
            if (n > e) s += "." + d.substr(e);
        } else {
            s += "0." + std::string(-e, '0') + d;
        }
    } else {
        // The exponent drops by one because the point moves from before the first digit to behind
        // it. A single digit gets no point, hence 1E-5 and not 1.E-5.
        s += d.substr(0, 1) + (n > 1 ? "." + d.substr(1) : "") + "E" + std::to_string(e - 1);
    }
    return s;
}

TEST(FloatToStr, AgreesWithThePlainFormattingOfTheLibrarysDigits) {
    std::mt19937_64 random(5);
    std::vector<Extended> values = {Ext(0.1234567890123455L),
                                    999999999999999.5,
                                    9999999999999995.0,
                                    1e15,
                                    1e16,
                                    0.001,
                                    0.00099999999999999995,
                                    Ext(123456789012345678.0L),
                                    Ext(1e400L),
                                    -Ext(1e-400L),
                                    5e-324,
                                    1.7976931348623157e308};
    for (int k = 0; k < 100000; ++k) {
        // Random bit patterns reach the whole exponent range, subnormals, infinities and NaNs
        // included, which no uniform draw of a value would. memcpy is the defined way to
        // reinterpret them; a pointer cast would break the aliasing rules.
        std::uint64_t bits = random();
        double d;
        std::memcpy(&d, &bits, sizeof d);
        values.push_back(d);
        // Integers up to a million in magnitude divided by a power of two up to 2^39: they are
        // exact in binary and have finite decimal expansions, so they can meet rounding ties that
        // random bits hardly ever hit.
        values.push_back(
            std::ldexp(static_cast<double>(random() % 2000001) - 1000000, -static_cast<int>(random() % 40)));
        // Multiples of 0.001 from -50 to 49.999, the short decimals a person would type; the
        // nearest double must still print as the short text.
        values.push_back(static_cast<double>(random() % 100000) / 1000 - 50);
    }
    for (Extended v : values)
        ASSERT_EQ(FloatToStr(v), ReferenceText(v)) << static_cast<double>(v);
}

// The double overload skips the x87 registers; a double is an extended value
// exactly, so the text must be the same.
TEST(FloatToStr, OfADoubleIsTheTextOfTheSameExtendedValue) {
    std::mt19937_64 random(11);
    std::vector<double> values = {0.0,
                                  -0.0,
                                  1e-5,
                                  0.99999999999999999e-5,
                                  1e18,
                                  999999999999999872.0,
                                  5e-324,
                                  -1.7976931348623157e308,
                                  std::numeric_limits<double>::infinity(),
                                  -std::numeric_limits<double>::infinity(),
                                  std::numeric_limits<double>::quiet_NaN(),
                                  -std::numeric_limits<double>::quiet_NaN(),
                                  999999999999999.5,
                                  -0.0009999999999999999};
    for (int k = 0; k < 100000; ++k) {
        std::uint64_t bits = random();
        double d;
        std::memcpy(&d, &bits, sizeof d);
        values.push_back(d);
        values.push_back(-10 + static_cast<double>(random() % 3841) * (20.0 / 3841));
        values.push_back(
            std::ldexp(static_cast<double>(random() % 2000001) - 1000000, -static_cast<int>(random() % 80)));
    }
    for (const double v : values) {
        // The static type picks the overload: v is a double and takes the short way, while the
        // cast forces the extended one. Dropping the cast would compare the function with itself.
        ASSERT_EQ(FloatToStr(v), FloatToStr(static_cast<Extended>(v))) << v;
        // The prefix shows that the double overload of AppendFloatText also keeps what the string
        // already holds.
        std::string appended = "x=";
        AppendFloatText(appended, v);
        ASSERT_EQ(appended, "x=" + FloatToStr(static_cast<Extended>(v))) << v;
    }
}

TEST(FloatToStr, AppendsWithoutClearing) {
    std::string s = "x=";
    AppendFloatText(s, 0.5);
    EXPECT_EQ(s, "x=0.5");
}

// No text in the table spells -999, so a fallback cannot be mistaken for a number that was read.
struct ReadCase {
    const char* text;
    Extended expected; // -999 stands for "the default"
};

// The quotes make blank texts visible, such as the empty one and the single space.
void PrintTo(const ReadCase& c, std::ostream* os) {
    *os << "«" << c.text << "»";
}

class StrToFloatDefTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(StrToFloatDefTest, ReadsOrFallsBack) {
    const Extended def = -999;
    const Extended v = StrToFloatDef(GetParam().text, def);
    EXPECT_EQ(v, GetParam().expected) << "text «" << GetParam().text << "»";
}

// Spaces around the number are skipped, a tab is not. A point without digits reads as 0 and an
// exponent without digits counts as 0, so 1e- is 1, but a bare sign or a leading e gives the
// default. The words INF and NAN, which FloatToStr writes, are not read back. Too large a value
// such as 1e4999 falls back, while 1e-4960 lies below the smallest extended number and reads as 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, StrToFloatDefTest,
    ::testing::Values(ReadCase{"30", 30}, ReadCase{"  -2.5  ", -2.5}, ReadCase{"+4", 4}, ReadCase{".", 0},
                      ReadCase{"1e", 1}, ReadCase{"1e-", 1}, ReadCase{"2e+", 2}, ReadCase{"1E-5", Ext(1e-5L)},
                      ReadCase{".5", 0.5}, ReadCase{"5.", 5}, ReadCase{".e3", 0}, ReadCase{"0.1", Ext(0.1L)},
                      ReadCase{"1e499", Ext(1e499L)}, ReadCase{"1e500", Ext(1e500L)},
                      ReadCase{"1e0000000000005", 1e5}, ReadCase{"1e-4960", 0}, ReadCase{"", -999},
                      ReadCase{" ", -999}, ReadCase{"-", -999}, ReadCase{"e5", -999}, ReadCase{"NAN", -999},
                      ReadCase{"INF", -999}, ReadCase{"-INF", -999}, ReadCase{"1,5", -999},
                      ReadCase{"1 5", -999}, ReadCase{"\t1", -999}, ReadCase{"1.2.3", -999},
                      ReadCase{"2x", -999}, ReadCase{"1e5000", -999}, ReadCase{"1e4999", -999},
                      ReadCase{"++1", -999}, ReadCase{"1e+-5", -999}, ReadCase{"1e5e5", -999},
                      ReadCase{"0x10", -999}, ReadCase{"0000000000000000000000012", 12},
                      ReadCase{"0.0000000000000000000000000001", Ext(1e-28L)},
                      ReadCase{"12345678901234567890", Ext(12345678901234567890.0L)},
                      ReadCase{"1234567890123456789.5e-3", Ext(1234567890123456.7895L)}));

TEST(StrToFloatDef, IsCorrectlyRoundedInExtendedPrecision) {
    // Beyond the exact fast path: 25 significant digits and a far exponent.
    EXPECT_EQ(StrToFloatDef("3.141592653589793238462643", 0), Ext(3.141592653589793238462643L));
    // The L suffix matters in these expectations: without it the compiler would round to double
    // first, and the comparison would demand the less accurate value.
    EXPECT_EQ(StrToFloatDef("1.5e-300", 0), Ext(1.5e-300L));
    EXPECT_EQ(StrToFloatDef("123456789012345678901234567890", 0), Ext(123456789012345678901234567890.0L));
    // A value beyond the extended range gives the default; one below it is 0.
    std::string huge(5000, '9');
    EXPECT_EQ(StrToFloatDef(huge, 7), 7);
    EXPECT_EQ(StrToFloatDef("0." + std::string(5000, '0') + "1", 7), 0);
}

TEST(ReadDecimal, AgreesWithTheGeneralReader) {
    std::mt19937 random(7);
    // Texts with a second point are included on purpose: StrToFloatDef gets 0 as its default here,
    // so ReadDecimal has to answer 0 for 1.2.3. The long ones exceed the 19 to 20 digits that a
    // 64-bit integer can hold.
    const std::string cases[] = {"0",
                                 "2",
                                 "30",
                                 "9.93957703927492",
                                 "1.",
                                 "0.000",
                                 "0.5",
                                 "1.2.3",
                                 "007.50",
                                 "12345678901234567890",
                                 "1234567890123456789.5",
                                 "0." + std::string(30, '0') + "1",
                                 "0.0000000000000000000000000001",
                                 "9999999999999999999",
                                 std::string(400, '9')};
    for (const std::string& text : cases)
        EXPECT_EQ(ReadDecimal(text), StrToFloatDef(text, 0)) << text;
    for (int k = 0; k < 100000; ++k) {
        std::string text(1, static_cast<char>('0' + random() % 10));
        const std::size_t length = random() % 40;
        for (std::size_t i = 0; i < length; ++i)
            text += random() % 12 == 0 ? '.' : static_cast<char>('0' + random() % 10);
        const Extended fast = ReadDecimal(text), general = StrToFloatDef(text, 0);
        // NaN differs from itself, so two NaN results have to be accepted separately.
        ASSERT_TRUE(fast == general || (IsNan(fast) && IsNan(general))) << text;
    }
}

TEST(ReadDecimal, ARunStopsAtTheFirstOtherCharacter) {
    std::mt19937 random(8);
    // None of these characters is a digit or a point; one that was would lengthen the run and
    // break the position check. The e is here because a run takes no exponent: in 12e5 it ends
    // before the e.
    const std::string after = ")+*=e|x ,-(";
    for (int k = 0; k < 100000; ++k) {
        std::string run(1, static_cast<char>('0' + random() % 10));
        const std::size_t length = random() % 30;
        for (std::size_t i = 0; i < length; ++i)
            run += random() % 10 == 0 ? '.' : static_cast<char>('0' + random() % 10);
        std::string text = run;
        const std::size_t tail = random() % 12;
        for (std::size_t i = 0; i < tail; ++i)
            text += after[random() % after.size()];
        const char* p = text.data();
        const Extended value = ReadDecimalRun(p, text.data() + text.size());
        // ReadDecimalRun moves p past the run, also when a second point makes the run no number:
        // 1.2.3 is consumed whole and its value is 0.
        ASSERT_EQ(p - text.data(), static_cast<std::ptrdiff_t>(run.size())) << text;
        const Extended expected = StrToFloatDef(run, 0);
        ASSERT_TRUE(value == expected || (IsNan(value) && IsNan(expected))) << text;
    }
}

TEST(RoundTo, RoundsToNineDecimals) {
    // The readout of the top-left pixel of the start view.
    EXPECT_EQ(FloatToStr(RoundTo(3290.0 / 331.0, -9)), "9.939577039");
    EXPECT_EQ(RoundTo(-10, -9), -10);
    EXPECT_EQ(FloatToStr(RoundTo(1.23456789012, -9)), "1.23456789");
    // The quotient by 1e-9 is -1.5000001, just past the half, so it rounds to -2. In the next
    // check it is -0.4 and rounds to 0.
    EXPECT_EQ(FloatToStr(RoundTo(-0.0000000015000001, -9)), "-2E-9");
    EXPECT_EQ(RoundTo(-0.0000000004, -9), 0);
    // Close to the upper limit: 9.2e9 divided by 1e-9 is 9.2e18, still below 2^63, about 9.223e18.
    EXPECT_EQ(RoundTo(9.2e9, -9), 9.2e9);
}

TEST(RoundTo, LeavesValuesBeyondTheIntegerRangeUnrounded) {
    // The quotient by 1e-9 leaves the 64-bit range from about 9.22e9 on; the
    // value is returned as it is rather than as a wrong -9.22e9.
    EXPECT_EQ(RoundTo(1e10, -9), 1e10);
    EXPECT_EQ(RoundTo(-2.5e12, -9), -2.5e12);
    EXPECT_TRUE(std::isinf(RoundTo(std::numeric_limits<double>::infinity(), -9)));
    EXPECT_TRUE(std::isnan(RoundTo(std::numeric_limits<double>::quiet_NaN(), -9)));
}

} // namespace
} // namespace plotnik
