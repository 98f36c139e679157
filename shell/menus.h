// The commands of the menu bar that open pop-up menus or files, and the
// options that act on files, as the command loop calls them.
//
//   RunRenderMenu(app);        // the loop then redraws and pauses
//   RunOptionsMenu(app);       // redraws itself as it needs
//   RunPostScriptMenu(app);    // the loop's next update writes the page
//   OpenShapeFile(app);        // choose a *.shp file, read it, show it
//
// Until a command is available it beeps and changes nothing.
#pragma once

namespace quanvex {

struct Application;

void RunRenderMenu(Application& app);
void RunOptionsMenu(Application& app);
void RunPostScriptMenu(Application& app);
void OpenShapeFile(Application& app);
void WriteShapeFileCommand(Application& app);

} // namespace quanvex
