/*
 * Checks the way from a description file and a point group to a model holding all faces of the
 * forms. Each test writes small .ind files into a scratch directory, reads them with
 * ReadCrystalFormsAt and looks at both the returned result and the model. One test goes on to
 * build the polyhedron from the expanded faces; the others cover refusals and a warning that does
 * not stop the reading.
 */
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "tests/crystallography/many_forms.h"

#include "crystallography/expanded_crystal.h"
#include "crystallography/point_group.h"
#include "model/crystal_builder.h"
#include "tests/model/scratch_directory.h"

namespace quanvex {
namespace {

using testing::ScratchDirectory;

TEST(ExpandedCrystal, BuildsTheFormsOfTheSourceWithTheCellAsRead)
{
    ScratchDirectory here;
    here.Write("garnet.ind", "11.526 11.526 11.526 90 90 90\r\n2\r\n2 1 1 1.0 12\r\n1 1 0 1.1 10\r\n");
    const auto model = std::make_unique<CrystalModel>();
    const LoadResult read = ReadCrystalFormsAt(*model, "garnet.ind", *FindPointGroup("Oh"));
    ASSERT_TRUE(read.ok()) << read.error.Message();
    EXPECT_TRUE(read.warnings.empty());
    // {211} gives 24 faces and {110} gives 12. They follow the order of the source lines, so face
    // 36 belongs to {110} and has its colour, 10.
    EXPECT_EQ(model->faceCount, 36);
    EXPECT_EQ(model->cell.a, 11.526f);
    EXPECT_EQ(model->faceColour[36], 10);
    ASSERT_TRUE(BuildPolyhedron(*model).ok());
    int present = 0;
    for (int f = 1; f <= model->faceCount; ++f)
        present += model->faceVisible[f] ? 1 : 0;
    EXPECT_EQ(present, 36);   // the real garnet: trapezohedron truncated by the dodecahedron
}

TEST(ExpandedCrystal, ARefusalNamesTheSourceAndLeavesTheModelEmpty)
{
    ScratchDirectory here;
    here.Write("big.ind", testing::TwentyOneGeneralForms());
    // The face line has four numbers; the colour is missing.
    here.Write("flat.ind", "1 1 1 90 90 90\r\n1\r\n1 0 0 1\r\n");
    const auto model = std::make_unique<CrystalModel>();
    const PointGroup cubic = *FindPointGroup("m-3m");
    EXPECT_EQ(ReadCrystalFormsAt(*model, "big.ind", cubic).error.Message(),
              "big.ind, line 23: the forms up to this line give 1008 faces in m-3m; a crystal has at most 1000");
    // The 20 forms that would have fitted, 960 faces, are not left behind in the model either.
    EXPECT_EQ(model->faceCount, 0);
    EXPECT_EQ(ReadCrystalFormsAt(*model, "flat.ind", cubic).error.file, "flat.ind");
    EXPECT_EQ(ReadCrystalFormsAt(*model, "missing.ind", cubic).error.Message(),
              "missing.ind: the file does not exist");
}

TEST(ExpandedCrystal, TheLatticeWarningComesWithTheCrystal)
{
    ScratchDirectory here;
    here.Write("long.ind", "1 1 2 90 90 90\r\n1\r\n1 0 0 1 1\r\n");
    const auto model = std::make_unique<CrystalModel>();
    const LoadResult read = ReadCrystalFormsAt(*model, "long.ind", *FindPointGroup("m-3m"));
    ASSERT_TRUE(read.ok());
    ASSERT_EQ(read.warnings.size(), 1u);
    // Finding the text at position 0 checks how the warning begins and leaves its remaining words
    // free.
    EXPECT_EQ(read.warnings[0].find("the cell does not fit the cubic lattice of m-3m"), 0u);
    EXPECT_EQ(model->faceCount, 6);
}

} // namespace
} // namespace quanvex
