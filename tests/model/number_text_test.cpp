// Numbers read and written in C's decimal form whatever the locale: a host
// program (Python with locale.setlocale, say) may have set one that writes
// 5.6402 as "5,6402", and every thread of it shares that setting.
#include "model/text_stream.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <random>
#include <string>

#include "tests/model/comma_locale.h"

namespace quanvex {
namespace {

using testing::CommaLocale;

// strtod's reading of the whole text in the C locale, the tests' own.
std::optional<double> StrtodReading(const std::string& text)
{
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (text.empty() || end != text.c_str() + text.size())
        return std::nullopt;
    return value;
}

void ExpectSameReading(const std::string& text)
{
    const std::optional<double> expected = StrtodReading(text);
    const std::optional<double> read = ParseDouble(text);
    ASSERT_EQ(read.has_value(), expected.has_value()) << text;
    if (!read)
        return;
    EXPECT_EQ(*read, *expected) << text;
    EXPECT_EQ(std::signbit(*read), std::signbit(*expected)) << text;
}

std::string Printed(const char* format, double value)
{
    char text[400];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// Doubles of every size, from random bits, and the texts printf makes of them.
TEST(ParseDouble, ReadsWhatStrtodReadsInTheCLocale)
{
    std::mt19937_64 random(20261218);
    for (int i = 0; i < 20000; ++i) {
        const double value = std::bit_cast<double>(random());
        if (std::isnan(value))
            continue;
        for (const char* format : {"%.17g", "%.4e", "%.3f", "%g"})
            ExpectSameReading(Printed(format, value));
    }
    // The ends of the range, and beyond them: infinite above, 0 below.
    for (const char* text :
         {"1.7976931348623157e308", "1.7976931348623159e308", "1e400", "-1e400", "4.9e-324", "2.4703282292062327e-324",
          "2.4703282292062328e-324", "1e-400", "-1e-400", "0.000000000001e-320", "-12345678901234567890e-350",
          "1e99999999999999999999", "1e-99999999999999999999", "0e99999999999999999999", "-0", "+0.5", "+.5", "5.",
          ".5e1", "5.640200", "-5.640200E+2", "inf", "-inf", "infinity"})
        ExpectSameReading(text);
}

// Only the decimal form, the whole text; strtod would take the blank and the
// hexadecimal number too.
TEST(ParseDouble, RefusesAnythingElse)
{
    for (const char* text :
         {"", " 5", "5 ", "1,5", "+-5", "-+5", "++5", "+", "-", ".", "1e", "1e+", "0x10", "5.6.4", "e5"})
        EXPECT_FALSE(ParseDouble(text).has_value()) << '"' << text << '"';
}

// GeneralNumber and FixedNumber write what printf writes in the C locale.
TEST(PrintedNumbers, AsPrintfInTheCLocale)
{
    std::mt19937_64 random(7);
    std::uniform_int_distribution<int> precision(0, 17);
    for (int i = 0; i < 5000; ++i) {
        const double value = std::ldexp(std::uniform_real_distribution<double>(-1, 1)(random),
                                        std::uniform_int_distribution<int>(-80, 80)(random));
        const int digits = precision(random);
        EXPECT_EQ(GeneralNumber(value, digits), Printed(("%." + std::to_string(digits) + "g").c_str(), value));
        EXPECT_EQ(FixedNumber(value, digits), Printed(("%." + std::to_string(digits) + "f").c_str(), value));
    }
    EXPECT_EQ(GeneralNumber(1e300 / 3), Printed("%g", 1e300 / 3));
    EXPECT_EQ(FixedNumber(1e300 / 3, 3), Printed("%.3f", 1e300 / 3));
}

TEST(CommaLocale, NumbersAreStillReadAndWrittenWithAPoint)
{
    CommaLocale comma;
    if (!comma.active())
        GTEST_SKIP() << comma.why();
    // The locale is in force: the C library's readers and writers follow it.
    ASSERT_EQ(std::strtod("5.640200", nullptr), 5.0);
    ASSERT_EQ(Printed("%g", 0.5), "0,5");

    EXPECT_EQ(ParseDouble("5.640200"), 5.6402);
    EXPECT_EQ(ParseDouble("-1e-400"), 0.0);
    EXPECT_EQ(ParseReal("5.640200").value, 5.6402f);
    TextStream in = TextStream::FromMemory("5.640200 -1e-50 7");
    EXPECT_EQ(ReadReal(in), 5.6402f);
    EXPECT_TRUE(std::signbit(ReadReal(in)));
    EXPECT_EQ(ReadInteger(in), 7);
    EXPECT_EQ(in.error(), 0);
    EXPECT_TRUE(TooLargeReal("3.5e38"));
    EXPECT_FALSE(TooLargeReal("3.4e38"));
    EXPECT_EQ(GeneralNumber(0.5), "0.5");
    EXPECT_EQ(FixedNumber(5.6402, 2), "5.64");
    EXPECT_EQ(FormatReal(5.6402f, 8, 3), "   5.640");
}

// Indices as typed: three numbers, or a plane's four h,k,i,l with i = -(h+k).
TEST(ParseIndices, ThreeNumbersOrAPlanesFourOfHexagonalAxes)
{
    const struct {
        const char* text;
        IndexKind kind;
        bool read;
        std::array<double, 3> values;
        const char* problem;
    } cases[] = {
        {"1,0,-1", IndexKind::Plane, true, {1, 0, -1}, ""},
        {"+1,.5,-2e0", IndexKind::Direction, true, {1, 0.5, -2}, ""},
        {"1,0,-1,1", IndexKind::Plane, true, {1, 0, 1}, ""},
        {"0.1,0.2,-0.3,1", IndexKind::Plane, true, {0.1, 0.2, 1}, ""},
        {"1,0,1,1", IndexKind::Plane, true, {}, "four indices are h,k,i,l of hexagonal axes, with i = -(h+k) = -1; found 1,0,1,1"},
        {"0,0,1,1", IndexKind::Plane, true, {}, "with i = -(h+k) = 0; found 0,0,1,1"},
        {"2,-1,-1,0", IndexKind::Direction, true, {}, "a direction takes three indices [uvw]; write [uvtw] of hexagonal"},
        {"1,0", IndexKind::Plane, false, {}, ""},
        {"1,0,-1,1,0", IndexKind::Plane, false, {}, ""},
        {"1,,0", IndexKind::Plane, false, {}, ""},
        {"1,0,0,", IndexKind::Plane, false, {}, ""},
        {"1, 0, 0", IndexKind::Plane, false, {}, ""},
        {"1,0,inf", IndexKind::Plane, false, {}, ""},
        {"", IndexKind::Plane, false, {}, ""},
    };
    for (const auto& c : cases) {
        const CommaLocale comma;
        const ParsedIndices parsed = ParseIndices(c.text, c.kind);
        EXPECT_EQ(parsed.read, c.read) << c.text;
        EXPECT_NE(parsed.problem.find(c.problem), std::string::npos) << c.text << ": " << parsed.problem;
        EXPECT_EQ(parsed.problem.empty(), std::string(c.problem).empty()) << c.text;
        if (parsed.ok()) {
            EXPECT_EQ(parsed.values, c.values) << c.text;
        }
    }
}

} // namespace
} // namespace quanvex
