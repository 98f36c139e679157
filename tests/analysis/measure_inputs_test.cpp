// What MeasureCrystal takes: shape files as well as descriptions, and crystals
// it must refuse.
#include <memory>

#include <gtest/gtest.h>

#include "model/shape_file.h"
#include "tests/analysis/measured_crystal.h"

namespace quanvex {
namespace {

using testing::DescriptionText;
using testing::FaceLine;
using testing::MeasuredCrystal;
using testing::ScratchDirectory;

// The angle beta of 105 degrees keeps the a and c axes from being perpendicular, so a mix-up of
// axes and plane normals would show in the measures.
const char* const Cell = "1.1 1.0 0.9 90 105 90";
// Six pinacoid faces close the crystal. The eighth face, (0 1 5) at 40, lies far outside them and
// is the absent one. Tests pick entries by position: Faces[2] is face 3 of the model, and the
// first five are the crystal left open.
const std::vector<FaceLine> Faces = {{1, 0, 0, 2, 1},   {-1, 0, 0, 2, 1},   {0, 1, 0, 3, 2}, {0, -1, 0, 3, 2},
                                     {0, 0, 1, 2.5, 3}, {0, 0, -1, 2.5, 3}, {1, 1, 1, 3, 4}, {0, 1, 5, 40, 5}};

// The shape file of the model as a view leaves it: magnified 5 times and
// turned a third of a turn about (1, 1, 1).
void WriteTurnedShapeFile(CrystalModel& model)
{
    // Both tables count from 1. Moving (x, y, z) to (z, x, y) takes a to b, b to c and c to a,
    // which is the third of a turn; the corners are magnified by 5 as well.
    for (int v = 1; v <= model.vertexCount; ++v) {
        const Vertex p = model.vertexTable[v];
        model.vertexTable[v] = {5 * p.z, 5 * p.x, 5 * p.y};
    }
    for (int i = 1; i <= model.faceCount; ++i)
        if (model.faceVisible[i]) {
            // The normal has to turn with the corners, or the planes would no longer pass through
            // them. It is a direction, so it takes no factor of 5, and the distance keeps the
            // description's value.
            const FacePlane n = model.planeList[i];
            model.planeList[i] = {n.nz, n.nx, n.ny, n.distance};
        }
    // A failed ASSERT returns from this helper only, not from the test that called it; the test
    // then goes on to its own check of the read.
    ASSERT_TRUE(WriteShapeFile(model, "SHAPE/TEST.IND", "SHAPE/TEST.SHP").ok());
}

TEST(MeasureInputs, TurnedAndMagnifiedShapeFileMeasuresAsItsDescription)
{
    const MeasuredCrystal described(Cell, Faces);
    ASSERT_TRUE(described.result().ok()) << described.result().problem;
    ScratchDirectory here;
    here.Write("SHAPE/TEST.IND", DescriptionText(Cell, Faces));
    // The turn is made on a copy, so described keeps the untouched model and measures to compare
    // against.
    auto model = std::make_unique<CrystalModel>(described.model());
    WriteTurnedShapeFile(*model);
    ASSERT_TRUE(ReadShapeFileAt(*model, "SHAPE/TEST.SHP").ok());
    const MeasureResult read = MeasureCrystal(*model, FormsByDistanceAndColour(*model));
    ASSERT_TRUE(read.ok()) << read.problem;
    const CrystalMeasures &a = described.measures(), &b = read.measures;
    // The magnification must be undone: left in, the volume would be 125 times and the area 25
    // times too large. The tolerances scale with the expected value.
    EXPECT_NEAR(b.volume, a.volume, 1e-12 * a.volume);
    EXPECT_NEAR(b.surfaceArea, a.surfaceArea, 1e-12 * a.surfaceArea);
    for (int e = 0; e < 3; ++e)
        EXPECT_NEAR(b.widths[e], a.widths[e], 1e-12 * a.widths[e]);
    ASSERT_EQ(b.edges.size(), a.edges.size());
    for (std::size_t i = 0; i < a.faces.size(); ++i) {
        EXPECT_EQ(b.faces[i].vanishesAt.has_value(), a.faces[i].vanishesAt.has_value());
        // Both optionals are tested before they are read, since a mismatch in the line above does
        // not stop the loop.
        if (a.faces[i].vanishesAt && b.faces[i].vanishesAt) {
            EXPECT_NEAR(*b.faces[i].vanishesAt, *a.faces[i].vanishesAt, 1e-9) << "face " << i + 1;
        }
    }
}

TEST(MeasureInputs, ShapeFileWhoseDescriptionNoLongerFitsItsCornersIsRefused)
{
    const MeasuredCrystal described(Cell, Faces);
    ScratchDirectory here;
    std::vector<FaceLine> changed = Faces;
    changed[2].distance = 3.5;   // edited after the shape file was written
    here.Write("SHAPE/TEST.IND", DescriptionText(Cell, Faces));
    auto model = std::make_unique<CrystalModel>(described.model());
    ASSERT_TRUE(WriteShapeFile(*model, "SHAPE/TEST.IND", "SHAPE/TEST.SHP").ok());
    std::string text = here.Read("SHAPE/TEST.SHP");
    // The replacement relies on the shape file beginning with the description byte for byte. The
    // edited text is two characters longer ("3" becomes "3.5"); replace shifts the rest, so the
    // corners stay those of distance 3.
    const std::string original = DescriptionText(Cell, Faces), edited = DescriptionText(Cell, changed);
    text.replace(0, original.size(), edited);
    here.Write("SHAPE/TEST.SHP", text);
    ASSERT_TRUE(ReadShapeFileAt(*model, "SHAPE/TEST.SHP").ok());
    const MeasureResult read = MeasureCrystal(*model, FormsByDistanceAndColour(*model));
    EXPECT_EQ(read.problem, "the plane of face 3 is not at the distance its line gives");
}

TEST(MeasureInputs, OpenCrystalIsRefusedNamingTheOpenDirection)
{
    std::vector<FaceLine> open(Faces.begin(), Faces.begin() + 5);   // no (0 0 -1)
    const MeasuredCrystal crystal("1 1 1 90 90 90", open);
    // The message comes from measuring, not building: MeasuredCrystal measures only after a
    // successful build, so an open crystal has to build.
    EXPECT_EQ(crystal.result().problem, "the faces do not close the crystal towards [0 0 -1]");
}

TEST(MeasureInputs, AbsentFaceVanishedBelowItsDistanceAndCountsNoArea)
{
    const MeasuredCrystal crystal(Cell, Faces);
    ASSERT_TRUE(crystal.result().ok());
    const FaceMeasures& far = crystal.measures().faces[7];
    EXPECT_FALSE(far.present);
    EXPECT_EQ(far.area, 0);
    ASSERT_TRUE(far.vanishesAt);
    // An absent face vanishes at the distance where its plane would just touch the crystal, so
    // that value must lie below the one its line gives.
    EXPECT_LT(*far.vanishesAt, far.distance);
}

TEST(MeasureInputs, FaceGivenTwiceCountsItsSurfaceOnce)
{
    // (2 0 0) has the same normal as (1 0 0), and the distance is measured along that normal, so
    // both lines at 1 give the plane x = 1.
    const MeasuredCrystal cube("1 1 1 90 90 90", {{1, 0, 0, 1, 1}, {-1, 0, 0, 1, 1}, {0, 1, 0, 1, 1}, {0, -1, 0, 1, 1},
                                                  {0, 0, 1, 1, 1}, {0, 0, -1, 1, 1}, {2, 0, 0, 1, 1}});
    ASSERT_TRUE(cube.result().ok()) << cube.result().problem;
    const CrystalMeasures& m = cube.measures();
    EXPECT_EQ(m.presentCount, 7) << "as the build shows it";
    EXPECT_NEAR(m.volume, 8, 1e-12);
    EXPECT_NEAR(m.surfaceArea, 24, 1e-12);
    // The second line is the same face: present with its area, counted once.
    EXPECT_EQ(m.faces[6].samePlaneAs, 1);
    // The faces' own areas now add up to 7 x 4 = 28, while the surface stays 6 x 4 = 24. Code that
    // sums areas has to pass over faces whose samePlaneAs is not 0; it holds the number, from 1,
    // of the earlier face.
    EXPECT_NEAR(m.faces[6].area, 4, 1e-12);
    EXPECT_EQ(m.faces[0].samePlaneAs, 0);
    EXPECT_EQ(m.edges.size(), 12u);
    // Either copy goes as soon as it moves out: the other stays.
    EXPECT_NEAR(*m.faces[0].vanishesAt, 1, 1e-12);
    EXPECT_NEAR(*m.faces[6].vanishesAt, 1, 1e-12);
}

} // namespace
} // namespace quanvex
