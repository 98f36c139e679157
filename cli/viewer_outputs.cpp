/*
 * Writes the picture, page and shape file of a loaded crystal, and prepares the settings they
 * start from. Each writer copies the model to the heap, records in a local ViewSettings whether
 * its vertex table is already magnified, and lets ApplyViewChoice or ScaleVertexTableOnce work on
 * the copy before it is written. The caller's model therefore stays as it was, and one output does
 * not affect the next. An empty string means success.
 */
#include "cli/viewer_outputs.h"

#include <ctime>
#include <memory>

#include "model/shape_file.h"
#include "postscript/ps_picture.h"
#include "postscript/settings_file.h"
#include "view/loaded_picture.h"
#include "view/view.h"

namespace quanvex {
namespace {

ClockReading LocalClock()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    // std::tm counts years from 1900 and months from 0, so tm_year 125 with tm_mon 0 becomes 2025
    // and 1.
    return ClockReading{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min};
}

} // namespace

std::string ReadViewerStartUp(ViewerStartUp& startUp, const std::string& settingsFile)
{
    // The settings call takes a model too; this blank one is dropped on return, so no change to it
    // reaches the caller.
    const auto scratch = std::make_unique<CrystalModel>();
    return LoadSettings(startUp.view, startUp.settings, *scratch, settingsFile);
}

ViewerStartUp DefaultViewerStartUp()
{
    ViewerStartUp startUp;
    const auto scratch = std::make_unique<CrystalModel>();
    SetDefaultSettings(startUp.view, startUp.settings, *scratch);
    return startUp;
}

std::string WriteViewerPicture(const CrystalModel& model, const ViewChoice& choice, bool magnified,
                               const ViewerStartUp& startUp, const std::string& path)
{
    ViewSettings view = startUp.view;
    view.vertexTableScaled = magnified;
    const auto shown = std::make_unique<CrystalModel>(model);
    view = ApplyViewChoice(*shown, view, choice);
    if (!WriteLoadedPicturePng(*shown, view, path))
        return "cannot write the picture " + path;
    return "";
}

std::string WriteViewerPage(const CrystalModel& model, const ViewChoice& choice, bool magnified,
                            const ViewerStartUp& startUp, const PageRequest& page)
{
    PostScriptSettings settings = startUp.settings;
    settings.psColour = page.colour;
    settings.psTitle = page.title.substr(0, MaxTextLength);
    PageHooks hooks;
    hooks.readClock = LocalClock;
    const auto shown = std::make_unique<CrystalModel>(model);
    // Starts from default view settings: unlike WriteViewerPicture, the page takes
    // startUp.settings but not startUp.view.
    ViewSettings view;
    view.vertexTableScaled = magnified;
    view = ApplyViewChoice(*shown, view, choice);
    const PsPageResult written = WriteLoadedPicturePs(*shown, view, settings, page.path, hooks);
    return written.ok() ? "" : written.Message();
}

std::string WriteViewerShape(const CrystalModel& model, bool magnified, const std::string& sourcePath,
                             const std::string& descriptionText, const std::string& path)
{
    const auto shown = std::make_unique<CrystalModel>(model);
    ViewSettings view;
    view.vertexTableScaled = magnified;
    ScaleVertexTableOnce(*shown, view);
    const LoadResult written = !descriptionText.empty()
                                   ? WriteShapeFileFromText(*shown, descriptionText, sourcePath, path)
                                   : WriteShapeFile(*shown, sourcePath, path);
    return written.ok() ? "" : written.error.Message();
}

} // namespace quanvex
