// The program's main sequence on a platform: graphics on, settings, the title
// strip and the main screen, the first crystal description chosen and shown,
// the command loop until "Exit" or a click on the title strip, graphics off.
//
//   ScriptHost host(script);
//   Platform platform(host);
//   try { RunProgram(platform); } catch (const ProgramClosed&) { /* window closed */ }
//
// ProgramClosed passes through when the host ends the run midway.
#pragma once

namespace quanvex {

class Platform;

void RunProgram(Platform& platform);

} // namespace quanvex
