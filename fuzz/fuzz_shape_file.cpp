// The shape file reader and the picture of what it read. The first input
// byte chooses the view (render mode, perspective, stereo, labels, turns),
// the second the scale and the pan, the rest is the file. A file is either refused with an empty model or draws, with
// any numbers in it, without touching memory outside the screen.
#include <cmath>
#include <cstdlib>

#include "fuzz/fuzz_scratch.h"
#include "model/shape_file.h"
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
    fuzz::InputReader input(data, size);
    const std::uint8_t choice = input.Byte();
    const std::uint8_t zoom = input.Byte();
    static CrystalModel model;
    model.Clear();
    TextStream in = TextStream::FromMemory(input.Rest());
    const LoadResult result = ReadShapeText(model, in, "FUZZ.SHP");
    if (!result.ok()) {
        if (model.faceCount != 0 || model.vertexCount != 0) {
            std::abort();
        }
        return 0;
    }
    ViewSettings view;
    view.vertexTableScaled = true;
    view.renderMode = static_cast<RenderMode>(1 + (choice & 3));
    view.perspectiveOn = (choice & 4) != 0;
    view.stereoOn = (choice & 8) != 0;
    view.stereoAngle = view.stereoOn ? 3.0f : 0.0f;
    view.labelAll = (choice & 16) != 0;
    static Framebuffer screen;
    DrawLoadedPicture(model, view, screen);

    // Turned, zoomed far in or out and panned, as the commands leave it.
    const int axis = 1 + (choice >> 5) % 3;
    RotateModel(model, axis, (choice >> 7) != 0 ? TurnPositive : TurnNegative, 30.0f + zoom);
    view.monoScale = std::ldexp(1.0f, (zoom & 31) - 10);
    view.stereoScale = view.monoScale / 2;
    view.offsetX = static_cast<std::int16_t>((zoom & 0xE0) << 8);
    view.offsetY = static_cast<std::int16_t>(-(zoom & 0xE0) * 100);
    DrawLoadedPicture(model, view, screen);
    return 0;
}
