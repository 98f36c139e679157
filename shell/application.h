// The state of one run of the viewer, owned by RunProgram and passed by
// reference to every command: the platform, the toolkit with its save slots,
// the one crystal, the view settings and the PostScript output settings.
//
//   Application app(platform);
//   LoadSettings(app.view, app.postScript, app.model);
//   app.UpdateView(AxisRedraw, PanNone, 0);      // magnify once, then draw or write the page
//   app.toolkit.Pause();
#pragma once

#include <string>

#include "model/crystal_file.h"
#include "model/crystal_model.h"
#include "platform/platform.h"
#include "postscript/postscript_settings.h"
#include "shell/toolkit.h"
#include "view/turn_from_copy.h"
#include "view/view.h"
#include "view/view_settings.h"

namespace quanvex {

struct Application {
    explicit Application(Platform& platform);
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    Platform& platform;
    Toolkit toolkit;
    CrystalModel model;
    ViewSettings view;
    PostScriptSettings postScript;
    // Where pictures go: the screen, or the PostScript page while requested.
    UpdateTargets targets;
    // Where descriptions and shape files are, as in model/crystal_file.h:
    // "SHAPE\\", or "" when a file named at start makes its own folder the
    // working directory and the shape folder at once.
    std::string shapeFolder = std::string(ShapeDirectory);

    // The crystal as its file gave it (magnified), for the start-up view of
    // the Home key; taken at the first picture after every load.
    KeptModel startView;
    // The turn of drags and of the view keys, gathered on a kept copy.
    KeptOrientation orientation;

    // Every load of a crystal calls this before its first picture.
    void CrystalReplaced() { startViewPending_ = true; }

    // The one update path of every picture.
    void UpdateView(int axis, int pan, int direction);

private:
    bool startViewPending_ = false;
};

} // namespace quanvex
