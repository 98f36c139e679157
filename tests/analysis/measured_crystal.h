// Builds a crystal description given as text in a scratch directory and
// measures it, for the analysis tests.
//
//   MeasuredCrystal cube("1 1 1 90 90 90", {{1, 0, 0, 1}, {-1, 0, 0, 1}, ...});
//   EXPECT_NEAR(cube.measures().volume, 8, 1e-9);
//   EXPECT_TRUE(cube.model().faceVisible[1]);
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "analysis/crystal_measures.h"
#include "model/crystal_builder.h"
#include "tests/model/scratch_directory.h"

namespace quanvex::testing {

// One face line of a description. Lines that leave out the colour share one, so only their
// distances can put them in different forms.
struct FaceLine {
    double h, k, l, distance;
    int colour = 7;
};

// Writes the cell, the number of faces, then a line per face, so {1, 0, 0, 2, 1} becomes "1 0 0 2
// 1". Distances keep nine significant digits, indices six.
inline std::string DescriptionText(const std::string& cell, const std::vector<FaceLine>& faces)
{
    std::string text = cell + "\r\n" + std::to_string(faces.size()) + "\r\n";
    char line[160];
    for (const FaceLine& f : faces) {
        std::snprintf(line, sizeof line, "%g %g %g %.9g %d\r\n", f.h, f.k, f.l, f.distance, f.colour);
        text += line;
    }
    return text;
}

class MeasuredCrystal {
public:
    MeasuredCrystal(const std::string& cell, const std::vector<FaceLine>& faces)
        : model_(std::make_unique<CrystalModel>())
    {
        // The scratch directory lasts only as long as the constructor. Tests that write or read
        // files afterwards need one of their own.
        ScratchDirectory here;
        here.Write("SHAPE/TEST.IND", DescriptionText(cell, faces));
        built_ = BuildCrystalAt(*model_, "SHAPE/TEST.IND");
        // After a failed build nothing is measured and result() stays a default MeasureResult;
        // built() tells that case apart.
        if (built_.ok())
            measured_ = MeasureCrystal(*model_, FormsByDistanceAndColour(*model_));
    }

    const CrystalModel& model() const { return *model_; }
    const LoadResult& built() const { return built_; }
    const MeasureResult& result() const { return measured_; }
    const CrystalMeasures& measures() const { return measured_.measures; }
    // Takes the face number counted from 1, whereas measures().faces counts from 0: Present(1)
    // belongs to faces[0].
    bool Present(int face) const { return model_->faceVisible[face]; }

private:
    std::unique_ptr<CrystalModel> model_;
    LoadResult built_;
    MeasureResult measured_;
};

} // namespace quanvex::testing
