/*
 * Draws a crystal through the viewer's own UpdateView, but into a Framebuffer in memory. The
 * overloads that take a bool fill in default settings and pass them on; the PNG functions draw
 * first and then save the picture area's rectangle alone.
 */
#include "view/loaded_picture.h"

#include <memory>

#include "platform/png_writer.h"
#include "view/view.h"

namespace quanvex {

void DrawLoadedPicture(const CrystalModel& model, const ViewSettings& startUp, Framebuffer& screen)
{
    // The picture magnifies the model it draws: work on a copy.
    auto copy = std::make_unique<CrystalModel>(model);
    ViewSettings view = startUp;
    // Changed in the local copy only: the drawing has to go to the screen even when the start-up
    // settings ask for PostScript.
    view.postScriptOutput = false;
    Graphics graphics(screen);
    graphics.InitGraph();
    UpdateTargets targets{graphics, nullptr, {}};
    UpdateView(*copy, view, targets, AxisRedraw, PanNone, 0);
}

bool WriteLoadedPicturePng(const CrystalModel& model, const ViewSettings& startUp,
                           const std::string& path)
{
    auto screen = std::make_unique<Framebuffer>();
    DrawLoadedPicture(model, startUp, *screen);
    return WritePngFile(*screen, PictureLeft, PictureTop, PictureWidth, PictureHeight, path);
}

void DrawLoadedPicture(const CrystalModel& model, bool vertexTableScaled, Framebuffer& screen)
{
    ViewSettings view;
    view.vertexTableScaled = vertexTableScaled;
    DrawLoadedPicture(model, view, screen);
}

bool WriteLoadedPicturePng(const CrystalModel& model, bool vertexTableScaled,
                           const std::string& path)
{
    ViewSettings view;
    view.vertexTableScaled = vertexTableScaled;
    return WriteLoadedPicturePng(model, view, path);
}

} // namespace quanvex
