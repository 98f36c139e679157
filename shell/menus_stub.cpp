// Stand-ins for the menu-bar commands that are not available yet: each one
// beeps and changes nothing.
#include "shell/application.h"
#include "shell/menus.h"

namespace quanvex {

void RunRenderMenu(Application& app) { app.toolkit.Beep(); }
void RunOptionsMenu(Application& app) { app.toolkit.Beep(); }
void RunPostScriptMenu(Application& app) { app.toolkit.Beep(); }
void OpenShapeFile(Application& app) { app.toolkit.Beep(); }
void WriteShapeFileCommand(Application& app) { app.toolkit.Beep(); }

} // namespace quanvex
