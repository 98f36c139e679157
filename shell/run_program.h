// The program's main sequence on a platform: graphics on, settings, the title
// strip and the main screen, the first crystal description chosen and shown,
// the command loop until "Exit" or a click on the title strip, graphics off.
//
//   ScriptHost host(script);
//   Platform platform(host);
//   try { RunProgram(platform); } catch (const ProgramClosed&) { /* window closed */ }
//   RunProgram(platform, PlaceStartFile("SHAPE/QUARTZ.IND"));  // opened instead of chosen
//
// The working directory is entered beforehand (shell/start_file.h). A file
// that cannot be read is said in a message box, then the chooser opens.
// ProgramClosed passes through when the host ends the run midway.
#pragma once

#include "shell/start_file.h"

namespace quanvex {

class Platform;

void RunProgram(Platform& platform, const StartFile& start = {});

} // namespace quanvex
