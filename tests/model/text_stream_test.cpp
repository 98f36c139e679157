/*
 * Pins down how numbers and lines are formatted, read, written and parsed, mostly through tables
 * of input and expected result. The streams come from memory or from files in a temporary
 * directory, and the free functions such as ReadReal and WriteText act on them. Their shared rule
 * is that the first error stays with its stream: later reads give zeros, empty texts and end of
 * file, later writes are dropped, and Close returns false. ParseReal and ParseInteger work on
 * plain strings and report a position instead.
 */
#include "model/text_stream.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace quanvex {
namespace {

constexpr int None = -1; // no decimals: the scientific form

// One expected text; decimals set to None selects the overload of FormatReal without decimals.
struct RealFormCase {
    float value;
    int width;
    int decimals;
    const char* text;
};

// One fixture for both tables below, so the scientific and the fixed form go through the same test
// body.
class RealForm : public testing::TestWithParam<RealFormCase> {};

TEST_P(RealForm, GivesTheTextCharacterForCharacter)
{
    const RealFormCase& c = GetParam();
    const std::string text = c.decimals == None ? FormatReal(c.value, c.width) : FormatReal(c.value, c.width, c.decimals);
    EXPECT_EQ(text, c.text) << "value " << c.value << " width " << c.width << " decimals " << c.decimals;
}

// The width sets the number of decimals here: sign, first digit, point and the five-character
// exponent with its E take 9 places, so width 23 leaves 14 decimals and width 12 leaves 3. Below
// width 10 one decimal remains and the text is wider than asked. Above 26 the digits stop at 18
// and blanks fill the left.
INSTANTIATE_TEST_SUITE_P(
    Scientific, RealForm,
    testing::Values(
        RealFormCase{1.5f, 23, None, " 1.50000000000000E+0000"},
        RealFormCase{-0.25f, 23, None, "-2.50000000000000E-0001"},
        RealFormCase{0.0f, 23, None, " 0.00000000000000E+0000"},
        RealFormCase{123.456f, 23, None, " 1.23456001281738E+0002"},
        RealFormCase{0.1f, 23, None, " 1.00000001490116E-0001"},
        RealFormCase{0.00001f, 23, None, " 9.99999974737875E-0006"},
        RealFormCase{-0.0f, 23, None, "-0.00000000000000E+0000"},
        RealFormCase{1.5f, 10, None, " 1.5E+0000"},
        RealFormCase{1.5f, 3, None, " 1.5E+0000"},
        RealFormCase{1.5f, 0, None, " 1.5E+0000"},
        RealFormCase{1.5f, 12, None, " 1.500E+0000"},
        RealFormCase{1.5f, 30, None, "     1.50000000000000000E+0000"},
        // The cut carries out of the first place: 9.96 in two digits is 1.0E+1.
        RealFormCase{9.96f, 10, None, " 1.0E+0001"},
        // 18 digits of the float nearest to 0.1 are 1.00000001490116119 (exactly ...11938).
        RealFormCase{0.1f, 26, None, " 1.00000001490116119E-0001"},
        RealFormCase{3.0e38f, 23, None, " 3.00000000549776E+0038"},
        RealFormCase{1.0e-45f, 23, None, " 1.40129846432482E-0045"},
        RealFormCase{std::numeric_limits<float>::infinity(), 23, None, "                    INF"},
        RealFormCase{-std::numeric_limits<float>::infinity(), 5, None, " -INF"},
        RealFormCase{std::numeric_limits<float>::quiet_NaN(), 4, None, " NAN"}));

// The width is a minimum: 999.9996 rounds up to 1000.000 and takes 8 places instead of 7. Halves
// round away from zero, so 0.125 gives 0.13 and 2.5 gives 3, but the float nearest to 0.005 lies
// just below the half and gives 0.00. A negative value that rounds to zero keeps its minus sign.
INSTANTIATE_TEST_SUITE_P(
    Fixed, RealForm,
    testing::Values(
        RealFormCase{1.5f, 7, 3, "  1.500"},
        RealFormCase{-0.25f, 7, 3, " -0.250"},
        RealFormCase{123.456f, 7, 3, "123.456"},
        RealFormCase{999.9996f, 7, 3, "1000.000"},
        RealFormCase{0.125f, 5, 2, " 0.13"},
        RealFormCase{123.456f, 5, 2, "123.46"},
        RealFormCase{-0.001f, 5, 2, "-0.00"},
        RealFormCase{0.005f, 5, 2, " 0.00"},
        RealFormCase{-0.0f, 5, 2, "-0.00"},
        RealFormCase{0.0f, 5, 2, " 0.00"},
        RealFormCase{1.5f, 3, 0, "  2"},
        RealFormCase{2.5f, 3, 0, "  3"},
        RealFormCase{-0.25f, 3, 0, " -0"},
        RealFormCase{0.5f, 3, 0, "  1"},
        RealFormCase{12.0f, 3, 0, " 12"},
        RealFormCase{-12.0f, 3, 0, "-12"},
        RealFormCase{2.0f / 3.0f, 6, 4, "0.6667"},
        RealFormCase{0.95f, 4, 2, "0.95"},
        RealFormCase{30.0f, 3, 1, "30.0"},
        RealFormCase{0.0001f, 6, 3, " 0.000"},
        RealFormCase{1.0e-30f, 6, 3, " 0.000"},
        // Beyond 18 digits the missing ones are zeros.
        RealFormCase{16777216.0f, 0, 12, "16777216.000000000000"},
        RealFormCase{0.1f, 0, 25, "0.100000001490116119"},
        RealFormCase{1.0e35f, 0, 0, "100000004091847876000000000000000000"},
        // From E 36 on the scientific form with 18 digits stands instead.
        RealFormCase{1.0e37f, 7, 3, " 9.99999993381581251E+0036"},
        RealFormCase{-3.0e38f, 30, 2, "    -3.00000000549775576E+0038"},
        RealFormCase{-std::numeric_limits<float>::infinity(), 7, 3, "   -INF"},
        RealFormCase{std::numeric_limits<float>::quiet_NaN(), 0, 2, "NAN"}));

struct IntegerFormCase {
    std::int32_t value;
    int width;
    const char* text;
};

TEST(IntegerForm, GivesDigitsRightAlignedAndNeverTruncated)
{
    // The smallest 32-bit value has no positive counterpart in its type, so code that negates
    // before taking digits would overflow on it.
    const IntegerFormCase cases[] = {
        {7, 0, "7"},          {-12, 0, "-12"},     {5, 3, "  5"},   {1234, 3, "1234"},
        {0, 0, "0"},          {-5, 3, " -5"},      {+7, 2, " 7"},
        {std::numeric_limits<std::int32_t>::min(), 0, "-2147483648"},
    };
    for (const IntegerFormCase& c : cases)
        EXPECT_EQ(FormatInteger(c.value, c.width), c.text) << c.value << " width " << c.width;
}

TEST(DisplayTexts, IntTextRealTextAndTrimBlanks)
{
    EXPECT_EQ(IntText(12), "12 ");
    EXPECT_EQ(IntText(-3), "-3 ");
    EXPECT_EQ(IntTextBare(12), "12");
    EXPECT_EQ(IntTextBare(-32768), "-32768");
    // The padding of the width is dropped and one blank is added at the end: 1.5 with width 2 and
    // no decimals is formatted as a blank and 2, and comes out as 2 and a blank.
    EXPECT_EQ(RealText(30.0f, 3, 1), "30.0 ");
    EXPECT_EQ(RealText(1.4f, 3, 1), "1.4 ");
    EXPECT_EQ(RealText(-0.25f, 5, 2), "-0.25 ");
    EXPECT_EQ(RealText(1.5f, 2, 0), "2 ");
    EXPECT_EQ(TrimBlanks("  QUARTZ  "), "QUARTZ");
    EXPECT_EQ(TrimBlanks("A B"), "A B");
    // Only spaces count as blanks here, so the tab stays.
    EXPECT_EQ(TrimBlanks("\tA "), "\tA");
    EXPECT_EQ(TrimBlanks("    "), "");
    EXPECT_EQ(TrimBlanks(""), "");
}

// ------------------------------------------------------------------ reading

struct ReadCase {
    // The expected value is 0 wherever an error is expected.
    const char* text;
    float value;
    int error;
};

TEST(ReadReal, TokensByTheRealGrammar)
{
    // One wrong character refuses the whole token: 1,5 gives 0 and an error, not 1. A lone point
    // passes as 0, a lone sign does not. The exponent may be hexadecimal after a dollar sign, so
    // 1e+$A is 1e10. An exponent of -4998 still underflows quietly to 0, while -4999 is refused.
    const ReadCase cases[] = {
        {"  -1.5E+2", -150.0f, 0},
        {".5", 0.5f, 0},
        {"5.", 5.0f, 0},
        {"1e3", 1000.0f, 0},
        {"1,5", 0.0f, ErrorBadNumber},
        {"1.5;2", 0.0f, ErrorBadNumber},
        {"1E", 0.0f, ErrorBadNumber},
        {".", 0.0f, 0},
        {"-", 0.0f, ErrorBadNumber},
        {"+", 0.0f, ErrorBadNumber},
        {"E5", 0.0f, ErrorBadNumber},
        {"1.2.3", 0.0f, ErrorBadNumber},
        {"--1", 0.0f, ErrorBadNumber},
        {"1e+$A", 1.0e10f, 0},
        {"1E4998", 0.0f, ErrorBadNumber},
        {"1E4999", 0.0f, ErrorBadNumber},
        {"1E-4998", 0.0f, 0},
        {"1E-4999", 0.0f, ErrorBadNumber},
        {"0.1", 0.1f, 0},
        {"123.456", 123.456f, 0},
        {"3.4028235e38", std::numeric_limits<float>::max(), 0},
        // Too large for a float when stored: a bad number, not an infinity.
        {"3.5e38", 0.0f, ErrorBadNumber},
        {"-1e39", 0.0f, ErrorBadNumber},
        {"1e-50", 0.0f, 0},
        {"", 0.0f, 0},
        {" \r\n\t ", 0.0f, 0},
    };
    for (const ReadCase& c : cases) {
        // A new stream for each case, because an error would make the following reads return 0.
        TextStream in = TextStream::FromMemory(c.text);
        // Compared exactly, so reading must give the float nearest to the decimal text.
        EXPECT_EQ(ReadReal(in), c.value) << '"' << c.text << '"';
        EXPECT_EQ(in.error(), c.error) << '"' << c.text << '"';
    }
}

TEST(ReadReal, KeepsTheSignOfNegativeZero)
{
    TextStream in = TextStream::FromMemory("-0 -1e-50");
    // EXPECT_EQ would not notice a lost sign, since -0 equals 0; signbit does.
    EXPECT_TRUE(std::signbit(ReadReal(in)));
    // Too small for a float: the negative zero strtof gives it.
    EXPECT_TRUE(std::signbit(ReadReal(in)));
    EXPECT_EQ(in.error(), 0);
}

struct ReadIntegerCase {
    const char* text;
    std::int32_t value;
    int error;
};

TEST(ReadInteger, TokensByTheIntegerGrammar)
{
    // The dollar sign starts a hexadecimal number, with the minus before it. Its range is checked
    // like that of a decimal: $80000000 is refused instead of wrapping round to the smallest
    // negative value, which is accepted when written with its sign.
    const ReadIntegerCase cases[] = {
        {"+7", 7, 0},
        {"$1F", 31, 0},
        {"$1f", 31, 0},
        {"-$10", -16, 0},
        {"1.0", 0, ErrorBadNumber},
        {"2147483648", 0, ErrorBadNumber},
        {"-2147483648", std::numeric_limits<std::int32_t>::min(), 0},
        {"2147483647", 2147483647, 0},
        {"$7FFFFFFF", 2147483647, 0},
        {"$80000000", 0, ErrorBadNumber},
        {"-", 0, ErrorBadNumber},
        {"$", 0, ErrorBadNumber},
        {"$G", 0, ErrorBadNumber},
        {"1e3", 0, ErrorBadNumber},
        {"", 0, 0},
    };
    for (const ReadIntegerCase& c : cases) {
        TextStream in = TextStream::FromMemory(c.text);
        EXPECT_EQ(ReadInteger(in), c.value) << '"' << c.text << '"';
        EXPECT_EQ(in.error(), c.error) << '"' << c.text << '"';
    }
}

TEST(ReadInteger, NarrowFieldsKeepTheLowBits)
{
    TextStream in = TextStream::FromMemory("65541 300");
    // 65541 is 65536 + 5, so 16 bits keep 5; 300 is 256 + 44, so 8 bits keep 44. ReadInteger
    // itself reports no error, as both fit its 32 bits.
    EXPECT_EQ(static_cast<std::int16_t>(ReadInteger(in)), 5);
    EXPECT_EQ(static_cast<std::uint8_t>(ReadInteger(in)), 44);
}

TEST(ReadNumbers, ATokenLongerThanTheLimitIsReadInTwoParts)
{
    // A real token ends after 64 characters even without a blank, and the rest is the next token.
    // Read as a whole, the first result would be 123456 and not 0.
    TextStream reals = TextStream::FromMemory(std::string(64, '0') + "123456");
    EXPECT_EQ(ReadReal(reals), 0.0f);
    EXPECT_EQ(reals.lastToken(), std::string(64, '0'));
    EXPECT_EQ(ReadReal(reals), 123456.0f);
    EXPECT_EQ(reals.error(), 0);

    // For integers the limit is 32 characters.
    TextStream integers = TextStream::FromMemory(std::string(32, '0') + "42");
    EXPECT_EQ(ReadInteger(integers), 0);
    EXPECT_EQ(ReadInteger(integers), 42);
    EXPECT_EQ(integers.error(), 0);

    // 70 zeros read as a real: 64, then the remaining 6.
    TextStream zeros = TextStream::FromMemory(std::string(70, '0'));
    EXPECT_EQ(ReadReal(zeros), 0.0f);
    EXPECT_EQ(ReadReal(zeros), 0.0f);
    EXPECT_EQ(zeros.lastToken(), "000000");
    EXPECT_TRUE(AtEndOfFile(zeros));
}

TEST(ReadNumbers, AnErrorMakesTheStreamYieldZerosAndEndOfFile)
{
    // The readable 2.5 and 3 after the x must not be returned, or a caller that checks the error
    // late would have values in the wrong fields.
    TextStream in = TextStream::FromMemory("1.5 x 2.5 3\r\nTEXT\r\n");
    EXPECT_EQ(ReadReal(in), 1.5f);
    EXPECT_EQ(ReadReal(in), 0.0f);
    EXPECT_EQ(in.error(), ErrorBadNumber);
    EXPECT_EQ(in.lastToken(), "x");
    EXPECT_EQ(ReadReal(in), 0.0f);
    EXPECT_EQ(ReadInteger(in), 0);
    ReadLineEnd(in);
    EXPECT_EQ(ReadText(in), "");
    EXPECT_TRUE(AtEndOfFile(in));
    EXPECT_EQ(in.error(), ErrorBadNumber);
    // The code and the token still describe the first failure after all the further reads, so a
    // message can be built at the end.
    EXPECT_EQ(in.lastToken(), "x");
}

TEST(ReadNumbers, ErrorsBelongToTheirOwnStream)
{
    TextStream bad = TextStream::FromMemory("x");
    TextStream good = TextStream::FromMemory("2");
    // Fails the first stream before the second is read; an error code shared between streams would
    // turn the 2 into 0.
    ReadReal(bad);
    EXPECT_EQ(ReadReal(good), 2.0f);
    EXPECT_EQ(good.error(), 0);
}

TEST(ReadNumbers, TheLineAndTokenSayWhereAReadStopped)
{
    // Four lines, the second empty and the third ended by a line feed alone.
    TextStream in = TextStream::FromMemory("1 2\r\n\r\n 3\n12.0\r\n");
    ReadInteger(in);
    EXPECT_EQ(in.line(), 1);
    ReadInteger(in);
    // Reading a number stops before the line end, so the line does not advance until the next read
    // skips over it.
    EXPECT_EQ(in.line(), 1);
    ReadInteger(in);
    EXPECT_EQ(in.line(), 3);
    EXPECT_EQ(ReadInteger(in), 0);
    EXPECT_EQ(in.error(), ErrorBadNumber);
    EXPECT_EQ(in.line(), 4);
    EXPECT_EQ(in.lastToken(), "12.0");
}

TEST(ReadText, TakesTheLineUpToItsCarriageReturn)
{
    TextStream in = TextStream::FromMemory("QUARTZ crystal\r\nSECOND\r\n");
    // A limited read leaves the rest of the line for the next one.
    EXPECT_EQ(ReadText(in, 6), "QUARTZ");
    EXPECT_EQ(ReadText(in), " crystal");
    // ReadText stops at the carriage return and does not take it. Without ReadLineEnd each further
    // call would give an empty text again.
    EXPECT_EQ(ReadText(in), "");
    ReadLineEnd(in);
    EXPECT_EQ(in.line(), 2);
    EXPECT_EQ(ReadText(in), "SECOND");
    EXPECT_FALSE(AtEndOfFile(in));
    ReadLineEnd(in);
    EXPECT_TRUE(AtEndOfFile(in));
    // A line end asked for at the end of the file is no error.
    ReadLineEnd(in);
    EXPECT_EQ(in.error(), 0);
}

TEST(ReadText, CapacityIsAtMost255)
{
    TextStream in = TextStream::FromMemory(std::string(300, 'A'));
    // A larger capacity is cut to 255 and a negative one takes nothing, so 300 - 255 = 45
    // characters are left for the last read.
    EXPECT_EQ(ReadText(in, 1000).size(), 255u);
    EXPECT_EQ(ReadText(in, -4), "");
    EXPECT_EQ(ReadText(in).size(), 45u);
}

TEST(ReadText, ALoneCarriageReturnEndsALine)
{
    TextStream in = TextStream::FromMemory("A\rB\r\n");
    EXPECT_EQ(ReadText(in), "A");
    // ReadLineEnd takes the line feed only if one follows; here B must not be swallowed in its
    // place.
    ReadLineEnd(in);
    EXPECT_EQ(ReadText(in), "B");
    EXPECT_EQ(in.line(), 2);
}

TEST(LineFeedOnlyFiles, ReadAsTheirCarriageReturnLineFeedTwins)
{
    TextStream numbers = TextStream::FromMemory("1.5 2\n3\n-4\n");
    EXPECT_EQ(ReadReal(numbers), 1.5f);
    EXPECT_EQ(ReadInteger(numbers), 2);
    EXPECT_EQ(ReadInteger(numbers), 3);
    EXPECT_EQ(ReadReal(numbers), -4.0f);
    EXPECT_EQ(numbers.line(), 3);
    EXPECT_EQ(numbers.error(), 0);

    TextStream texts = TextStream::FromMemory("NAME\n1 2\n");
    EXPECT_EQ(ReadText(texts), "NAME");
    ReadLineEnd(texts);
    EXPECT_EQ(texts.line(), 2);
    EXPECT_EQ(ReadInteger(texts), 1);
    EXPECT_EQ(ReadInteger(texts), 2);
    ReadLineEnd(texts);
    EXPECT_TRUE(AtEndOfFile(texts));
    EXPECT_EQ(texts.line(), 3);
}

// A file whose lines end in both ways, as an editor on this system leaves a
// CR LF file it changed: every line ends where the user sees it end.
TEST(LineFeedOnlyFiles, AFileMixingLineEndsReadsAsItsTwin)
{
    // The first line ends differently in the two texts, so a reader that settles on one kind of
    // line end from the first line would fail on one of them.
    for (const char* text : {"NAME\nMORE\r\n1 2\n3\r\n", "NAME\r\nMORE\n1 2\r\n3\n"}) {
        TextStream mixed = TextStream::FromMemory(text);
        EXPECT_EQ(ReadText(mixed), "NAME");
        ReadLineEnd(mixed);
        EXPECT_EQ(ReadText(mixed), "MORE");
        ReadLineEnd(mixed);
        EXPECT_EQ(mixed.line(), 3);
        EXPECT_EQ(ReadInteger(mixed), 1);
        ReadLineEnd(mixed);
        EXPECT_EQ(mixed.line(), 4) << "the rest of the line is skipped, not the next line";
        EXPECT_EQ(ReadInteger(mixed), 3);
    }
}

// Refused numbers in the decimal form, only too large, are told apart from
// tokens that are no number at all.
TEST(RefusedNumbers, TooLargeIsToldApartFromMalformed)
{
    // The token must be a complete decimal number that is out of range.
    for (const char* token : {"1e300", "-1E39", "+5e38"})
        EXPECT_TRUE(TooLargeReal(token)) << token;
    // 1e38 still fits a float, and 1e30x is not a number. A hexadecimal token is not in the
    // decimal form, however large it is.
    for (const char* token : {"1e38", "x", "1,5", "1e30x", "", "inf", "$FFFFFFFFF"})
        EXPECT_FALSE(TooLargeReal(token)) << token;
    for (const char* token : {"2147483648", "-99999999999"})
        EXPECT_TRUE(TooLargeInteger(token)) << token;
    // 1e10 and 12.0 are malformed as integers, so they do not count as too large.
    for (const char* token : {"2147483647", "1e10", "12.0", "$FFFFFFFFF"})
        EXPECT_FALSE(TooLargeInteger(token)) << token;
}

TEST(LineFeedOnlyFiles, AByteOrderMarkAtTheStartIsSkipped)
{
    // The literal is split because a hexadecimal escape takes in every hex digit after it: the 5
    // would otherwise become part of the last byte.
    TextStream marked = TextStream::FromMemory("\xEF\xBB\xBF" "5.5 x\r\n");
    EXPECT_EQ(ReadReal(marked), 5.5f);
    EXPECT_EQ(ReadReal(marked), 0.0f);
    EXPECT_EQ(marked.lastToken(), "x") << "the token of a message holds no invisible characters";
    TextStream inside = TextStream::FromMemory("NAME\xEF\xBB\xBF\r\n");
    EXPECT_EQ(ReadText(inside), "NAME\xEF\xBB\xBF") << "only at the start";
}

TEST(EndOfFileMark, EndsTheFileWhereItStands)
{
    TextStream in = TextStream::FromMemory(std::string("1 2\r\n\x1A 3 4\r\n"));
    EXPECT_EQ(ReadInteger(in), 1);
    EXPECT_EQ(ReadInteger(in), 2);
    // The line end before the mark is still unread, so the end is not reached yet.
    EXPECT_FALSE(AtEndOfFile(in));
    ReadLineEnd(in);
    EXPECT_TRUE(AtEndOfFile(in));
    // Reading at the mark is the same as reading at the end of the file: 0 and no error, though 3
    // and 4 follow.
    EXPECT_EQ(ReadInteger(in), 0);
    EXPECT_EQ(ReadText(in), "");
    EXPECT_EQ(in.error(), 0);

    // The mark also ends a token, so the result is 12 and not 1234.
    TextStream inToken = TextStream::FromMemory(std::string("12\x1A" "34"));
    EXPECT_EQ(ReadInteger(inToken), 12);
    EXPECT_TRUE(AtEndOfFile(inToken));

    TextStream inText = TextStream::FromMemory(std::string("AB\x1A" "CD\r\n"));
    EXPECT_EQ(ReadText(inText), "AB");
}

TEST(AtEndOfFile, DoesNotSkipBlanksOrLineEnds)
{
    TextStream in = TextStream::FromMemory("7\r\n");
    EXPECT_EQ(ReadInteger(in), 7);
    // CR LF is still to come after the 7. A loop that reads numbers until AtEndOfFile without
    // calling ReadLineEnd therefore gets one extra 0, as the next read shows, and that 0 comes
    // without an error.
    EXPECT_FALSE(AtEndOfFile(in));
    EXPECT_EQ(ReadInteger(in), 0);
    EXPECT_TRUE(AtEndOfFile(in));
    EXPECT_EQ(in.error(), 0);
}

TEST(StreamDirection, ReadingAWriterAndWritingAReaderAreErrors)
{
    TextStream out = TextStream::ToMemory();
    EXPECT_EQ(ReadReal(out), 0.0f);
    EXPECT_EQ(out.error(), ErrorNotOpenForInput);
    // Writing would have been allowed on this stream, but the failed read before it blocks it.
    WriteText(out, "lost");
    EXPECT_EQ(out.memoryText(), "");
    EXPECT_FALSE(out.Close());

    TextStream in = TextStream::FromMemory("1");
    WriteChar(in, ' ');
    EXPECT_EQ(in.error(), ErrorNotOpenForOutput);
    // The 1 is still unread, yet the error from the wrong write stops reading too.
    EXPECT_EQ(ReadInteger(in), 0);
    EXPECT_TRUE(AtEndOfFile(in));
}

TEST(StreamDirection, AClosedStreamIsOpenForNothing)
{
    TextStream in = TextStream::FromMemory("1 2");
    EXPECT_EQ(ReadInteger(in), 1);
    // Closing before the end of the input is no failure; the error arises with the read that
    // follows.
    EXPECT_TRUE(in.Close());
    EXPECT_EQ(ReadInteger(in), 0);
    EXPECT_EQ(in.error(), ErrorNotOpenForInput);
}

// ------------------------------------------------------------------ writing

TEST(Writing, WritesTheFormsAndCarriageReturnLineFeed)
{
    TextStream out = TextStream::ToMemory();
    EXPECT_TRUE(out.writing());
    WriteReal(out, 1.5f, 7, 3);
    WriteChar(out, '\t');
    // Width 0 adds no padding, so 12 directly follows the tab, while the 5 is padded to three
    // places.
    WriteInteger(out, 12, 0);
    WriteInteger(out, 5, 3);
    WriteLineEnd(out);
    // Without decimals WriteReal uses the scientific form, as FormatReal does.
    WriteReal(out, -0.25f, 23);
    WriteText(out, " END");
    EXPECT_TRUE(out.Close());
    EXPECT_EQ(out.memoryText(), "  1.500\t12  5\r\n-2.50000000000000E-0001 END");
}

TEST(Writing, AFullDiskTakesWhatFitsAndReportsError101)
{
    // Room for 10 characters: the first text takes 8, and of the 7 characters of the number the
    // two leading blanks still fit.
    TextStream out = TextStream::ToMemory(10);
    WriteText(out, "12345678");
    EXPECT_EQ(out.error(), 0);
    WriteReal(out, 1.5f, 7, 3);
    EXPECT_EQ(out.error(), ErrorDiskFull);
    // Dropped because of the earlier error, so the text stays at 10 characters.
    WriteText(out, "more");
    EXPECT_EQ(out.memoryText(), "12345678  ");
    EXPECT_FALSE(out.Close());
}

TEST(Writing, WritesAndReadsBackTheForms)
{
    TextStream out = TextStream::ToMemory();
    const float values[] = {0.1f, -123.456f, 3.0e38f, 1.0e-45f, 2.0f / 3.0f};
    for (float v : values) {
        // Width 23 gives 15 significant digits, and 9 are enough to tell any two floats apart. The
        // values therefore come back exactly, even 1.0e-45, which is below the normal range.
        WriteReal(out, v, 23);
        WriteLineEnd(out);
    }
    TextStream in = TextStream::FromMemory(out.memoryText());
    for (float v : values)
        EXPECT_EQ(ReadReal(in), v);
    EXPECT_EQ(in.error(), 0);
}

TEST(MovedStreams, AMovedFromStreamIsOpenForNothing)
{
    TextStream in = TextStream::FromMemory("5");
    // The unread text moves along with the stream, so the 5 is read from the new one.
    TextStream taken = std::move(in);
    EXPECT_EQ(ReadInteger(taken), 5);
    EXPECT_EQ(ReadInteger(in), 0); // NOLINT(bugprone-use-after-move): moved-from streams must stay harmless
    // Which error it is stays open; what matters is that the old stream reports one and that the
    // calls after it do nothing harmful.
    EXPECT_NE(in.error(), 0);
    WriteText(in, "x");
    EXPECT_TRUE(AtEndOfFile(in));
    EXPECT_FALSE(in.Close());
}

// ------------------------------------------------------------------ parsing texts

struct ParseRealCase {
    const char* text;
    float value;
    // Counts from 1, and 0 means that the whole text is a number.
    int errorPosition;
};

TEST(ParseReal, GivesTheValueOrWhereTheNumberStopped)
{
    // Leading spaces are skipped but counted, so the x after two of them is at 3; a leading tab is
    // refused at 1. A text that stops too early gives the place after its end, as 3 for 1E.
    // Trailing blanks are refused. 1E5000 stops at its last digit, where the exponent gets too
    // large, and 1e39, too large for a float, also gives its last character.
    const ParseRealCase cases[] = {
        {"1.5", 1.5f, 0},
        {"   -2.5", -2.5f, 0},
        {".5", 0.5f, 0},
        {".", 0.0f, 0},
        {"1e3", 1000.0f, 0},
        {"1,5", 0.0f, 2},
        {"1.5 ", 0.0f, 4},
        {"1.2.3", 0.0f, 4},
        {"-", 0.0f, 2},
        {"1E", 0.0f, 3},
        {"1E+", 0.0f, 4},
        {"", 0.0f, 1},
        {"   ", 0.0f, 4},
        {"  x", 0.0f, 3},
        {"\t1", 0.0f, 1},
        {"1E5000", 0.0f, 6},
        {"1e39", 0.0f, 4},
    };
    for (const ParseRealCase& c : cases) {
        const ParsedReal parsed = ParseReal(c.text);
        EXPECT_EQ(parsed.value, c.value) << '"' << c.text << '"';
        EXPECT_EQ(parsed.errorPosition, c.errorPosition) << '"' << c.text << '"';
    }
}

struct ParseIntegerCase {
    const char* text;
    std::int32_t value;
    int errorPosition;
};

TEST(ParseInteger, GivesTheValueOrWhereTheNumberStopped)
{
    // The same positions as for reals. 2147483648 is refused at its tenth digit, the one that
    // passes the limit, while the same digits with a minus sign are accepted.
    const ParseIntegerCase cases[] = {
        {"12", 12, 0},
        {"  -7", -7, 0},
        {"$ff", 255, 0},
        {"1.0", 0, 2},
        {"12 ", 0, 3},
        {"+", 0, 2},
        {"", 0, 1},
        {"  ", 0, 3},
        {"2147483648", 0, 10},
        {"-2147483648", std::numeric_limits<std::int32_t>::min(), 0},
        {"$x", 0, 2},
    };
    for (const ParseIntegerCase& c : cases) {
        const ParsedInteger parsed = ParseInteger(c.text);
        EXPECT_EQ(parsed.value, c.value) << '"' << c.text << '"';
        EXPECT_EQ(parsed.errorPosition, c.errorPosition) << '"' << c.text << '"';
    }
}

// ------------------------------------------------------------------ files

class TextFiles : public testing::Test {
protected:
    void SetUp() override
    {
        // An array and not a pointer to a literal, because mkdtemp writes the final name over the
        // X characters.
        char pattern[] = "/tmp/quanvex_text_XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        directory_ = pattern;
        // Mixed case on purpose: the tests ask for SHAPE or shape, and the lookup has to find this
        // directory on a file system that tells the cases apart.
        std::filesystem::create_directory(directory_ / "Shape");
    }
    void TearDown() override { std::filesystem::remove_all(directory_); }

