/*
 * Gives a crystal counts, a visible face, a corner list and a file name, then checks that Clear
 * empties the crystal but leaves the file name alone.
 */
#include "model/crystal_model.h"

#include <gtest/gtest.h>

namespace quanvex {
namespace {

TEST(CrystalModel, ClearLeavesNoFacesNoVerticesAndNoPresentFace)
{
    CrystalModel model;
    model.faceCount = 3;
    model.vertexCount = 8;
    model.faceVisible[2] = true;
    model.cornerLists[2].count = 4;
    model.currentFileName = "CUBE.IND";
    model.Clear();
    EXPECT_EQ(model.faceCount, 0);
    EXPECT_EQ(model.vertexCount, 0);
    EXPECT_FALSE(model.faceVisible[2]);
    EXPECT_EQ(model.cornerLists[2].count, 0);
    EXPECT_EQ(model.currentFileName, "CUBE.IND");
}

} // namespace
} // namespace quanvex
