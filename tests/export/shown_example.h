// A crystal of the bundled examples (examples/SHAPE), built and seen as a
// view choice says, for the picture tests.
//
//   const Shown quartz = Show("QUARTZ.IND", Clinographic(RenderMode::Shading, /*labels=*/true));
//   std::string svg = EncodePublicationPicture(*quartz.model, quartz.view, options, PictureFormat::Svg);
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "model/crystal_builder.h"
#include "tests/model/scratch_directory.h"
#include "view/view_choice.h"

namespace quanvex::testing {

struct Shown {
    std::unique_ptr<CrystalModel> model = std::make_unique<CrystalModel>();
    ViewSettings view;
};

inline Shown Show(const std::string& example, const ViewChoice& choice)
{
    ScratchDirectory here;
    Shown shown;
    const LoadResult result = BuildCrystalAt(
        *shown.model, (std::filesystem::path(QUANVEX_SOURCE_DIR) / "examples/SHAPE" / example).string());
    EXPECT_TRUE(result.ok()) << result.error.Message();
    shown.view = ApplyViewChoice(*shown.model, ViewSettings{}, choice);
    return shown;
}

inline ViewChoice Clinographic(RenderMode mode, bool labels = false)
{
    ViewChoice choice;
    choice.clinographic = true;
    choice.mode = mode;
    choice.labels = labels;
    return choice;
}

} // namespace quanvex::testing
