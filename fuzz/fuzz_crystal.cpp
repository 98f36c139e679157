// The crystal description reader, the construction and the first picture.
// Any text either is refused with a reason (and an empty model) or builds a
// polyhedron whose stores stay within their capacities and which draws,
// also turned and as a stereo pair.
#include <cstdlib>

#include "fuzz/fuzz_scratch.h"
#include "model/crystal_builder.h"
#include "model/crystal_file.h"
#include "model/text_stream.h"
#include "view/loaded_picture.h"
#include "view/view.h"
#include "view/view_settings.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    quanvex::fuzz::EnterScratchDirectory();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace quanvex;
    static CrystalModel model;   // as large as the program's one model; made once
    model.Clear();
    TextStream in = TextStream::FromMemory(
        std::string(reinterpret_cast<const char*>(data), size));
    LoadResult result = ReadCrystalDescription(model, in, "FUZZ.IND");
    if (result.ok()) {
        result = BuildPolyhedron(model);
    }
    if (!result.ok()) {
        if (model.faceCount != 0 || model.vertexCount != 0) {
            std::abort();
        }
        return 0;
    }
    // The stores stay within their capacities and every corner is a vertex.
    if (model.faceCount < 0 || model.faceCount > MaxFaces || model.vertexCount < 0 ||
        model.vertexCount > MaxVertices) {
        std::abort();
    }
    for (int f = 1; f <= model.faceCount; ++f) {
        if (!model.faceVisible[f]) {
            continue;
        }
        const CornerList& corners = model.cornerLists[f];
        if (corners.count < 3 || corners.count > MaxCornersPerFace) {
            std::abort();
        }
        for (int c = 1; c <= corners.count + 1; ++c) {
            if (corners.corner[c] < 1 || corners.corner[c] > model.vertexCount) {
                std::abort();
            }
        }
    }
    static Framebuffer screen;
    DrawLoadedPicture(model, false, screen);

    // Turned about each axis and seen as a stereo pair in perspective.
    for (int axis = AxisX; axis <= AxisZ; ++axis)
        RotateModel(model, axis, TurnPositive, 30.0f);
    ViewSettings view;
    view.stereoOn = true;
    view.stereoAngle = 3.0f;
    view.perspectiveOn = true;
    view.labelAll = true;
    view.renderMode = RenderMode::UserColours;
    DrawLoadedPicture(model, view, screen);
    return 0;
}
