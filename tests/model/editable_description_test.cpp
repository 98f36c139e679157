/*
 * Checks what the editor is given for a crystal text, above all for one the reader refuses.
 * ReadEditableText returns the reader's result together with the cell lines as written, the
 * formatted cell texts, a face count and the rows, so a refused text still yields its usable rows.
 * The parameterised cases compare these fields for broken texts; the later tests cover line feeds,
 * too many faces, a readable text and files on disk.
 */
#include "model/editable_description.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "tests/model/scratch_directory.h"

namespace quanvex {

// This and PrintTo stand outside the unnamed namespace because vector comparison and GoogleTest
// find them through the namespace of CrystalRow. Distances are compared exactly, so expected
// values need the f suffix: 0.8f, not 0.8.
bool operator==(const CrystalRow& a, const CrystalRow& b)
{
    return a.h == b.h && a.k == b.k && a.l == b.l && a.distance == b.distance && a.colour == b.colour;
}

void PrintTo(const CrystalRow& row, std::ostream* out)
{
    *out << "{" << row.h << " " << row.k << " " << row.l << " " << row.distance << " " << row.colour << "}";
}

namespace {

using testing::ScratchDirectory;

// The row expected wherever a face line is missing or has an unreadable index.
constexpr CrystalRow New = NewEditorRow;

struct RefusedFile {
    const char* name;
    const char* text;
    const char* problem;          // the reader's message after the file's name
    const char* cellLines;
    const char* lengthsText;
    int count;
    std::vector<CrystalRow> rows; // the rows expected up to the count
};

class Refused : public ::testing::TestWithParam<RefusedFile> {};

// Every row that could be read is kept, with the count the file declares, so
// that the editor never writes fewer faces than the file holds.
TEST_P(Refused, KeepsEveryRowThatCouldBeRead)
{
    const RefusedFile& file = GetParam();
    const EditableDescription read = ReadEditableText(file.text, "SHAPE\\T.IND");
    EXPECT_TRUE(read.opened);
    EXPECT_EQ(read.reading.error.Message(), std::string("SHAPE\\T.IND, ") + file.problem);
    EXPECT_EQ(read.cellLines, file.cellLines);
    EXPECT_EQ(read.lengthsText, file.lengthsText);
    EXPECT_EQ(read.count, file.count);
    EXPECT_EQ(read.rows, file.rows);
}

// What is lost depends on where reading fails. A bad colour becomes 0 and the row stays, a bad
// index gives a New row, and missing lines are filled with New up to the declared count. Without a
// usable count the face lines are counted, blank ones left out: "2.0" with two face lines gives 2,
// and -1 with one gives 1. When the cell cannot be read, the lengths text is the raw line. The
// colour 65535 stays as written here, not cut to 16 bits.
INSTANTIATE_TEST_SUITE_P(
    Files, Refused,
    ::testing::Values(
        RefusedFile{"colourWithPoint",
                    "4.913 4.913 5.405 90 90 120\r\n3\r\n1 0 0 1.5 12\r\n0 1 0 2.5 12.0\r\n0 0 1 3.5 9\r\n",
                    "line 4: colour must be a whole number, found 12.0", "4.913 4.913 5.405 90 90 120",
                    "4.91  4.91  5.41 ", 3, {{1, 0, 0, 1.5f, 12}, {0, 1, 0, 2.5f, 0}, {0, 0, 1, 3.5f, 9}}},
        RefusedFile{"cellThatCannotClose", "1 1 1 130 130 130\r\n2\r\n1 0 0 1 3\r\n0 -1 0 2 65535\r\n",
                    "line 1: the cell angles alpha, beta and gamma cannot close a cell (negative radicand in the "
                    "a edge)",
                    "1 1 1 130 130 130", "1.00  1.00  1.00 ", 2, {{1, 0, 0, 1, 3}, {0, -1, 0, 2, 65535}}},
        RefusedFile{"endsEarly", "1 1 1 90 90 90\r\n3\r\n1 0 0 1 3\r\n", "line 4: the file ends where h was expected",
                    "1 1 1 90 90 90", "1.00  1.00  1.00 ", 3, {{1, 0, 0, 1, 3}, New, New}},
        RefusedFile{"malformedCell", "1 1 x 90 90 90\r\n1\r\n1 0 0 1 3\r\n",
                    "line 1: the cell edge c must be a number, found x", "1 1 x 90 90 90", "1 1 x 90 90 90", 1,
                    {{1, 0, 0, 1, 3}}},
        RefusedFile{"cellOnTwoLinesThenABadIndex", "1 1 1\r\n90 90 90\r\n2\r\n1,5 0 0 1 3\r\n0 1 0 1 4\r\n",
                    "line 4: h must be a number, found 1,5", "1 1 1\r\n90 90 90", "1.00  1.00  1.00 ", 2,
                    {New, {0, 1, 0, 1, 4}}},
        RefusedFile{"colourOnTheNextLine", "1 1 1 90 90 90\r\n2\r\n1 0 0 1\r\nx\r\n0 1 0 1 4\r\n",
                    "line 4: colour must be a whole number, found x", "1 1 1 90 90 90", "1.00  1.00  1.00 ", 2,
                    {{1, 0, 0, 1, 0}, {0, 1, 0, 1, 4}}},
        RefusedFile{"countNoWholeNumber", "1 1 1 90 90 90\r\n2.0\r\n1 0 0 1 3\r\n\r\n0 1 0 1 4\r\n",
                    "line 2: the face count must be a whole number, found 2.0", "1 1 1 90 90 90",
                    "1.00  1.00  1.00 ", 2, {{1, 0, 0, 1, 3}, {0, 1, 0, 1, 4}}},
        RefusedFile{"negativeCount", "1 1 1 90 90 90\r\n-1\r\n1 0 0 1 3\r\n",
                    "line 2: the face count must not be negative, found -1", "1 1 1 90 90 90",
                    "1.00  1.00  1.00 ", 1, {{1, 0, 0, 1, 3}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Lines ended by line feeds alone: whether or not the reader takes them, no
// face is lost (the count line is not taken for a face).
TEST(EditableDescription, LinesEndedByLineFeedsAloneKeepTheirFaces)
{
    const EditableDescription read = ReadEditableText("1 1 1 90 90 90\n2\n1 0 0 1 12\n0 1 0 1 4\n", "T");
    EXPECT_EQ(read.cellLines, "1 1 1 90 90 90");
    EXPECT_EQ(read.count, 2);
    EXPECT_EQ(read.rows, (std::vector<CrystalRow>{{1, 0, 0, 1, 12}, {0, 1, 0, 1, 4}}));
}

TEST(EditableDescription, TooManyFacesGiveTheDeclaredCountAndAFullTable)
{
    // The count stays at the declared number while the rows stop at MaxFaces, so count is no valid
    // bound for indexing rows.
    const int declared = MaxFaces + 50;
    std::string text = "1 1 1 90 90 90\r\n" + std::to_string(declared) + "\r\n";
    for (int i = 0; i < declared; ++i)
        text += "1 0 0 1 3\r\n";
    const EditableDescription read = ReadEditableText(text, "SHAPE\\T.IND");
    EXPECT_EQ(read.reading.error.line, 2);
    EXPECT_EQ(read.count, declared);
    EXPECT_EQ(read.rows.size(), static_cast<std::size_t>(MaxFaces));
}

TEST(EditableDescription, AReadableFileGivesItsRowsAndCellLines)
{
    // The word "quartz" stays in the cell lines but not in the formatted angles. In a readable
    // text the colour is cut to 16 bits, 70000 - 65536 = 4464, which accounts for the one warning.
    const EditableDescription read =
        ReadEditableText("4.913 4.913 5.405 90 90 120 quartz\r\n2\r\n1 0 0 0.8 7\r\n-1 0 0 0.8 70000\r\n", "Q");
    EXPECT_TRUE(read.reading.ok());
    EXPECT_EQ(read.reading.warnings.size(), 1u);
    EXPECT_EQ(read.cellLines, "4.913 4.913 5.405 90 90 120 quartz");
    EXPECT_EQ(read.anglesText, "90.00  90.00  120.00 ");
    EXPECT_EQ(read.count, 2);
    EXPECT_EQ(read.rows, (std::vector<CrystalRow>{{1, 0, 0, 0.8f, 7}, {-1, 0, 0, 0.8f, 4464}}));
}

TEST(EditableDescription, FromDiskByAnyCaseAndNothingForAMissingFile)
{
    ScratchDirectory here;
    // The name on disk is in lower case and is asked for in upper case. The names that are
    // missing, empty or contain a directory must leave opened false.
    here.Write("SHAPE/cube.ind", "1 1 1 90 90 90\r\n1\r\n1 0 0 1 3\r\n");
    EXPECT_TRUE(ReadEditableDescription("CUBE.IND").opened);
    EXPECT_EQ(ReadEditableDescription("CUBE.IND").count, 1);
    for (const char* name : {"NONE.IND", "", "..\\CUBE.IND", "../SHAPE/CUBE.IND"})
        EXPECT_FALSE(ReadEditableDescription(name).opened) << name;
}

} // namespace
} // namespace quanvex
