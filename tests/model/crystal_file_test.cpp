/*
 * Checks how the text of a crystal is read and written: a cell of six numbers, a face count, then
 * h k l, distance and colour for each face. The reading tests mostly go through ReadText, which
 * parses a string in memory, so that line numbers and messages can be compared exactly. The tests
 * on real files first make a ScratchDirectory, because the bare names they pass are looked up in
 * its SHAPE folder. A LoadResult carries the outcome: after an error the model is expected to be
 * empty, while a warning comes with a filled one.
 */
#include "model/crystal_file.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/model/scratch_directory.h"

namespace quanvex {
namespace {

using testing::ScratchDirectory;

// The file name is fixed, so messages expected from this helper begin with SHAPE\TEST.IND. The
// model is returned even when reading failed; callers look at the result first.
std::unique_ptr<CrystalModel> ReadText(const std::string& text, LoadResult& result)
{
    auto model = std::make_unique<CrystalModel>();
    TextStream in = TextStream::FromMemory(text);
    result = ReadCrystalDescription(*model, in, "SHAPE\\TEST.IND");
    return model;
}

TEST(CrystalFileText, FaceLinesHaveTheirFixedColumns)
{
    // An index takes three columns, a distance five with two decimals and a colour three, with one
    // space between fields: 2.5 becomes " 2.50" and 12 becomes " 12".
    const std::vector<CrystalRow> rows = {{1, 0, 0, 1, 12}, {-1, 1, 0, 2.5f, 3}};
    EXPECT_EQ(CrystalFileText("1.00  1.00  1.00 ", "90.00  90.00  90.00 ", rows),
              "1.00  1.00  1.00  90.00  90.00  90.00 \r\n"
              "2\r\n"
              "  1   0   0  1.00  12\r\n"
              " -1   1   0  2.50   3\r\n");
}

TEST(CrystalFileText, AValueTooWideForItsColumnsPushesTheRestRight)
{
    // 1000 needs four columns instead of three and 123.46 six instead of five, so each moves what
    // follows by one column. No digit is cut off, and the space between fields remains to keep
    // them apart when read again.
    const std::vector<CrystalRow> rows = {{1000, 0, 0, 123.456f, 0}};
    EXPECT_EQ(CrystalFileText("a", "b", rows), "a b\r\n1\r\n1000   0   0 123.46   0\r\n");
}

TEST(ReadCrystal, QuartzCellTextsKeepTwoDecimalsAndWriteBack)
{
    // The texts are rounded for display while the cell keeps the number as read: 5.405 is shown as
    // 5.41 but cell.c stays 5.405. Writing back from the texts therefore stores the rounded value.
    LoadResult result;
    auto model = ReadText("4.913 4.913 5.405 90 90 120\r\n1\r\n1 0 0 1.0 14\r\n", result);
    ASSERT_TRUE(result.ok()) << result.error.Message();
    EXPECT_EQ(model->cellLengthsText, "4.91  4.91  5.41 ");
    EXPECT_EQ(model->cellAnglesText, "90.00  90.00  120.00 ");
    EXPECT_EQ(model->cell.c, 5.405f);
    EXPECT_EQ(model->cell.gamma, 120.0f);
    const std::string text = CrystalFileText(model->cellLengthsText, model->cellAnglesText, {});
    // The lengths text ends in a space of its own and joining adds another, which gives the two
    // spaces before the angles.
    EXPECT_EQ(text.substr(0, text.find('\r')), "4.91  4.91  5.41  90.00  90.00  120.00 ");
}

TEST(ReadCrystal, FacesColoursAndPlanesAreFilled)
{
    LoadResult result;
    // The word after the fifth number is ignored, and 1E0 and .5 are valid forms of a number.
    // Faces are stored from slot 1, so the second face line is found at index 2.
    auto model = ReadText("1 1 1 90 90 90\r\n2\r\n1 0 0 1.5 14 anything\r\n-1 1E0 .5 2 -3\r\n", result);
    ASSERT_TRUE(result.ok()) << result.error.Message();
    ASSERT_EQ(model->faceCount, 2);
    EXPECT_EQ(model->faceList[1].distance, 1.5f);
    EXPECT_EQ(model->faceColour[1], 14);
    EXPECT_EQ(model->faceList[2].h, -1.0f);
    EXPECT_EQ(model->faceList[2].k, 1.0f);
    EXPECT_EQ(model->faceList[2].l, 0.5f);
    EXPECT_EQ(model->faceColour[2], -3);
    // The normal of (1 0 0) is expected to point to negative x, although the reciprocal axis
    // checked below is +1. Code that compares normals with indices has to allow for this sign.
    EXPECT_NEAR(model->planeList[1].nx, -1.0, 1e-6);
    EXPECT_EQ(model->planeList[2].distance, 2.0f);
    EXPECT_NEAR(model->reciprocalAxes[1][1], 1.0, 1e-6);
}

TEST(ReadCrystal, CellOnTwoLinesReadsTheSameCell)
{
    LoadResult one, two;
    auto single = ReadText("4.913 4.913 5.405 90 90 120\r\n1\r\n1 0 0 1 14\r\n", one);
    // The text after the sixth cell number has to be dropped with its line. Otherwise "junk" would
    // be taken for the face count.
    auto split = ReadText("4.913 4.913 5.405\r\n90 90 120 junk 7\r\n1\r\n1 0 0 1 14\r\n", two);
    ASSERT_TRUE(one.ok());
    ASSERT_TRUE(two.ok()) << two.error.Message();
    EXPECT_EQ(split->cellLengthsText, single->cellLengthsText);
    EXPECT_EQ(split->cellAnglesText, single->cellAnglesText);
    EXPECT_EQ(split->faceCount, 1);
    EXPECT_EQ(split->faceColour[1], 14);
}

TEST(ReadCrystal, AFaceLineOfFourNumbersTakesItsColourFromTheNextLine)
{
    LoadResult result;
    // The missing colour 12 comes from the start of the next line, and the rest of that line is
    // dropped. Were "0 1 0 1 5" read as the second face, it would have l 0, distance 1 and colour
    // 5 instead of 1, 2 and 7.
    auto model = ReadText("1 1 1 90 90 90\r\n2\r\n1 0 0 1\r\n12 0 1 0 1 5\r\n0 0 1 2 7\r\n", result);
    ASSERT_TRUE(result.ok()) << result.error.Message();
    EXPECT_EQ(model->faceColour[1], 12);
    EXPECT_EQ(model->faceList[2].l, 1.0f);
    EXPECT_EQ(model->faceList[2].distance, 2.0f);
    EXPECT_EQ(model->faceColour[2], 7);
}

TEST(ReadCrystal, NoFacesIsACrystalWithoutFaces)
{
    // Zero is a valid count, unlike a negative one, which is among the unreadable files below.
    LoadResult result;
    auto model = ReadText("1 1 1 90 90 90\r\n0\r\n", result);
    EXPECT_TRUE(result.ok());
    EXPECT_EQ(model->faceCount, 0);
}

// One unreadable text with the error expected for it. The line counts from 1, and the reason is
// the message without file name and line.
struct BadFile {
    const char* name;
    const char* text;
    int line;
    const char* reason;
};

class UnreadableCrystal : public ::testing::TestWithParam<BadFile> {};

TEST_P(UnreadableCrystal, IsReportedWithItsLineAndLeavesTheModelEmpty)
{
    const BadFile& bad = GetParam();
    auto model = std::make_unique<CrystalModel>();
    // The model starts with remains of another crystal, so the zeros checked at the end can only
    // come from the reader clearing it.
    model->faceCount = 4;
    model->vertexCount = 8;
    model->faceVisible[1] = true;
    TextStream in = TextStream::FromMemory(bad.text);
    const LoadResult result = ReadCrystalDescription(*model, in, "SHAPE\\TEST.IND");
    EXPECT_EQ(result.error.file, "SHAPE\\TEST.IND");
    EXPECT_EQ(result.error.line, bad.line);
    EXPECT_EQ(result.error.reason, bad.reason);
    EXPECT_EQ(model->faceCount, 0);
    EXPECT_EQ(model->vertexCount, 0);
    EXPECT_FALSE(model->faceVisible[1]);
}

// Several cases sit on a boundary. 2147483648 is one more than a 32-bit int holds, and 65541 is
// 65536 + 5, which would pass as 5 faces if cut to 16 bits. A cell that cannot close is reported
// at the line where it starts, here 2 after a blank line. When the text ends early, the line is
// the one reached: 3 without a final line end, 4 with one. The names become parts of test names,
// so they must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Files, UnreadableCrystal,
    ::testing::Values(
        BadFile{"colourWithPoint", "1 1 1 90 90 90\r\n2\r\n1 0 0 1 12.0\r\n0 1 0 1 3\r\n", 3,
                "colour must be a whole number, found 12.0"},
        BadFile{"malformedIndex", "1 1 1 90 90 90\r\n1\r\n1,5 0 0 1 12\r\n", 3, "h must be a number, found 1,5"},
        // Numbers in the right form but beyond what they may hold are told so.
        BadFile{"realTooLarge", "1 1 1 90 90 90\r\n1\r\n1 0 0 1E40 12\r\n", 3, "the distance is too large, found 1E40"},
        BadFile{"cellTooLarge", "1e300 1 1 90 90 90\r\n0\r\n", 1, "the cell edge a is too large, found 1e300"},
        BadFile{"countTooLarge", "1 1 1 90 90 90\r\n2147483648\r\n", 2, "the face count is too large, found 2147483648"},
        BadFile{"colourTooLarge", "1 1 1 90 90 90\r\n1\r\n1 0 0 1 -99999999999\r\n", 3,
                "colour is too large, found -99999999999"},
        BadFile{"wholeNumberWithAnExponent", "1 1 1 90 90 90\r\n1e10\r\n", 2,
                "the face count must be a whole number, found 1e10"},
        // A byte-order mark is skipped: what is found is what the user sees.
        BadFile{"byteOrderMark", "\xEF\xBB\xBFx 1 1 90 90 90\r\n0\r\n", 1, "the cell edge a must be a number, found x"},
        // Lines ending both ways: the line named is the line the user sees.
        BadFile{"mixedLineEnds", "1 1 1 90 90 90\n2\r\n1 0 0 1 1\n0 1 0 1 x\r\n", 4, "colour must be a whole number, found x"},
        BadFile{"malformedCell", "1 1 x 90 90 90\r\n0\r\n", 1, "the cell edge c must be a number, found x"},
        BadFile{"emptyFile", "", 1, "the file ends where the cell edge a was expected"},
        BadFile{"fewerFacesThanDeclared", "1 1 1 90 90 90\r\n2\r\n1 0 0 1 12\r\n", 4,
                "the file ends where h was expected"},
        BadFile{"missingColour", "1 1 1 90 90 90\r\n1\r\n1 0 0 1", 3, "the file ends where colour was expected"},
        BadFile{"negativeCount", "1 1 1 90 90 90\r\n-1\r\n", 2, "the face count must not be negative, found -1"},
        BadFile{"tooManyFaces", "1 1 1 90 90 90\r\n1001\r\n", 2,
                "the file declares 1001 faces; at most 1000 are allowed"},
        BadFile{"countBeyond16Bits", "1 1 1 90 90 90\r\n65541\r\n", 2,
                "the file declares 65541 faces; at most 1000 are allowed"},
        BadFile{"countWithPoint", "1 1 1 90 90 90\r\n2.0\r\n", 2, "the face count must be a whole number, found 2.0"},
        BadFile{"zeroCell", "0 0 0 0 0 0\r\n0\r\n", 1, "the cell edge a must be greater than 0, found 0"},
        BadFile{"cellThatCannotClose", "\r\n1 1 1\r\n130 130 130\r\n0\r\n", 2,
                "the cell angles alpha, beta and gamma cannot close a cell (negative radicand in the a edge)"},
        BadFile{"endMarkInTheMiddle", "1 1 1 90 90 90\r\n1\r\n1 0\x1a 0 1 12\r\n", 3,
                "the file ends where l was expected"},
        BadFile{"lineFeedsAloneMissingColour", "1 1 1 90 90 90\n1\n1 0 0 1\n", 4,
                "the file ends where colour was expected"}),
    [](const auto& info) { return std::string(info.param.name); });

// The numbers are read one after another whatever the lines, as ever; the
// commands are told where a face ran over its line and where text follows
// the last face. The viewer reads such files silently.
TEST(ReadCrystal, FacesOverTheirLinesAndLinesAfterTheFacesAreToldToTheCommands)
{
    struct Case {
        const char* faces;      // after "1 1 1 90 90 90\r\n2\r\n"
        float secondDistance;   // what the reading makes of the second face
        std::vector<std::string> warnings;
    };
    const std::vector<Case> cases = {
        {"1 0 0 1 3\r\n-1 0 0 2 4\r\n", 2, {}},
        {"1 0 0 1 3\r\n-1 0 0 2 4\r\n\r\n  \r\n\x1a", 2, {}},
        {"1 0 0 1 3\n-1 0 0 2 4", 2, {}},
        {"1 0 0 1\r\n3\r\n-1 0 0 2 4\r\n", 2,
         {"SHAPE\\TEST.IND, line 3: the face 1 has fewer than five numbers (h k l, distance, colour) on its line; "
          "the rest are read from line 4"}},
        {"1 0 0 1 3\r\n-1 0\r\n0 2 4\r\n0 0 1 1 1\r\n", 2,
         {"SHAPE\\TEST.IND, line 4: the face 2 has fewer than five numbers (h k l, distance, colour) on its line; "
          "the rest are read from line 5",
          "SHAPE\\TEST.IND, line 6: the file declares 2 faces; this line and those after it are not read"}},
        {"1 0 0 1 3\r\n-1 0 0 2 4\r\n\r\n0 0 1 1 5\r\n", 2,
         {"SHAPE\\TEST.IND, line 6: the file declares 2 faces; this line and those after it are not read"}},
    };
    for (const Case& c : cases) {
        const std::string text = std::string("1 1 1 90 90 90\r\n2\r\n") + c.faces;
        LoadResult result;
        auto model = ReadText(text, result);
        ASSERT_TRUE(result.ok()) << result.error.Message();
        EXPECT_EQ(model->faceList[2].distance, c.secondDistance) << c.faces;
        EXPECT_EQ(result.warnings, c.warnings) << c.faces;

        // The same text is now read from disk through ReadCrystalFile, which must give the same
        // second face but no warnings.
        ScratchDirectory folder;
        folder.Write("SHAPE/TEST.IND", text);
        const auto viewer = std::make_unique<CrystalModel>();
        const LoadResult silent = ReadCrystalFile(*viewer, "TEST.IND");
        ASSERT_TRUE(silent.ok()) << silent.error.Message();
        EXPECT_TRUE(silent.warnings.empty()) << c.faces;
        EXPECT_EQ(viewer->faceList[2].distance, c.secondDistance) << c.faces;
    }
}

// A colour is stored in 16 bits: any whole number is taken with its low 16
// bits, and one warning names the first line that held a wider one.
TEST(ReadCrystal, ColourBeyondSixteenBitsKeepsItsLowBitsWithOneWarning)
{
    struct Case {
        const char* colours;   // the colour tokens of faces 1 and 2
        std::int16_t first, second;
        const char* warning;   // empty for none
    };
    // The stored value is the number modulo 65536, taken as signed: 70000 - 65536 = 4464, 65535 -
    // 65536 = -1, -40000 + 65536 = 25536 and 131084 - 2 * 65536 = 12. The last case holds two wide
    // colours, and the second is only counted at the end of the first one's warning.
    const std::vector<Case> cases = {
        {"12 -3", 12, -3, ""},
        {"32767 -32768", 32767, -32768, ""},
        {"70000 3", 4464, 3, "SHAPE\\TEST.IND, line 3: colour 70000 does not fit 16 bits; its low 16 bits are kept, 4464"},
        {"3 65535", 3, -1, "SHAPE\\TEST.IND, line 4: colour 65535 does not fit 16 bits; its low 16 bits are kept, -1"},
        {"-40000 131084", 25536, 12,
         "SHAPE\\TEST.IND, line 3: colour -40000 does not fit 16 bits; its low 16 bits are kept, 25536 "
         "(and 1 later colour likewise)"},
    };
    for (const Case& c : cases) {
        // The second token must be copied out before the first string is cut at the space. Each
        // colour then goes on a face line of its own, 3 and 4, the lines named in the warnings.
        std::string first(c.colours), second = first.substr(first.find(' ') + 1);
        first.resize(first.find(' '));
        LoadResult result;
        auto model = ReadText("1 1 1 90 90 90\r\n2\r\n1 0 0 1 " + first + "\r\n-1 0 0 1 " + second + "\r\n",
                              result);
        ASSERT_TRUE(result.ok()) << result.error.Message();
        EXPECT_EQ(model->faceCount, 2);
        EXPECT_EQ(model->faceColour[1], c.first) << c.colours;
        EXPECT_EQ(model->faceColour[2], c.second) << c.colours;
        if (*c.warning == '\0')
            EXPECT_TRUE(result.warnings.empty()) << c.colours;
        else
            EXPECT_EQ(result.warnings, std::vector<std::string>{c.warning}) << c.colours;
    }
}

TEST(CrystalFileText, CellLinesAreWrittenAsGiven)
{
    // The form with one cell text leaves a line break inside it alone and adds the final line end.
    // The form with two texts must equal this one applied to their CellLine.
    const std::vector<CrystalRow> rows = {{1, 0, 0, 1, 12}};
    EXPECT_EQ(CrystalFileText("4.913 4.913\r\n5.405 90 90 120", rows),
              "4.913 4.913\r\n5.405 90 90 120\r\n1\r\n  1   0   0  1.00  12\r\n");
    EXPECT_EQ(CrystalFileText("1", "2", rows), CrystalFileText(CellLine("1", "2"), rows));
}

TEST(ReadCrystalFile, AMissingFileIsReportedByItsName)
{
    // The empty scratch directory makes sure that no such file is found. As no line was read, the
    // message has a name but no line number.
    ScratchDirectory here;
    CrystalModel model;
    const LoadResult result = ReadCrystalFile(model, "NONE.IND");
    EXPECT_EQ(result.error.Message(), "SHAPE\\NONE.IND: the file does not exist");
}

TEST(ReadCrystalFile, ANameWithADirectoryIsRefused)
{
    ScratchDirectory here;
    // The file lies beside SHAPE, where "../CUBE.IND" would lead, so its refusal cannot be put
    // down to a missing file.
    here.Write("CUBE.IND", "1 1 1 90 90 90\r\n0\r\n");
    CrystalModel model;
    for (const char* name : {"..\\CUBE.IND", "../CUBE.IND", "", ".."})
        EXPECT_FALSE(ReadCrystalFile(model, name).ok()) << name;
}

TEST(WriteCrystalFile, WritesIntoShapeAndReadsBack)
{
    ScratchDirectory here;
    const std::vector<CrystalRow> rows = {{1, 1, 1, 1.25f, 9}, {-1, -1, -1, 1.25f, 10}};
    ASSERT_TRUE(WriteCrystalFile("NEW.IND", "2.00  2.00  2.00 ", "90.00  90.00  90.00 ", rows).ok());
    EXPECT_EQ(here.Read("SHAPE/NEW.IND"), CrystalFileText("2.00  2.00  2.00 ", "90.00  90.00  90.00 ", rows));
    CrystalModel model;
    // The name is given in lower case although the file was written in upper case, so finding it
    // must not depend on case.
    ASSERT_TRUE(ReadCrystalFile(model, "new.ind").ok());
    EXPECT_EQ(model.faceCount, 2);
    EXPECT_EQ(model.faceColour[2], 10);
    EXPECT_EQ(model.cell.a, 2.0f);
}

TEST(WriteCrystalFile, ReplacesAnExistingFileWhole)
{
    ScratchDirectory here;
    // The old content is far longer than the new, so any of it left behind would show in the
    // comparison.
    here.Write("SHAPE/OLD.IND", std::string(5000, 'x'));
    const std::vector<CrystalRow> rows = {{1, 0, 0, 1, 1}};
    ASSERT_TRUE(WriteCrystalFile("OLD.IND", "1", "2", rows).ok());
    EXPECT_EQ(here.Read("SHAPE/OLD.IND"), "1 2\r\n1\r\n  1   0   0  1.00   1\r\n");
}

TEST(WriteCrystalFile, AFileThatCannotBeWrittenIsReportedAndTheOldOneKept)
{
    ScratchDirectory here;
    // std::filesystem::remove deletes a directory only when it is empty, so this must come before
    // anything is written to SHAPE. The error still names the file by its SHAPE path.
    std::filesystem::remove(here.path() / "SHAPE");
    const LoadResult missingDirectory = WriteCrystalFile("A.IND", "1", "2", {});
    EXPECT_FALSE(missingDirectory.ok());
    EXPECT_EQ(missingDirectory.error.file, "SHAPE\\A.IND");

    // This also makes SHAPE again. A directory holding the target's name must make the writing
    // fail and still be there afterwards.
    std::filesystem::create_directories(here.path() / "SHAPE" / "B.IND");   // a folder in the way
    EXPECT_FALSE(WriteCrystalFile("B.IND", "1", "2", {}).ok());
    EXPECT_TRUE(std::filesystem::is_directory(here.path() / "SHAPE" / "B.IND"));
    EXPECT_FALSE(WriteCrystalFile("..\\B.IND", "1", "2", {}).ok());
}

} // namespace
} // namespace quanvex
