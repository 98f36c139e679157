#include "shell/application.h"

#include "postscript/ps_picture.h"

namespace quanvex {

Application::Application(Platform& platform)
    : platform(platform), toolkit(platform), targets{platform.graphics, &platform.mouse, {}}
{
    // While the PostScript menu has asked for a page, the next update writes
    // it instead of drawing; a page that fails says why.
    targets.writePostScriptPicture = [this](CrystalModel& m, ViewSettings& v, int pan) {
        PageHooks hooks;
        hooks.readClock = [this] { return toolkit.ReadClock(); };
        hooks.showMessage = [this](std::string_view text) { toolkit.ShowMessage(text); };
        hooks.closeMessage = [this] { toolkit.CloseMessage(); };
        hooks.beep = [this] { toolkit.Beep(); };
        PsPageResult result = WritePostScriptPicture(m, v, postScript, pan, hooks);
        if (!result.ok())
            toolkit.ShowLongMessageWait(result.Message());
    };
}

void Application::UpdateView(int axis, int pan, int direction)
{
    if (startViewPending_) {
        ScaleVertexTableOnce(model, view);
        startView = KeepModel(model);
        startViewPending_ = false;
    }
    quanvex::UpdateView(model, view, targets, axis, pan, direction);
}

} // namespace quanvex
