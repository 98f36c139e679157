// Crystals that were once built wrong, each with the counts it has and held
// to qhull: short edges and small faces of ordinary habits, tiny and huge
// crystals, and a corner near the origin.
#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "analysis/crystal_measures.h"
#include "analysis/exact_planes.h"
#include "analysis/face_forms.h"
#include "crystallography/expanded_crystal.h"
#include "crystallography/point_group.h"
#include "model/crystal_builder.h"
#include "tests/construction/qhull_comparison.h"
#include "tests/model/scratch_directory.h"

namespace quanvex {
namespace {

using testing::ScratchDirectory;

// One row of the table. The builders give exact whole numbers, so the three counts are compared
// for equality: faces counts planes after any expansion, present those that still bound the
// crystal, corners the vertex table. A plane lying wholly outside the others raises faces but not
// present.
struct Listed {
    const char* name;
    std::string description;
    const char* crystalClass;   // "" for a description of every face
    int faces, present, corners;
};

int PresentFaces(const CrystalModel& model)
{
    int present = 0;
    // Faces are numbered from 1, so slot 0 of faceVisible is never read.
    for (int f = 1; f <= model.faceCount; ++f)
        present += model.faceVisible[f] ? 1 : 0;
    return present;
}

// Builds the description (its forms expanded when a class is named) in a scratch folder.
std::unique_ptr<CrystalModel> Built(const Listed& c)
{
    ScratchDirectory here;
    here.Write("crystal.ind", c.description);
    auto model = std::make_unique<CrystalModel>();
    // The point group is dereferenced at once, so a class named in a row must be one that
    // FindPointGroup finds.
    const LoadResult built = *c.crystalClass ? BuildCrystalFormsAt(*model, "crystal.ind", *FindPointGroup(c.crystalClass))
                                             : BuildCrystalAt(*model, "crystal.ind");
    // EXPECT, because ASSERT cannot return from a function with a result. After a failed build the
    // caller still gets the model, and its counts are checked too.
    EXPECT_TRUE(built.ok()) << c.name << ": " << built.error.Message();
    return model;
}

// The bundled quartz with every distance multiplied by a factor.
std::string ScaledQuartz(double factor)
{
    std::ifstream in(std::string(QUANVEX_SOURCE_DIR) + "/examples/SHAPE/QUARTZ.IND");
    std::string cell, count, text;
    std::getline(in, cell);
    std::getline(in, count);
    // The cell and the face count pass through as read; scaling the distances alone changes the
    // size and leaves the shape, so both scaled rows expect the same 18 faces and 32 corners.
    text = cell + "\n" + count + "\n";
    double h, k, l, distance;
    int colour;
    while (in >> h >> k >> l >> distance >> colour) {
        char line[96];
        // Nine significant digits carry a 32-bit float without loss, so the scaled distances lose
        // nothing in the text.
        std::snprintf(line, sizeof line, "%g %g %g %.9g %d\r\n", h, k, l, distance * factor, colour);
        text += line;
    }
    return text;
}

TEST(ListedCrystals, HaveTheirCountsAndAreQhulls)
{
    // Expansion explains the face counts: cube and octahedron give 6 + 8 = 14, five forms of six
    // in class 32 give 30, four of twelve in class 23 give 48. Where three faces meet at every
    // corner, Euler's formula gives corners = 2 * present - 4, as 2 * 14 - 4 = 24. The 146-plane
    // row has 152 rather than 176, since more than three faces meet at some corners.
    const std::vector<Listed> cases = {
        {"cube {100} at 1.00 with octahedron {111} at 1.72",
         "1 1 1 90 90 90\r\n2\r\n1 0 0 1.00 1\r\n1 1 1 1.72 2\r\n", "m-3m", 14, 14, 24},
        {"halite {100} at 1.50 with {111} at 2.59",
         "5.64 5.64 5.64 90 90 90\r\n2\r\n1 0 0 1.50 1\r\n1 1 1 2.59 2\r\n", "m-3m", 14, 14, 24},
        {"quartz with prism, rhombohedra, trapezohedron and bipyramid",
         "4.913 4.913 5.405 90 90 120\r\n5\r\n1 0 0 1.00 14\r\n1 0 1 1.10 12\r\n0 1 1 1.25 9\r\n"
         "5 1 1 1.05 10\r\n1 1 1 1.05 11\r\n",
         "32", 30, 30, 56},
        {"four general forms of class 23",
         "1 1 1 90 90 90\r\n4\r\n3 2 1 0.87 1\r\n3 1 2 0.95 2\r\n3 2 -1 1.02 3\r\n3 1 -2 1.09 4\r\n", "23", 48,
         48, 92},
        {"urea's habit of five forms, distances to two decimals",
         "5.565 5.565 4.684 90 90 90\r\n5\r\n0 0 1 1.00 12\r\n1 1 0 1.19 10\r\n1 0 1 1.31 9\r\n"
         "1 1 1 1.55 14\r\n1 1 -1 1.55 11\r\n",
         "-42m", 22, 22, 40},
        {"quartz a thousand times smaller", ScaledQuartz(1e-3), "", 18, 18, 32},
        {"quartz ten thousand times larger", ScaledQuartz(1e4), "", 18, 18, 32},
        {"triclinic parallelepiped at 127 to 197",
         "1.2 0.9 1.4 80 100 110\r\n6\r\n1 0 0 127 1\r\n-1 0 0 151 2\r\n0 1 0 163 3\r\n0 -1 0 197 4\r\n"
         "0 0 1 139 5\r\n0 0 -1 181 6\r\n",
         "", 6, 6, 8},
        {"six cubic forms: more faces than the editor holds",
         "1 1 1 90 90 90\r\n6\r\n3 2 1 1.40 1\r\n4 2 1 1.42 2\r\n2 1 1 1.40 3\r\n1 1 0 1.38 4\r\n"
         "1 0 0 1.00 5\r\n1 1 1 1.50 6\r\n",
         "m-3m", 146, 90, 152},
        {"cube with a corner 0.02 from the origin",
         "1 1 1 90 90 90\r\n6\r\n1 0 0 1 1\r\n-1 0 0 -0.02 2\r\n0 1 0 1 3\r\n0 -1 0 -0.02 4\r\n"
         "0 0 1 1 5\r\n0 0 -1 -0.02 6\r\n",
         "", 6, 6, 8},
    };
    for (const Listed& c : cases) {
        const std::unique_ptr<CrystalModel> model = Built(c);
        EXPECT_EQ(model->faceCount, c.faces) << c.name;
        EXPECT_EQ(PresentFaces(*model), c.present) << c.name;
        EXPECT_EQ(model->vertexCount, c.corners) << c.name;
        // A fresh tally for each case, so that compared can only be 0 or 1 below.
        testing::QhullTally tally;
        testing::CompareWithQhull(*model, c.name, c.description, tally);
        // CompareWithQhull returns without a failure when it finds a crystal doubtful; without
        // this check such a row would pass uncompared.
        EXPECT_EQ(tally.compared, 1) << c.name << ": within rounding of another crystal";
    }
}

TEST(ListedCrystals, QuartzKeepsItsThreeFoldAxis)
{
    const Listed quartz = {"quartz", "4.913 4.913 5.405 90 90 120\r\n5\r\n1 0 0 1.00 14\r\n1 0 1 1.10 12\r\n"
                                     "0 1 1 1.25 9\r\n5 1 1 1.05 10\r\n1 1 1 1.05 11\r\n",
                           "32", 30, 30, 56};
    // The loop below relies on each form filling six consecutive places in the order of the
    // description: form 2 is faces 13 to 18, each held to face 13.
    const std::unique_ptr<CrystalModel> model = Built(quartz);
    // Each form's faces are alike: as many corners on every face of one form.
    for (int form = 0; form < 5; ++form)
        for (int f = 1; f < 6; ++f)
            EXPECT_EQ(model->cornerLists[form * 6 + f + 1].count, model->cornerLists[form * 6 + 1].count)
                << "form " << form << " face " << f;
}

TEST(ListedCrystals, TheTriclinicParallelepipedHasItsWholeVolume)
{
    const Listed box = {"parallelepiped",
                        "1.2 0.9 1.4 80 100 110\r\n6\r\n1 0 0 127 1\r\n-1 0 0 151 2\r\n0 1 0 163 3\r\n"
                        "0 -1 0 197 4\r\n0 0 1 139 5\r\n0 0 -1 181 6\r\n",
                        "", 6, 6, 8};
    const std::unique_ptr<CrystalModel> model = Built(box);
    const MeasureResult measured = MeasureCrystal(*model, FormsByDistanceAndColour(*model));
    // Stops here on failure, before the volume is read.
    ASSERT_TRUE(measured.ok()) << measured.problem;
    // The widths between the pairs of faces over the volume of the unit normals.
    const ExactPlanes exact = ComputeExactPlanes(*model);
    // Indexed from 1: faces 1, 3 and 5 are (1 0 0), (0 1 0) and (0 0 1), one from each opposite
    // pair.
    const auto& n = exact.faces;
    const double determinant = n[1].normal[0] * (n[3].normal[1] * n[5].normal[2] - n[3].normal[2] * n[5].normal[1]) +
                               n[1].normal[1] * (n[3].normal[2] * n[5].normal[0] - n[3].normal[0] * n[5].normal[2]) +
                               n[1].normal[2] * (n[3].normal[0] * n[5].normal[1] - n[3].normal[1] * n[5].normal[0]);
    // Opposite normals make each width the sum of two distances: 278, 360 and 320. The sign of the
    // determinant depends only on the handedness of the normals, hence fabs.
    const double volume = (127.0 + 151) * (163.0 + 197) * (139.0 + 181) / std::fabs(determinant);
    EXPECT_NEAR(measured.measures.volume, volume, 1e-9 * volume);
}

} // namespace
} // namespace quanvex
