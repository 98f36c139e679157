#include "shell/run_program.h"

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "model/shape_file.h"
#include "platform/file_system.h"
#include "postscript/settings_file.h"
#include "shell/application.h"
#include "shell/command_loop.h"
#include "shell/file_chooser.h"
#include "shell/main_screen.h"
#include "shell/start_file.h"

namespace quanvex {

namespace {

// Names the folder looked in and the two ways on.
std::string MissingShapeFolderMessage()
{
    std::error_code error;
    const std::string here = std::filesystem::current_path(error).string();
    return "No folder SHAPE in " + (error ? std::string("the current folder") : here) +
           ": start quanvex in a folder that has one, or name a description: quanvex FILE.IND";
}

// Opens the file named at start as the chooser would have: a description is
// built, a shape file read as it stands (magnified already). False, after the
// usual message, when it cannot be read.
bool OpenStartFile(Application& app, const StartFile& start)
{
    if (!start.problem.empty()) {
        ShowProblem(app, start.problem);
        return false;
    }
    app.model.currentFileName = start.name;
    ShowFileTitle(app, app.model.currentFileName);
    const bool shapeFile = IsShapeFileName(start.name);
    if (shapeFile) {
        if (LoadResult result = ReadShapeFile(app.model, start.name, app.shapeFolder); !result.ok()) {
            ShowProblem(app, result.error.Message());
            return false;
        }
    } else if (!BuildCurrentDescription(app)) {
        return false;
    }
    app.view.vertexTableScaled = shapeFile;
    app.UpdateView(AxisRedraw, PanNone, 0);
    return true;
}

} // namespace

void RunProgram(Platform& platform, const StartFile& start)
{
    platform.MouseInit();
    // The stores of the crystal are fixed in size and live inside the application.
    auto app = std::make_unique<Application>(platform);
    if (start.problem.empty() && !start.name.empty())
        app->shapeFolder = start.shapeFolder;
    app->toolkit.StartGraphics();
    std::string settingsProblem = LoadSettings(app->view, app->postScript, app->model);
    DrawTitleStrip(*app);
    DrawMainScreen(*app);
    if (!settingsProblem.empty())
        ShowProblem(*app, settingsProblem);
    // A file named at start is opened instead of choosing one; one that
    // cannot be read is said, and the chooser follows.
    const bool named = !start.name.empty() || !start.problem.empty();
    if (!named || !OpenStartFile(*app, start)) {
        app->model.currentFileName.clear();
        // A user who starts the viewer in the wrong directory is told once.
        if (!app->shapeFolder.empty() && !DirectoryExists(app->shapeFolder))
            ShowProblem(*app, MissingShapeFolderMessage());
        ChooseFile(app->toolkit, app->shapeFolder + "*.ind", app->model.currentFileName);
        ReloadCrystal(*app);
    }
    CommandLoop(*app);
    app->toolkit.StopGraphics();
}

} // namespace quanvex
