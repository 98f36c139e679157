/*
 * Checks that a crystal model survives the trip to shape text and back, and that unsuitable input
 * is refused with its line and reason. MagnifiedCube builds the expected model by hand, ShapeText
 * writes it behind the description's own lines through in-memory streams, and Lines splits the
 * result so tests can address lines by index. The reader tests feed such text, intact or with one
 * line swapped by CubeShapeWith, to ReadShapeText. The on-disk tests run WriteShapeFile and
 * ReadShapeFile in a scratch working directory, since both look for the SHAPE folder relative to
 * it.
 */
#include "model/shape_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/model/scratch_directory.h"
#include "tests/model/test_data.h"

namespace quanvex {
namespace {

// The cube of faces (1 0 0), (-1 0 0), (0 1 0), (0 -1 0), (0 0 1), (0 0 -1) at
// distance 1 in a cell of edge 1.
const std::string CubeDescription = testing::ReadTestData("CUBE.IND");

// The cube as the model holds it right after loading: built, magnified by 5,
// not turned. Faces in file order; vertices and corner lists as the
// construction numbers them.
CrystalModel MagnifiedCube()
{
    CrystalModel model;
    model.cell = Cell{1, 1, 1, 90, 90, 90};
    model.faceCount = 6;
    const float miller[6][3] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    // These must agree with the colours in CUBE.IND: the round-trip test compares them with
    // colours read from the description lines that the writer copies.
    const std::int16_t colours[6] = {12, 12, 10, 10, 9, 9};
    // The model's arrays count from 1, the local tables from 0, hence the i - 1 here and below.
    for (int i = 1; i <= 6; ++i) {
        const float* m = miller[i - 1];
        model.faceList[i] = MillerFace{m[0], m[1], m[2], 1};
        model.faceColour[i] = colours[i - 1];
        // The turn from the cell frame to the model frame negates x and z,
        // which gives zeros with a minus sign.
        model.planeList[i] = FacePlane{-m[0], m[1], -m[2], 1};
        model.faceVisible[i] = true;
    }
    model.vertexCount = 8;
    int v = 1;
    // x changes slowest and z fastest, and y starts at +5, so vertex 1 is (-5, 5, -5), 2 is (-5,
    // 5, 5), 3 is (-5, -5, -5) and 5 is (5, 5, -5). The corner numbers below depend on this order.
    // The planes keep distance 1; the factor 5 shows in the vertices alone.
    for (float x : {-5.0f, 5.0f})
        for (float y : {5.0f, -5.0f})
            for (float z : {-5.0f, 5.0f})
                model.vertexTable[v++] = Vertex{x, y, z};
    // Each row walks round one face. Face 1 (1 0 0) has the turned normal (-1 0 0), so it holds
    // the four vertices with x = -5, in the order 1, 2, 4, 3.
    const int corners[6][4] = {{1, 2, 4, 3}, {5, 6, 8, 7}, {1, 2, 6, 5},
                               {3, 4, 8, 7}, {1, 3, 7, 5}, {2, 4, 8, 6}};
    for (int i = 1; i <= 6; ++i) {
        CornerList& list = model.cornerLists[i];
        list.count = 4;
        for (int j = 1; j <= 4; ++j)
            list.corner[j] = static_cast<std::uint16_t>(corners[i - 1][j - 1]);
        // The first corner is repeated after the last to close the outline, and count stays 4
        // without it. The written line therefore has five corner numbers after the count.
        list.corner[5] = list.corner[1];
    }
    return model;
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    // A text ending in CR LF yields no empty last line, because start then equals the size. A tail
    // without a line end is still kept as a line, which lets the tests count lines exactly.
    while (start < text.size()) {
        std::size_t end = text.find("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

std::string ShapeText(const CrystalModel& model, const std::string& description)
{
    TextStream source = TextStream::FromMemory(description);
    TextStream target = TextStream::ToMemory();
    LoadResult result = WriteShapeText(model, source, "SHAPE\\CUBE.IND", target);
    // EXPECT and not ASSERT, since a fatal assertion cannot be used in a function that returns a
    // value. After a failure the caller goes on with whatever text was written.
    EXPECT_TRUE(result.ok()) << result.error.Message();
    return target.memoryText();
}

TEST(ShapeFileTest, CubeRightAfterLoadingHasTheDocumentedLines)
{
    const std::vector<std::string> lines = Lines(ShapeText(MagnifiedCube(), CubeDescription));
    // Cell and face count, 6 faces, a heading, 6 planes, the vertex count, 8 vertices, the corner
    // line count and 6 corner lines: 31 in all. The indexes below follow from this sum, for
    // example 2 + 6 + 1 + 6 = 15 for the vertex count.
    ASSERT_EQ(lines.size(), 2u + 6u + 1u + 6u + 1u + 8u + 1u + 6u);
    const std::vector<std::string> description = Lines(CubeDescription);
    for (std::size_t i = 0; i < description.size(); ++i)
        EXPECT_EQ(lines[i], description[i]);
    EXPECT_EQ(lines[8], "cartesian hkl:");
    EXPECT_EQ(lines[9], " -1.000\t  0.000\t -0.000\t  1.000");
    EXPECT_EQ(lines[15], "8  vertices");
    EXPECT_EQ(lines[16], " -5.000\t  5.000\t -5.000");
    EXPECT_EQ(lines[24], "6  faces");
    EXPECT_EQ(lines[25], "  4  1  2  4  3  1");
}

TEST(ShapeFileTest, AbsentFaceAndLargeNumbersKeepTheirColumns)
{
    CrystalModel model = MagnifiedCube();
    // Face 2's corner line has index 25 + 1 = 26. A face that is not visible keeps its line there,
    // so later faces do not move up.
    model.faceVisible[2] = false;
    // Rounded to three decimals this takes 8 characters, one more than the usual 7. The number
    // grows to its full length and the tab still separates it from the next.
    model.vertexTable[1].x = -123.4567f;
    const std::vector<std::string> lines = Lines(ShapeText(model, CubeDescription));
    EXPECT_EQ(lines[16], "-123.457\t  5.000\t -5.000");
    EXPECT_EQ(lines[26], "  0   outside volume!");
}

TEST(ShapeFileTest, CornerNumbersFromOneHundredGetWiderFieldsOnTheirLineOnly)
{
    CrystalModel model = MagnifiedCube();
    // The reader refuses corners above the vertex count, so the count has to rise for corner 104
    // to be readable again.
    model.vertexCount = 120;
    model.cornerLists[1].corner[3] = 104;
    const std::vector<std::string> lines = Lines(ShapeText(model, CubeDescription));
    // Index 138, the second corner line, is the highest one used below, so the size must exceed
    // 138.
    ASSERT_GT(lines.size(), 25u + 112u + 1u);
    const std::size_t cornerStart = 2 + 6 + 1 + 6 + 1 + 120 + 1;
    // With fields of three, 104 would touch the 2 before it and read back as 2104. Fields of four
    // keep them apart, and the next line returns to three.
    EXPECT_EQ(lines[cornerStart], "   4   1   2 104   3   1");
    EXPECT_EQ(lines[cornerStart + 1], "  4  5  6  8  7  5");

    CrystalModel back;
    TextStream in = TextStream::FromMemory(ShapeText(model, CubeDescription));
    ASSERT_TRUE(ReadShapeText(back, in, "X.SHP").ok());
    EXPECT_EQ(back.cornerLists[1].corner[3], 104);
    EXPECT_EQ(back.cornerLists[1].corner[5], 1);
}

TEST(ShapeFileTest, ReadingBackRestoresTheModelAndKeepsTheCellTexts)
{
    CrystalModel written = MagnifiedCube();
    written.faceVisible[6] = false;
    CrystalModel model;
    // Set beforehand to values that the shape text does not supply, so the test shows that reading
    // leaves them alone.
    model.currentFileName = "CUBE.SHP";
    model.cellLengthsText = "4.91  4.91  5.41 ";
    model.cellAnglesText = "90.00  90.00  120.00 ";
    TextStream in = TextStream::FromMemory(ShapeText(written, CubeDescription));
    LoadResult result = ReadShapeText(model, in, "SHAPE\\CUBE.SHP");
    ASSERT_TRUE(result.ok()) << result.error.Message();

    EXPECT_EQ(model.currentFileName, "CUBE.SHP");
    EXPECT_EQ(model.cellLengthsText, "4.91  4.91  5.41 ");
    EXPECT_EQ(model.cellAnglesText, "90.00  90.00  120.00 ");
    EXPECT_EQ(model.cell.alpha, 90.0f);
    EXPECT_EQ(model.faceCount, 6);
    EXPECT_EQ(model.vertexCount, 8);
    for (int i = 1; i <= 6; ++i) {
        EXPECT_EQ(model.faceList[i].h, written.faceList[i].h);
        EXPECT_EQ(model.faceColour[i], written.faceColour[i]);
        // Negative and positive zero compare equal here; the minus sign of a zero is checked in
        // the text of the plane line instead.
        EXPECT_EQ(model.planeList[i].nx, written.planeList[i].nx);
        EXPECT_EQ(model.planeList[i].nz, written.planeList[i].nz);
    }
    for (int v = 1; v <= 8; ++v)
        EXPECT_EQ(model.vertexTable[v].y, written.vertexTable[v].y);
    for (int i = 1; i <= 5; ++i) {
        EXPECT_TRUE(model.faceVisible[i]);
        EXPECT_EQ(model.cornerLists[i].count, 4);
        for (int j = 1; j <= 5; ++j)
            EXPECT_EQ(model.cornerLists[i].corner[j], written.cornerLists[i].corner[j]);
    }
    // Visibility comes back from the corner line: a count of 0 makes the face invisible.
    EXPECT_FALSE(model.faceVisible[6]);
    EXPECT_EQ(model.cornerLists[6].count, 0);
    // The axes are recomputed from the cell: a cubic cell gives the identity.
    EXPECT_NEAR(model.reciprocalAxes[0][0], 1.0f, 1e-6);
    EXPECT_NEAR(model.reciprocalAxes[2][2], 1.0f, 1e-6);
}

TEST(ShapeFileTest, ChangedFaceCountOnDiskRefusesAndWritesNothing)
{
    std::string changed = CubeDescription;
    changed.replace(changed.find("\r\n6\r\n"), 5, "\r\n5\r\n");
    TextStream source = TextStream::FromMemory(changed);
    TextStream target = TextStream::ToMemory();
    LoadResult result = WriteShapeText(MagnifiedCube(), source, "SHAPE\\CUBE.IND", target);
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error.Message(), "SHAPE\\CUBE.IND, line 2: the file has 5 faces now, 6 when it was loaded");
}

TEST(ShapeFileTest, ShapeFileNameKeepsEverythingBeforeTheFirstPoint)
{
    EXPECT_EQ(ShapeFileName("CUBE.IND"), "CUBE.SHP");
    EXPECT_EQ(ShapeFileName("A.B.IND"), "A.SHP");
    // Without a point nothing of the name is kept, and the result is the bare extension. This is
    // why the refusal test below treats a current file called SHP as a shape file too.
    EXPECT_EQ(ShapeFileName("CUBE"), "SHP");
}

TEST(ShapeFileTest, WriteIsRefusedWithoutAnOpenDescription)
{
    CrystalModel model = MagnifiedCube();
    struct Case {
        const char* open;
        const char* reason;
    };
    // The extension is recognised in either case of letters.
    for (const Case& c : {Case{"", "No *.ind file open !"},
                          Case{"CUBE.SHP", "A shape file is open, not an *.ind file !"},
                          Case{"cube.shp", "A shape file is open, not an *.ind file !"},
                          Case{"SHP", "A shape file is open, not an *.ind file !"}}) {
        model.currentFileName = c.open;
        LoadResult result = WriteShapeFile(model);
        ASSERT_FALSE(result.ok()) << c.open;
        EXPECT_EQ(result.error.reason, c.reason) << c.open;
    }
}

// Files on the disk: the target is replaced as a whole, and a failure leaves
// the old file as it was.
class ShapeFileOnDiskTest : public ::testing::Test {
protected:
    // A new fixture, and with it a new scratch directory, is made for each test, so the
    // description is the only file at the start.
    void SetUp() override { here.Write("SHAPE/CUBE.IND", CubeDescription); }
    int FilesInShape() const
    {
        // Counts direct entries, a directory as one, and does not descend into it.
        return static_cast<int>(std::distance(std::filesystem::directory_iterator(here.path() / "SHAPE"),
                                              std::filesystem::directory_iterator()));
    }
    testing::ScratchDirectory here;
};

TEST_F(ShapeFileOnDiskTest, WritesBesideTheDescriptionAndReadsBack)
{
    CrystalModel model = MagnifiedCube();
    model.currentFileName = "CUBE.IND";
    LoadResult written = WriteShapeFile(model);
    ASSERT_TRUE(written.ok()) << written.error.Message();
    EXPECT_EQ(here.Read("SHAPE/CUBE.SHP"), ShapeText(model, CubeDescription));
    // Nothing but the two files is left in the directory.
    EXPECT_EQ(FilesInShape(), 2);

    CrystalModel back;
    // The lower-case name must find CUBE.SHP even where the file system tells the cases apart.
    LoadResult read = ReadShapeFile(back, "cube.shp");
    ASSERT_TRUE(read.ok()) << read.error.Message();
    EXPECT_EQ(back.vertexCount, 8);
}

TEST_F(ShapeFileOnDiskTest, FailedWriteLeavesWhatWasThereAndSaysSo)
{
    // A directory in the shape file's place cannot be replaced by a file, not
    // even by the superuser.
    std::filesystem::create_directory(here.path() / "SHAPE" / "CUBE.SHP");
    // KEEP lies one level down, so it does not add to FilesInShape; it proves that the directory's
    // content was not touched.
    here.Write("SHAPE/CUBE.SHP/KEEP", "old");
    CrystalModel model = MagnifiedCube();
    model.currentFileName = "CUBE.IND";
    LoadResult written = WriteShapeFile(model);
    ASSERT_FALSE(written.ok());
    EXPECT_EQ(written.error.file, "SHAPE\\CUBE.SHP");
    EXPECT_NE(written.error.reason.find("could not be written"), std::string::npos);
    EXPECT_EQ(here.Read("SHAPE/CUBE.SHP/KEEP"), "old");
    // No temporary file is left beside it.
    EXPECT_EQ(FilesInShape(), 2);
}

TEST_F(ShapeFileOnDiskTest, MissingFileIsRefused)
{
    // Starts from a filled model, so the zero counts below show that a failed load empties it.
    CrystalModel model = MagnifiedCube();
    LoadResult read = ReadShapeFile(model, "NONE.SHP");
    ASSERT_FALSE(read.ok());
    EXPECT_EQ(read.error.Message(), "SHAPE\\NONE.SHP: cannot be opened");
    EXPECT_EQ(model.faceCount, 0);
    EXPECT_EQ(model.vertexCount, 0);
}

std::string Repeated(const std::string& text, int times)
{
    std::string repeated;
    for (int i = 0; i < times; ++i)
        repeated += text;
    return repeated;
}

// A shape file with room for one change at a time: the cube's text with a line
// replaced.
std::string CubeShapeWith(std::size_t line, const std::string& replacement)
{
    std::vector<std::string> lines = Lines(ShapeText(MagnifiedCube(), CubeDescription));
    lines.at(line) = replacement;
    std::string text;
    for (const std::string& l : lines)
        text += l + "\r\n";
    return text;
}

TEST(ShapeFileReadTest, FilesThatDoNotFitTheStoresAreRefusedAndLeaveTheModelEmpty)
{
    struct Case {
        std::string text;
        std::string message;
    };
    // In the 256-corner case the line also carries the 257 numbers that such a count calls for,
    // closing corner included, so the count alone is at fault.
    const std::vector<Case> cases = {
        {"", "S.SHP, line 1: the file ends before the cell"},
        {CubeShapeWith(0, "0 1 1 90 90 90"), "S.SHP, line 1: "},
        {CubeShapeWith(0, "1 1 1 0 90 90"), "S.SHP, line 1: "},
        {CubeShapeWith(1, "1001"), "S.SHP, line 2: 1001 faces, at most 1000 can be held"},
        {CubeShapeWith(1, "-1"), "S.SHP, line 2: the face count is below 0"},
        {CubeShapeWith(2, "  1   0   0  1.00  12.0"),
         "S.SHP, line 3: the colour must be a whole number, found 12.0"},
        {CubeShapeWith(15, "2001  vertices"), "S.SHP, line 16: 2001 vertices, at most 2000 can be held"},
        {CubeShapeWith(24, "7  faces"), "S.SHP, line 25: 7 corner lines for 6 faces"},
        {CubeShapeWith(25, " 256" + Repeated("  1", 257)), "S.SHP, line 26: face 1 has 256 corners, at most 255 can be held"},
        {CubeShapeWith(26, "  4  5  6  9  7  5"),
         "S.SHP, line 27: corner 9 of face 2 is not one of the 8 vertices"},
        {CubeShapeWith(27, "  4  0  2  6  5  1"),
         "S.SHP, line 28: corner 0 of face 3 is not one of the 8 vertices"},
        {CubeShapeWith(12, " -1.000\t  0.000\t -0.000\t  x"),
         "S.SHP, line 13: a plane must be a number, found x"},
    };
    for (const Case& c : cases) {
        CrystalModel model = MagnifiedCube();
        model.currentFileName = "S.SHP";
        TextStream in = TextStream::FromMemory(c.text);
        LoadResult result = ReadShapeText(model, in, "S.SHP");
        ASSERT_FALSE(result.ok()) << c.message;
        // Compares just the beginning, so a case can end after the line number and leave the
        // reason open.
        EXPECT_EQ(result.error.Message().substr(0, c.message.size()), c.message);
        EXPECT_EQ(model.faceCount, 0) << c.message;
        EXPECT_EQ(model.vertexCount, 0) << c.message;
        EXPECT_EQ(model.currentFileName, "S.SHP");
    }
}

TEST(ShapeFileReadTest, ShortCornerLineListKeepsLaterFacesWithoutCorners)
{
    // Six corner lines still follow, but two are read. A count below the number of faces is
    // accepted, while 7 for 6 faces is refused above.
    std::string text = CubeShapeWith(24, "2  faces");
    CrystalModel model;
    TextStream in = TextStream::FromMemory(text);
    ASSERT_TRUE(ReadShapeText(model, in, "S.SHP").ok());
    EXPECT_EQ(model.cornerLists[2].count, 4);
    EXPECT_EQ(model.cornerLists[3].count, 0);
}

} // namespace
} // namespace quanvex
