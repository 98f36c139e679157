/*
 * Checks the primitives that turn drawing steps into lines of PostScript, and the writer they
 * share. PsOpen starts a page on a PsWriter, the primitives add their lines, and PsFinish ends and
 * closes it; the tests read the text back and compare it cut at CR LF. The writer also carries the
 * failure state: after a full disk has abandoned the page, later calls add nothing, so a caller
 * can go on drawing and ask once at the end. The helpers for string quoting, palette lines and
 * time stamps need no writer and are tested by input and result.
 */
#include "postscript/ps_writer.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "postscript/time_stamp.h"
#include "page_fixture.h"

namespace quanvex {
namespace {

using pagetest::Lines;
using pagetest::SplitLines;

// The lines one primitive writes into an open page, without the three head lines.
Lines Written(const std::function<void(PsWriter&)>& write)
{
    PsWriter writer = PsWriter::InMemory();
    // EXPECT is used because a failing ASSERT macro returns without a value, which does not
    // compile in a function that returns Lines.
    EXPECT_TRUE(PsOpen(writer, "PS\\T.PS", "a", "b"));
    // The head is cut off by its measured length, so the expected lines of a primitive do not
    // depend on what PsOpen writes.
    const std::size_t headLength = writer.text().size();
    write(writer);
    EXPECT_FALSE(writer.abandoned());
    return SplitLines(writer.text().substr(headLength));
}

TEST(PsWriterTest, OpenWritesTheThreeHeadLines)
{
    PsWriter writer = PsWriter::InMemory();
    ASSERT_TRUE(PsOpen(writer, "PS\\SHAPE.PS", " Created By Korvint Pradl's ZIRK ", "(12:30/5.6.1996)"));
    // The three blanks after "%!" are two from PsOpen and the one that starts the title passed in.
    EXPECT_EQ(SplitLines(writer.text()),
              (Lines{"%!   Created By Korvint Pradl's ZIRK ", "%   (12:30/5.6.1996)",
                     "%%BoundingBox 0 0 598 840"}));
    PsFinish(writer);
    EXPECT_EQ(SplitLines(writer.text()).back(), "showpage");
    EXPECT_FALSE(writer.isOpen());
    EXPECT_FALSE(writer.abandoned());
}

TEST(PsWriterTest, EachPrimitiveWritesItsLinesCharacterForCharacter)
{
    struct Case {
        const char* name;
        std::function<void(PsWriter&)> write;
        Lines lines;
    };
    // A grey above 1 means that no grey line is written. The value itself decides, not its printed
    // form: 1.0001 would print as 1.00 and still writes nothing, while -0.5 is written as it is.
    // Coordinates have three decimals and are padded to six characters, so 0 gets a leading blank
    // and -50 simply takes more room.
    const std::vector<Case> cases = {
        {"font 6", [](PsWriter& w) { PsSetFont(w, "Times-Roman", 6); },
         {"/Times-Roman findfont 6.00 scalefont setfont"}},
        {"font 40", [](PsWriter& w) { PsSetFont(w, "Times-BoldItalic", 40); },
         {"/Times-BoldItalic findfont 40.00 scalefont setfont"}},
        {"translate 30 250", [](PsWriter& w) { PsTranslate(w, 30, 250); }, {"30.000 250.000 translate"}},
        {"translate 0 0", [](PsWriter& w) { PsTranslate(w, 0, 0); }, {" 0.000  0.000 translate"}},
        {"translate 0 -50", [](PsWriter& w) { PsTranslate(w, 0, -50); }, {" 0.000 -50.000 translate"}},
        {"translate 100 0.5", [](PsWriter& w) { PsTranslate(w, 100, 0.5f); }, {"100.000  0.500 translate"}},
        {"show text", [](PsWriter& w) { PsShowText(w, 200, 766, 0, "Crystal Shape"); },
         {"0.00 setgray", "gsave", "200.000 766.000 moveto (Crystal Shape) show", "grestore"}},
        {"show text small", [](PsWriter& w) { PsShowText(w, 9, 12, 0, "T"); },
         {"0.00 setgray", "gsave", " 9.000 12.000 moveto (T) show", "grestore"}},
        {"show text, grey above 1", [](PsWriter& w) { PsShowText(w, 9, 12, 1.5f, "T"); },
         {"gsave", " 9.000 12.000 moveto (T) show", "grestore"}},
        {"grey 1", [](PsWriter& w) { PsSetGrey(w, 1); }, {"1.00 setgray"}},
        {"grey 0.96", [](PsWriter& w) { PsSetGrey(w, 0.96f); }, {"0.96 setgray"}},
        {"grey 1.5", [](PsWriter& w) { PsSetGrey(w, 1.5f); }, {}},
        {"grey 1.0001", [](PsWriter& w) { PsSetGrey(w, 1.0001f); }, {}},
        {"grey -0.5", [](PsWriter& w) { PsSetGrey(w, -0.5f); }, {"-0.50 setgray"}},
        {"define", [](PsWriter& w) { PsDefine(w, "LM  0.00"); }, {"/LM  0.00 def"}},
        {"save restore", [](PsWriter& w) { PsSave(w); PsRestore(w); }, {"gsave", "grestore"}},
        {"line", [](PsWriter& w) { PsWriteLine(w, "0.5 setlinewidth newpath "); }, {"0.5 setlinewidth newpath "}},
        {"shadow title", [](PsWriter& w) { PsShadowTitle(w, 100, 760, -2, 0.5f, 0.96f, "T"); },
         {"gsave", "/printZip", "{0 0 moveto (T) show} def", "100.000 760.000 translate", ".95 -.05 0",
          "{setgray printZip -2.000  0.500 translate} for", "0.96 setgray printZip", "grestore"}},
        {"centre empty", [](PsWriter& w) { PsCentreText(w, 0, 598, 50, 0, ""); },
         {"gsave", "/LM  0.00 def", "/RM 598.00 def", "RM LM sub", "() stringwidth pop sub", "2 div ",
          "50.00 moveto", "0.00 setgray", "() show", "grestore"}},
        {"centre without grey", [](PsWriter& w) { PsCentreText(w, 0, 598, 40, 2, "(1)"); },
         {"gsave", "/LM  0.00 def", "/RM 598.00 def", "RM LM sub", "((1)) stringwidth pop sub", "2 div ",
          "40.00 moveto", "((1)) show", "grestore"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Written(c.write), c.lines) << c.name;
}

TEST(PsWriterTest, StringTextEscapesBackslashesAndUnpairedParentheses)
{
    // PostScript allows balanced parentheses inside a string, so pairs stay as they are and only
    // those without a partner get a backslash. In "((a)" the inner two form the pair and the first
    // is escaped; in "a)b(c" both are, because the closing one comes first.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"(12:30/5.6.1996)", "((12:30/5.6.1996))"},
        {"a(b", "(a\\(b)"},
        {"a)b(c", "(a\\)b\\(c)"},
        {"x\\y", "(x\\\\y)"},
        {"(1)", "((1))"},
        {"", "()"},
        {"((a)", "(\\((a))"},
        {"(a))", "((a)\\))"},
        {"(()())", "((()()))"},
    };
    for (const auto& [text, quoted] : cases)
        EXPECT_EQ(PsStringText(text), quoted) << text;
}

TEST(PsWriterTest, ColourTableEntriesAreWholeLines)
{
    EXPECT_EQ(PsColourText(0), "  0  setgray ");
    EXPECT_EQ(PsColourText(7), "  0.7   setgray ");
    EXPECT_EQ(PsColourText(14), "  0.1667 1 1   sethsbcolor ");
    EXPECT_EQ(PsColourText(15), "  1 setgray ");
    EXPECT_EQ(PsColourText(9), "  0.55 1 1      sethsbcolor ");
    EXPECT_EQ(PsColourText(9).size(), 28u);
    // The loop covers the entries that are exactly 27 characters long; 9 is one longer and is
    // checked above.
    for (int colour : {1, 2, 3, 4, 5, 6, 10, 11, 12, 13, 14}) {
        EXPECT_EQ(PsColourText(colour).size(), 27u) << colour;
        EXPECT_EQ(PsColourText(colour).substr(0, 2), "  ");
        EXPECT_EQ(PsColourText(colour).back(), ' ');
    }
    // Colours outside the palette use their low 4 bits.
    EXPECT_EQ(PsColourText(16), PsColourText(0));
    EXPECT_EQ(PsColourText(30), PsColourText(14));
    EXPECT_EQ(PsColourText(-1), PsColourText(15));
    EXPECT_EQ(PsColourText(65535), PsColourText(15));
}

TEST(PsWriterTest, LongTextsAreShortenedSoTheStringStaysClosed)
{
    // Each of these parentheses lacks a partner and is written as two characters, so the quoted
    // title would need 602 with its own pair. Cutting the finished line would lose the closing
    // parenthesis and the operator after it.
    const std::string title(300, '(');
    const Lines lines = Written([&](PsWriter& w) { PsCentreText(w, 0, 598, 50, 0, title); });
    ASSERT_EQ(lines.size(), 10u);
    for (const std::string& line : lines)
        EXPECT_LE(line.size(), PsMaxLineLength);
    // Of the ten lines, index 4 measures the text and index 8 shows it. Both must keep their
    // endings, whatever was cut from the title.
    EXPECT_EQ(lines[4].substr(lines[4].size() - 21), ") stringwidth pop sub");
    EXPECT_EQ(lines[8].substr(lines[8].size() - 6), ") show");
    EXPECT_EQ(lines[8].substr(0, 3), "(\\(");
}

TEST(PsWriterTest, AFullDiskAbandonsThePageAtTheFirstCheckedLine)
{
    // The head takes 39 + 22 + 27 = 88 bytes with its line ends, so PsOpen still succeeds. Of the
    // 12 left, "gsave" uses 7, and "/printZip" with its line end needs 11, so the shadow title
    // cannot fit.
    PsWriter writer = PsWriter::InMemory(100);
    ASSERT_TRUE(PsOpen(writer, "PS\\FULL.PS", " Created By Korvint Pradl's ZIRK ", "(12:30/5.6.1996)"));
    PsShadowTitle(writer, 100, 760, -2, 0.5f, 0.96f, "ZIRK");
    EXPECT_TRUE(writer.abandoned());
    EXPECT_EQ(writer.errorCode(), ErrorDiskFull);
    // The length is taken after the failure to show that neither the further text nor the closing
    // showpage is added to an abandoned page.
    const std::size_t lengthWhenAbandoned = writer.text().size();
    PsShowText(writer, 1, 2, 0, "more");
    PsFinish(writer);
    EXPECT_EQ(writer.text().size(), lengthWhenAbandoned);
    EXPECT_LE(writer.text().size(), 100u);
    EXPECT_EQ(writer.FailureText(), "PS\\FULL.PS: the disk is full (writing the page)");
}

TEST(PsWriterTest, AMissingDirectoryAbandonsThePageWhenTheFileIsCreated)
{
    // A writer made without InMemory works on real files, so this test needs a working directory
    // that has no folder of the given name.
    PsWriter writer;
    EXPECT_FALSE(PsOpen(writer, "NO_SUCH_DIRECTORY_PS\\SHAPE.PS", "a", "b"));
    EXPECT_TRUE(writer.abandoned());
    EXPECT_EQ(writer.errorCode(), ErrorPathNotFound);
    EXPECT_EQ(writer.failedStep(), "creating the file");
    // Writing and finishing must be possible even though the page was never opened.
    PsWriteLine(writer, "gsave");
    PsFinish(writer);
    EXPECT_FALSE(writer.isOpen());
}

TEST(PsWriterTest, TimeStampHasTwoDigitTimeAndBareDate)
{
    // A reading lists year, month, day, hour and minute. Hour and minute are padded to two digits,
    // day and month are not: 9 and 5 give 09:05, while 3 and 7 stay 3.7.
    EXPECT_EQ(TimeStampText({1996, 7, 3, 9, 5}), "(09:05/3.7.1996)");
    EXPECT_EQ(TimeStampText({1996, 12, 25, 14, 7}), "(14:07/25.12.1996)");
    EXPECT_EQ(TimeStampText({1996, 6, 5, 12, 30}), "(12:30/5.6.1996)");
}

} // namespace
} // namespace quanvex