    // A program path to a file in the temporary directory, with backslashes.
    std::string ProgramPath(const std::string& name) const { return directory_.string() + "\\" + name; }

    // The full device, made in the temporary directory as "FULL": every write
    // to it fails. False where device nodes cannot be made.
    bool MakeFullDevice() const
    {
        // Making a device node usually needs special rights, so a false result is normal for an
        // ordinary user.
        return ::mknod((directory_ / "FULL").c_str(), S_IFCHR | 0666, ::makedev(1, 7)) == 0;
    }

    std::filesystem::path directory_;
};

TEST_F(TextFiles, WrittenFileReadsBackThroughTheProgramPath)
{
    TextStream out = TextStream::OpenWrite(ProgramPath("SHAPE\\cube.ind"));
    ASSERT_EQ(out.error(), 0);
    WriteReal(out, 1.5f, 5, 2);
    WriteLineEnd(out);
    ASSERT_TRUE(out.Close());
    // The existing directory is found in spite of its case, and the new file gets its name exactly
    // as given.
    EXPECT_TRUE(std::filesystem::exists(directory_ / "Shape" / "cube.ind"));

    TextStream in = TextStream::OpenRead(ProgramPath("shape\\CUBE.IND"));
    ASSERT_EQ(in.error(), 0);
    EXPECT_TRUE(in.reading());
    EXPECT_EQ(ReadText(in), " 1.50");
    // The text of a file stream is not offered as memory text.
    EXPECT_TRUE(in.memoryText().empty());
    EXPECT_TRUE(in.Close());
}

TEST_F(TextFiles, MissingFileAndDirectoryGiveTheirCodes)
{
    TextStream noFile = TextStream::OpenRead(ProgramPath("SHAPE\\NONE.IND"));
    // The directory exists and the file does not; a missing directory gives the other code, below.
    EXPECT_EQ(noFile.error(), ErrorFileNotFound);
    EXPECT_EQ(ReadReal(noFile), 0.0f);
    EXPECT_EQ(ReadText(noFile), "");
    // A stream that failed to open acts like an empty one, so callers may read first and check the
    // error afterwards.
    EXPECT_TRUE(AtEndOfFile(noFile));
    EXPECT_FALSE(noFile.Close());

    TextStream noDirectory = TextStream::OpenRead(ProgramPath("NODIR\\NONE.IND"));
    EXPECT_EQ(noDirectory.error(), ErrorPathNotFound);

    TextStream cannotCreate = TextStream::OpenWrite(ProgramPath("NODIR\\NEW.IND"));
    // Opening for writing does not create missing directories.
    EXPECT_EQ(cannotCreate.error(), ErrorPathNotFound);
    WriteText(cannotCreate, "x");
    EXPECT_FALSE(cannotCreate.Close());

    TextStream aDirectory = TextStream::OpenRead(ProgramPath("SHAPE"));
    EXPECT_NE(aDirectory.error(), 0);
    TextStream writeDirectory = TextStream::OpenWrite(ProgramPath("SHAPE"));
    EXPECT_NE(writeDirectory.error(), 0);
}

TEST_F(TextFiles, AFileWithLineFeedsAloneReadsLikeItsTwin)
{
    // Written with a plain binary stream, because WriteLineEnd would put CR LF into the file.
    std::ofstream(directory_ / "LF.TXT", std::ios::binary) << "TITLE\n7\n";
    TextStream in = TextStream::OpenRead(ProgramPath("LF.TXT"));
    EXPECT_EQ(ReadText(in), "TITLE");
    ReadLineEnd(in);
    EXPECT_EQ(ReadInteger(in), 7);
    ReadLineEnd(in);
    EXPECT_TRUE(AtEndOfFile(in));
    EXPECT_EQ(in.error(), 0);
}

TEST_F(TextFiles, PipesAreRefusedRatherThanWaitedOn)
{
    // An ordinary open of a pipe waits until the other end is opened, and nobody opens it here. If
    // the refusal is lost, this test hangs instead of failing.
    ASSERT_EQ(::mkfifo((directory_ / "PIPE").c_str(), 0600), 0);
    TextStream in = TextStream::OpenRead(ProgramPath("PIPE"));
    EXPECT_NE(in.error(), 0);
    TextStream out = TextStream::OpenWrite(ProgramPath("PIPE"));
    EXPECT_NE(out.error(), 0);
    EXPECT_FALSE(out.Close());
}

TEST_F(TextFiles, CloseReportsAFailedFlush)
{
    if (!MakeFullDevice())
        GTEST_SKIP() << "device nodes cannot be made here";
    TextStream out = TextStream::OpenWrite(ProgramPath("FULL"));
    ASSERT_EQ(out.error(), 0);
    // Short enough to stay in the buffer, so the device refuses it at the flush in Close. A caller
    // that ignores the result of Close would miss the loss.
    WriteText(out, "a few characters that stay in the buffer until closing");
    EXPECT_FALSE(out.Close());
    EXPECT_EQ(out.error(), ErrorDiskFull);
}

// A rewritten scratch file ends up holding exactly the new text, whatever it
// held before, as if it had been emptied first.
TEST_F(TextFiles, RewrittenFileHoldsExactlyTheNewText)
{
    // The second case is the critical one: the old text is longer than the new one, and without
    // shortening the file its tail would remain.
    const struct {
        const char* before;   // nullptr: no file yet
        const char* text;
    } cases[] = {
        {nullptr, "new\r\n"},
        {"a much longer old text\r\nof two lines\r\n", "short\r\n"},
        {"old\r\n", "a longer new text\r\n"},
        {"old text\r\n", ""},
    };
    for (const auto& c : cases) {
        const std::filesystem::path file = directory_ / "CS_VTX.dat";
        // Each case starts without the file that the case before it left behind.
        std::filesystem::remove(file);
        if (c.before != nullptr)
            std::ofstream(file, std::ios::binary) << c.before;
        TextStream out = TextStream::OpenRewrite(ProgramPath("CS_VTX.dat"));
        ASSERT_EQ(out.error(), 0);
        WriteText(out, c.text);
        EXPECT_TRUE(out.Close());
        // Read as raw bytes and not through TextStream, so that any leftover byte shows.
        std::ifstream in(file, std::ios::binary);
        const std::string held((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(held, c.text) << (c.before != nullptr ? c.before : "(no file)");
    }

    EXPECT_NE(TextStream::OpenRewrite(ProgramPath("SHAPE")).error(), 0);
    EXPECT_EQ(TextStream::OpenRewrite(ProgramPath("NODIR\\CS_VTX.dat")).error(), ErrorPathNotFound);
    // An if and not GTEST_SKIP, so that the checks above still count as a passed test where no
    // device can be made.
    if (MakeFullDevice()) {
        TextStream full = TextStream::OpenRewrite(ProgramPath("FULL"));
        WriteText(full, "more than the device takes");
        EXPECT_FALSE(full.Close());
    }
}

TEST_F(TextFiles, EndOfFileMarkInAFileEndsIt)
{
    // The literal is split so that the 6 does not become part of the escape.
    std::ofstream(directory_ / "MARK.DAT", std::ios::binary) << "5\r\n\x1A" "6\r\n";
    TextStream in = TextStream::OpenRead(ProgramPath("mark.dat"));
    EXPECT_EQ(ReadInteger(in), 5);
    // This read skips the line end, meets the mark and gives 0; the 6 behind it is not seen.
    EXPECT_EQ(ReadInteger(in), 0);
    EXPECT_TRUE(AtEndOfFile(in));
    EXPECT_EQ(in.error(), 0);
}

} // namespace
} // namespace quanvex
