/*
 * Checks the construction of a crystal's corners and faces on shapes whose results can be worked
 * out by hand. Crystal turns a list of faces into a model with axes and planes; a test then runs
 * EnumerateVertices, MergeVertices and AssembleFaces in that order, or lets BuildPolyhedron do the
 * whole job. The candidates of the enumeration are passed to both later steps. Corner and face
 * numbers start at 1 and depend on the order in which the faces are listed, so reordering a list
 * changes the expected numbers and dump texts. Tests that write scratch files open a
 * ScratchDirectory first.
 */
#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/crystal_builder.h"
#include "model/crystal_closure.h"
#include "model/face_assembly.h"
#include "model/face_planes.h"
#include "model/vertex_enumeration.h"
#include "tests/model/scratch_directory.h"

namespace quanvex {
namespace {

using testing::ScratchDirectory;

struct Face {
    float h, k, l, distance;
};

// The axes come first because the planes are derived from them, and each face is stored before its
// plane is computed. The default cell is a unit cube, where a face's distance is measured along
// the direction of its indices.
std::unique_ptr<CrystalModel> Crystal(const std::vector<Face>& faces, Cell cell = {1, 1, 1, 90, 90, 90})
{
    auto model = std::make_unique<CrystalModel>();
    model->cell = cell;
    EXPECT_TRUE(ComputeCellAxes(*model).ok());
    model->faceCount = static_cast<std::int16_t>(faces.size());
    for (std::size_t i = 0; i < faces.size(); ++i) {
        const Face& f = faces[i];
        model->faceList[i + 1] = {f.h, f.k, f.l, f.distance};
        FacePlaneFromMiller(*model, static_cast<int>(i + 1));
    }
    return model;
}

// The position in the list is the face number less one. In the model's coordinates (1 0 0) lies at
// x = -1, (0 1 0) at y = 1 and (0 0 1) at z = -1, which is why faces 1, 3 and 5 meet at the corner
// -1 1 -1 in the tests below.
const std::vector<Face> Cube = {{1, 0, 0, 1}, {-1, 0, 0, 1}, {0, 1, 0, 1}, {0, -1, 0, 1}, {0, 0, 1, 1}, {0, 0, -1, 1}};

std::vector<Face> Octahedron(float distance)
{
    std::vector<Face> faces;
    for (float h : {1.0f, -1.0f})
        for (float k : {1.0f, -1.0f})
            for (float l : {1.0f, -1.0f})
                faces.push_back({h, k, l, distance});
    return faces;
}

// A prism of n side faces (h k 0 on a circle) closed by (0 0 1) and (0 0 -1).
std::vector<Face> Prism(int sides)
{
    std::vector<Face> faces;
    // The side faces take the numbers 1 to n, so (0 0 1) is face n + 1. The size limit test relies
    // on this number.
    for (int s = 0; s < sides; ++s) {
        const double angle = 2 * std::numbers::pi * s / sides;
        faces.push_back({float(std::cos(angle)), float(std::sin(angle)), 0, 1});
    }
    faces.push_back({0, 0, 1, 1});
    faces.push_back({0, 0, -1, 1});
    return faces;
}

// The corners of a face as they were collected, in ascending order.
FaceCorners Collected(const CrystalModel& model, int face)
{
    const CornerList& list = model.cornerLists[face];
    FaceCorners corners(list.corner.begin() + 1, list.corner.begin() + 1 + list.count);
    std::sort(corners.begin(), corners.end());
    return corners;
}

// The stored outline in its final order, without the unused slot 0 and without the closing copy.
std::vector<int> CornersOf(const CrystalModel& model, int face)
{
    const CornerList& list = model.cornerLists[face];
    return std::vector<int>(list.corner.begin() + 1, list.corner.begin() + 1 + list.count);
}

// "-1.00000000000000E+0000" or " 1.00000000000000E+0000"
std::string One(int sign) { return sign < 0 ? "-1.00000000000000E+0000" : " 1.00000000000000E+0000"; }

std::string CubeCorner(int x, int y, int z) { return One(x) + " " + One(y) + " " + One(z); }

TEST(CubeConstruction, ScratchFileHoldsTheEightCornersBeforeAndAfterTheMerge)
{
    ScratchDirectory here;
    auto model = Crystal(Cube);
    const CornerCandidates candidates = EnumerateVertices(*model);
    // Six faces give 20 triples; 12 of them contain two opposite, parallel faces, and the other 8
    // are the corners.
    ASSERT_EQ(candidates.corners.size(), 8u);
    // Read now because MergeVertices writes the same file again.
    const std::string before = here.Read("CS_VTX.dat");
    // Each line holds the point and the three faces that meet there, with the triples in ascending
    // order.
    EXPECT_EQ(before, CubeCorner(-1, 1, -1) + " 1 3 5\r\n" + CubeCorner(-1, 1, 1) + " 1 3 6\r\n" +
                          CubeCorner(-1, -1, -1) + " 1 4 5\r\n" + CubeCorner(-1, -1, 1) + " 1 4 6\r\n" +
                          CubeCorner(1, 1, -1) + " 2 3 5\r\n" + CubeCorner(1, 1, 1) + " 2 3 6\r\n" +
                          CubeCorner(1, -1, -1) + " 2 4 5\r\n" + CubeCorner(1, -1, 1) + " 2 4 6\r\n");
    // Spelled out in full so that the number format is checked independently of the helper One.
    EXPECT_EQ(before.substr(0, before.find('\r')),
              "-1.00000000000000E+0000  1.00000000000000E+0000 -1.00000000000000E+0000 1 3 5");

    const LoadResult merged = MergeVertices(*model, candidates);
    ASSERT_TRUE(merged.ok());
    EXPECT_TRUE(merged.warnings.empty());
    EXPECT_EQ(model->vertexCount, 8);
    // The points and their order are unchanged, but each line now ends in 1 1 instead of the face
    // numbers.
    EXPECT_EQ(here.Read("CS_VTX.dat"),
              CubeCorner(-1, 1, -1) + " 1 1\r\n" + CubeCorner(-1, 1, 1) + " 1 1\r\n" + CubeCorner(-1, -1, -1) +
                  " 1 1\r\n" + CubeCorner(-1, -1, 1) + " 1 1\r\n" + CubeCorner(1, 1, -1) + " 1 1\r\n" +
                  CubeCorner(1, 1, 1) + " 1 1\r\n" + CubeCorner(1, -1, -1) + " 1 1\r\n" + CubeCorner(1, -1, 1) +
                  " 1 1\r\n");
    EXPECT_EQ(model->vertexTable[1].x, -1.0f);
    EXPECT_EQ(model->vertexTable[8].z, 1.0f);
}

TEST(CubeConstruction, DumpsShowTheCornersBeforeAndAfterSorting)
{
    ScratchDirectory here;
    auto model = Crystal(Cube);
    ASSERT_TRUE(BuildPolyhedron(*model).ok());
    // Each line gives the face, its corner count and the corners, ascending at this stage. On face
    // 1, corners 2 (-1 1 1) and 3 (-1 -1 -1) are diagonal, so sorting has to turn 1 2 3 4 into 1 2
    // 4 3.
    EXPECT_EQ(here.Read("CS_FCS0.dat"),
              "corners before sorting\r\n1: 4 1 2 3 4 \r\n2: 4 5 6 7 8 \r\n3: 4 1 2 5 6 \r\n"
              "4: 4 3 4 7 8 \r\n5: 4 1 3 5 7 \r\n6: 4 2 4 6 8 \r\n");
    EXPECT_EQ(here.Read("CS_FCS1.dat"),
              "corners after sorting\r\n1: 4 1 2 4 3 \r\n2: 4 5 6 8 7 \r\n3: 4 1 2 6 5 \r\n"
              "4: 4 3 4 8 7 \r\n5: 4 1 3 7 5 \r\n6: 4 2 4 8 6 \r\n");
    const CornerList& list = model->cornerLists[1];
    EXPECT_EQ(list.count, 4);
    // The corners fill slots 1 to 4, so the copy of the first one comes in slot 5.
    EXPECT_EQ(list.corner[5], 1);   // the closing copy
    EXPECT_EQ(list.corner[6], 0);
    for (int f = 1; f <= 6; ++f)
        EXPECT_TRUE(model->faceVisible[f]);
}

TEST(Construction, OctahedronMergesToSixCornersAndTriangles)
{
    ScratchDirectory here;
    auto model = Crystal(Octahedron(1));
    const CornerCandidates candidates = EnumerateVertices(*model);
    // Four triples can be formed from the four planes at a corner, yet the enumeration already
    // reports the point once.
    EXPECT_EQ(candidates.corners.size(), 6u);   // four planes at each, one corner
    ASSERT_TRUE(MergeVertices(*model, candidates).ok());
    EXPECT_EQ(model->vertexCount, 6);
    ASSERT_TRUE(AssembleFaces(*model, candidates).ok());
    for (int f = 1; f <= 8; ++f) {
        EXPECT_EQ(model->cornerLists[f].count, 3);
        EXPECT_TRUE(model->faceVisible[f]);
    }
}

TEST(Construction, TruncatedCubeOrdersItsOctagonAroundTheFace)
{
    ScratchDirectory here;
    std::vector<Face> faces = Cube;
    // The planes satisfy |x| + |y| + |z| = 1.5 * sqrt(3), about 2.598, and cut each cube edge at
    // about 0.598 on either side of its middle. Two corners on each of 12 edges make 24, and each
    // cube face becomes an octagon.
    for (const Face& f : Octahedron(1.5f))
        faces.push_back(f);
    auto model = Crystal(faces);
    ASSERT_TRUE(BuildPolyhedron(*model).ok());
    EXPECT_EQ(model->vertexCount, 24);
    const std::string before = here.Read("CS_FCS0.dat");
    // The line breaks on both sides make the search match the whole line of face 1.
    EXPECT_NE(before.find("\r\n1: 8 1 2 3 4 5 6 7 8 \r\n"), std::string::npos) << before;
    EXPECT_EQ(CornersOf(*model, 1), (std::vector<int>{1, 2, 7, 8, 4, 3, 6, 5}));
    for (int f = 1; f <= 6; ++f)
        EXPECT_EQ(model->cornerLists[f].count, 8);
    for (int f = 7; f <= 14; ++f)
        EXPECT_EQ(model->cornerLists[f].count, 3);
}

TEST(Construction, FacesOfNoneOneOrTwoCornersAreNotPresent)
{
    ScratchDirectory here;
    std::vector<Face> faces = Cube;
    faces.push_back({1, 0, 0, 5});                          // misses the crystal
    // A cube corner is sqrt(3) from the origin and an edge middle is sqrt(2) away, so this plane
    // and the next just reach the crystal.
    faces.push_back({1, 1, 1, float(std::sqrt(3.0))});      // touches one corner
    faces.push_back({1, 1, 0, float(std::sqrt(2.0))});      // touches one edge
    auto model = Crystal(faces);
    ASSERT_TRUE(BuildPolyhedron(*model).ok());
    // The touching planes form further triples at existing corners, which must not add vertices.
    EXPECT_EQ(model->vertexCount, 8);
    EXPECT_EQ(model->cornerLists[7].count, 0);
    // The count is kept even though the face is not present; the presence flag needs at least
    // three corners.
    EXPECT_EQ(model->cornerLists[8].count, 1);
    EXPECT_EQ(model->cornerLists[9].count, 2);
    for (int f = 7; f <= 9; ++f)
        EXPECT_FALSE(model->faceVisible[f]);
    const std::string dump = here.Read("CS_FCS1.dat");
    // Face 8 touches corner 1 (-1 1 -1), and face 9 touches the edge from corner 1 to corner 2 (-1
    // 1 1).
    EXPECT_NE(dump.find("\r\n7: 0 \r\n8: 1 1 \r\n9: 2 1 2 \r\n"), std::string::npos) << dump;
}

TEST(Construction, FacesUpToTheLargestListArePresentAndLargerOnesRefuseTheCrystal)
{
    // An ordinary size, the largest allowed and one more, each in a directory of its own.
    for (int sides : {21, MaxCornersPerFace, MaxCornersPerFace + 1}) {
        ScratchDirectory here;
        auto model = Crystal(Prism(sides));
        const LoadResult built = BuildPolyhedron(*model);
        if (sides > MaxCornersPerFace) {
            // The first end face, number sides + 1, is the one named: the side faces before it
            // have four corners each, while an end face has one per side.
            EXPECT_EQ(built.error.reason, "face " + std::to_string(sides + 1) + " has " + std::to_string(sides) +
                                              " corners, and at most " + std::to_string(MaxCornersPerFace) +
                                              " are allowed");
            // A refused crystal is emptied, not left half built.
            EXPECT_EQ(model->faceCount, 0);
            continue;
        }
        ASSERT_TRUE(built.ok()) << built.error.Message();
        // Each pair of neighbouring side faces meets both end faces, giving two corners per side.
        EXPECT_EQ(model->vertexCount, 2 * sides);
        const int top = sides + 1;
        EXPECT_TRUE(model->faceVisible[top]);
        const CornerList& list = model->cornerLists[top];
        EXPECT_EQ(list.count, sides);
        // At the largest size this also shows that the list has room for the closing copy after
        // the last corner.
        EXPECT_EQ(list.corner[sides + 1], list.corner[1]);
        EXPECT_TRUE(IsSimpleConvexOutline(*model, model->planeList[top],
                                          FaceCorners(list.corner.begin() + 1, list.corner.begin() + 1 + sides)));
        for (int f = 1; f <= sides; ++f)
            EXPECT_EQ(model->cornerLists[f].count, 4);
    }
}

TEST(Construction, CornersWhereManyPlanesMeetAreFoundOnce)
{
    ScratchDirectory here;
    // Two pyramids of 24 faces each: 2024 triples meet at each apex.
    std::vector<Face> faces;
    // Faces alternate between the upper and the lower pyramid, so the planes of one apex are not
    // consecutive in the list.
    for (int s = 0; s < 24; ++s) {
        const double angle = 2 * std::numbers::pi * s / 24;
        faces.push_back({float(std::cos(angle)), float(std::sin(angle)), 1, 1});
        faces.push_back({float(std::cos(angle)), float(std::sin(angle)), -1, 1});
    }
    auto model = Crystal(faces);
    const CornerCandidates candidates = EnumerateVertices(*model);
    // Two apexes and 24 corners around the rim where the pyramids meet. Each face is then a
    // triangle of one apex and two rim corners.
    ASSERT_EQ(candidates.corners.size(), 26u);
    ASSERT_TRUE(MergeVertices(*model, candidates).ok());
    EXPECT_EQ(model->vertexCount, 26);
    ASSERT_TRUE(AssembleFaces(*model, candidates).ok());
    for (int f = 1; f <= 48; ++f)
        EXPECT_EQ(model->cornerLists[f].count, 3) << f;
}

TEST(Construction, CornersNearEachOtherOrNearTheOriginAreKept)
{
    // Each shape would lose corners if a tolerance were too generous: neighbours 0.02 apart must
    // not merge, and a corner at or near the origin must not be dropped. A distance of -0.001 puts
    // a face on the far side of the origin, so that cube runs from 0.001 to 1 along each axis.
    const struct {
        const char* what;
        std::vector<Face> faces;
        int corners;
    } cases[] = {
        {"a cube 0.02 wide", {{1, 0, 0, 0.01f}, {-1, 0, 0, 0.01f}, {0, 1, 0, 0.01f}, {0, -1, 0, 0.01f},
                              {0, 0, 1, 0.01f}, {0, 0, -1, 0.01f}}, 8},
        {"a tetrahedron with a corner at the origin", {{-1, 0, 0, 0}, {0, -1, 0, 0}, {0, 0, -1, 0}, {1, 1, 1, 1}}, 4},
        {"a cube with a corner 0.001 from the origin",
         {{1, 0, 0, 1}, {-1, 0, 0, -0.001f}, {0, 1, 0, 1}, {0, -1, 0, -0.001f}, {0, 0, 1, 1}, {0, 0, -1, -0.001f}}, 8},
    };
    for (const auto& c : cases) {
        ScratchDirectory here;
        auto model = Crystal(c.faces);
        ASSERT_TRUE(BuildPolyhedron(*model).ok()) << c.what;
        EXPECT_EQ(model->vertexCount, c.corners) << c.what;
        for (int f = 1; f <= model->faceCount; ++f)
            EXPECT_TRUE(model->faceVisible[f]) << c.what << " face " << f;
    }
}

TEST(Merge, TooManyCornersRefuseTheCrystal)
{
    ScratchDirectory here;
    CornerCandidates candidates;
    // One candidate more than allowed, spaced 1 apart so that none of them merge. The face numbers
    // are mere filler.
    for (int i = 0; i <= MaxVertices; ++i)
        candidates.corners.push_back({{float(i), 0, 0}, 1, 2, 3, {1, 2, 3}, {}});
    CrystalModel model;
    const LoadResult result = MergeVertices(model, candidates);
    EXPECT_EQ(result.error.reason, "the crystal is too large: it has " + std::to_string(MaxVertices + 1) +
                                       " corners, and at most " + std::to_string(MaxVertices) + " are allowed");
    // Removing one candidate reaches the limit exactly, which must still be accepted, here on the
    // same model that was just refused.
    candidates.corners.pop_back();
    EXPECT_TRUE(MergeVertices(model, candidates).ok());
    EXPECT_EQ(model.vertexCount, MaxVertices);
}

TEST(Construction, ScratchFilesThatCannotBeWrittenGiveTheSameCornersAndWarnings)
{
    ScratchDirectory here;
    // A directory of the same name makes it impossible to open the file for writing, so each of
    // the three writes fails.
    for (const char* name : {"CS_VTX.dat", "CS_FCS0.dat", "CS_FCS1.dat"})
        std::filesystem::create_directory(here.path() / name);
    auto model = Crystal(Cube);
    const LoadResult result = BuildPolyhedron(*model);
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(model->vertexCount, 8);
    EXPECT_EQ(CornersOf(*model, 1), (std::vector<int>{1, 2, 4, 3}));
    // The warnings come in the order in which the files are written. The crystal itself is still
    // accepted.
    EXPECT_EQ(result.warnings,
              (std::vector<std::string>{
                  "the scratch file CS_VTX.dat could not be written or read back; the corners were computed in memory",
                  "the corner list CS_FCS0.dat could not be written", "the corner list CS_FCS1.dat could not be written"}));
}

TEST(Construction, AnOpenCrystalKeepsItsCornersAndNamesAnOpenDirection)
{
    ScratchDirectory here;
    // Three faces meet in a single corner and leave the crystal open on the opposite side; that is
    // a warning, not an error.
    auto corner = Crystal({{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}});
    const LoadResult result = BuildPolyhedron(*corner);
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(corner->vertexCount, 1);
    EXPECT_EQ(result.warnings, std::vector<std::string>{"the faces do not close the crystal towards [0 0 -1]"});

    auto prism = Crystal({{1, 0, 0, 1}, {-1, 0, 0, 1}, {0, 1, 0, 1}, {0, -1, 0, 1}});
    // Works from the planes alone, so the prism need not be built first. It is open at both ends,
    // and one direction is named.
    EXPECT_EQ(OpenDirection(*prism), "[0 0 1]");
    EXPECT_EQ(OpenDirection(*Crystal(Cube)), std::nullopt);
    EXPECT_EQ(OpenDirection(*Crystal(Octahedron(1))), std::nullopt);
    // The three side faces enclose a triangle and (0 0 1) closes one end, so the other end is the
    // open direction.
    auto hexagonal = Crystal({{1, 0, 0, 1}, {0, 1, 0, 1}, {-1, -1, 0, 1}, {0, 0, 1, 1}}, {1, 1, 2, 90, 90, 120});
    EXPECT_EQ(OpenDirection(*hexagonal), "[0 0 -1]");
}

TEST(Construction, ClosedFacesWithNoRoomBetweenThemAreWarnedAbout)
{
    ScratchDirectory here;
    std::vector<Face> faces = Cube;
    // Along (1 0 0) the crystal must lie at no more than 1 and at no less than 2, which no point
    // satisfies. The faces still point in every direction, so this is not reported as an open
    // crystal.
    faces[1].distance = -2;   // (-1 0 0) now lies beyond (1 0 0)
    auto model = Crystal(faces);
    const LoadResult result = BuildPolyhedron(*model);
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(model->vertexCount, 0);
    EXPECT_EQ(result.warnings, std::vector<std::string>{"the face planes enclose no crystal"});
}

TEST(Construction, AFacePlaneThroughTheOriginIsOrderedByAngle)
{
    ScratchDirectory here;
    // The cube cut in half by (1 0 0) at distance 0: the edge test sees every
    // corner of the cut on its test line and accepts any order.
    std::vector<Face> faces = Cube;
    faces[1] = {-1, 0, 0, 0};
    auto model = Crystal(faces);
    ASSERT_TRUE(BuildPolyhedron(*model).ok());
    // Repeats the edge test on the corners as they were collected, to show that it alone gives no
    // valid outline here and that the builder's result came from elsewhere.
    FaceCorners byEdgeTest = Collected(*model, 2);
    OrderCornersByEdgeTest(*model, byEdgeTest);
    EXPECT_FALSE(IsSimpleConvexOutline(*model, model->planeList[2], byEdgeTest));
    ASSERT_EQ(model->cornerLists[2].count, 4);
    // Slots 1 to 4 hold the corners; the closing copy in slot 5 is left out.
    EXPECT_TRUE(IsSimpleConvexOutline(*model, model->planeList[2],
                                      FaceCorners(model->cornerLists[2].corner.begin() + 1,
                                                  model->cornerLists[2].corner.begin() + 5)));
}

TEST(OutlineCheck, AcceptsConvexOutlinesWithStraightStretchesOnly)
{
    // Corners in the plane x = -1 of face (1 0 0): a square, its edge middles
    // and the corners of a regular pentagon.
    CrystalModel model;
    // The normal -1 0 0 with distance 1 is the plane x = -1, in which all the points below lie.
    model.planeList[1] = {-1, 0, 0, 1};
    // Numbered from 1: 1 to 4 are the square in order, 5 is the middle of the edge from 1 to 2,
    // and 6 to 10 are a convex pentagon in order.
    const std::vector<Vertex> points = {{-1, 1, 1},  {-1, -1, 1}, {-1, -1, -1}, {-1, 1, -1}, {-1, 0, 1},
                                        {-1, 0, 2},  {-1, 0.951057f, 0.309017f}, {-1, 0.587785f, -0.809017f},
                                        {-1, -0.587785f, -0.809017f}, {-1, -0.951057f, 0.309017f}};
    for (std::size_t v = 0; v < points.size(); ++v)
        model.vertexTable[v + 1] = points[v];
    model.vertexCount = static_cast<std::int16_t>(points.size());
    const struct {
        FaceCorners corners;
        bool convex;
    } cases[] = {
        {{1, 2, 3, 4}, true},        {{1, 4, 3, 2}, true},       {{1, 3, 2, 4}, false},   // crossing
        {{1, 5, 2, 3, 4}, true},     {{5, 2, 3, 4, 1}, true},    {{1, 2, 5, 3, 4}, false},  // turning back
        {{6, 7, 8, 9, 10}, true},    {{6, 8, 10, 7, 9}, false},  // the pentagram winds twice
        {{1, 2}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsSimpleConvexOutline(model, model.planeList[1], c.corners), c.convex)
            << ::testing::PrintToString(c.corners);
}

TEST(Construction, FewerThanThreeFacesGiveNoCorners)
{
    ScratchDirectory here;
    // Two planes form no triple, so the result is an empty crystal and not an error.
    auto model = Crystal({{1, 0, 0, 1}, {0, 1, 0, 1}});
    const LoadResult result = BuildPolyhedron(*model);
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(model->vertexCount, 0);
    EXPECT_EQ(here.Read("CS_VTX.dat"), "");
}

TEST(BuildCrystal, ReadsAndBuildsOrReportsAndEmpties)
{
    ScratchDirectory here;
    // The cell comes first, then the number of faces, then one line per face with h k l, the
    // distance and the colour.
    here.Write("SHAPE/CUBE.IND", "1 1 1 90 90 90\r\n6\r\n1 0 0 1 1\r\n-1 0 0 1 2\r\n0 1 0 1 3\r\n"
                                 "0 -1 0 1 4\r\n0 0 1 1 5\r\n0 0 -1 1 6\r\n");
    auto model = std::make_unique<CrystalModel>();
    // The name is given in lower case and without the directory, and must still find
    // SHAPE/CUBE.IND.
    ASSERT_TRUE(BuildCrystal(*model, "cube.ind").ok());
    EXPECT_EQ(model->vertexCount, 8);
    EXPECT_EQ(CornersOf(*model, 1), (std::vector<int>{1, 2, 4, 3}));
    here.Write("SHAPE/BAD.IND", "1 1 1 90 90 90\r\n1\r\n1 0 0 1 12.0\r\n");
    // Reuses the model that still holds the cube, so the checks below show that a failed read
    // clears the earlier crystal, including its presence flags.
    const LoadResult bad = BuildCrystal(*model, "BAD.IND");
    EXPECT_EQ(bad.error.Message(), "SHAPE\\BAD.IND, line 3: colour must be a whole number, found 12.0");
    EXPECT_EQ(model->faceCount, 0);
    EXPECT_EQ(model->vertexCount, 0);
    EXPECT_FALSE(model->faceVisible[1]);
}

} // namespace
} // namespace quanvex
