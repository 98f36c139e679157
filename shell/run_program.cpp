#include "shell/run_program.h"

#include <memory>
#include <string>

#include "platform/file_system.h"
#include "shell/application.h"
#include "shell/command_loop.h"
#include "shell/file_chooser.h"
#include "shell/main_screen.h"
#include "shell/settings.h"

namespace quanvex {

namespace {

constexpr std::string_view MissingShapeDirectory = "No directory SHAPE\\ here: nothing to open";

} // namespace

void RunProgram(Platform& platform)
{
    platform.MouseInit();
    // The stores of the crystal are fixed in size and live inside the application.
    auto app = std::make_unique<Application>(platform);
    app->toolkit.StartGraphics();
    std::string settingsProblem = LoadSettings(app->view, app->postScript, app->model);
    DrawTitleStrip(*app);
    DrawMainScreen(*app);
    if (!settingsProblem.empty())
        ShowProblem(*app, settingsProblem);
    // A user who starts the viewer in the wrong directory is told once.
    if (!DirectoryExists("SHAPE"))
        app->toolkit.ShowMessageWait(MissingShapeDirectory);
    ChooseFile(app->toolkit, "SHAPE\\*.ind", app->model.currentFileName);
    ReloadCrystal(*app);
    CommandLoop(*app);
    app->toolkit.StopGraphics();
}

} // namespace quanvex
