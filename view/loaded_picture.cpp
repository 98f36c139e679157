#include "view/loaded_picture.h"

#include <memory>

#include "platform/png_writer.h"
#include "view/view.h"

namespace quanvex {

void DrawLoadedPicture(const CrystalModel& model, bool vertexTableScaled, Framebuffer& screen)
{
    // The picture magnifies and may turn the model it draws: work on a copy.
    auto copy = std::make_unique<CrystalModel>(model);
    ViewSettings view;
    view.vertexTableScaled = vertexTableScaled;
    Graphics graphics(screen);
    graphics.InitGraph();
    UpdateTargets targets{graphics, nullptr, {}};
    UpdateView(*copy, view, targets, AxisRedraw, PanNone, 0);
}

bool WriteLoadedPicturePng(const CrystalModel& model, bool vertexTableScaled,
                           const std::string& path)
{
    auto screen = std::make_unique<Framebuffer>();
    DrawLoadedPicture(model, vertexTableScaled, *screen);
    return WritePngFile(*screen, PictureLeft, PictureTop, PictureWidth, PictureHeight, path);
}

} // namespace quanvex
