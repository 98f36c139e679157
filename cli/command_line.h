// The program's command line: the viewer (no command) and the batch commands.
//
//   int main(int argc, char** argv) { return quanvex::RunCommandLine(argc, argv); }
//
//   quanvex [--scale N] [FILE]          the viewer in a window
//   quanvex --play SCRIPT [FILE]        the same program, headless, driven by a script
//   quanvex build PATH [options]        build a crystal and write its pictures and files
//   quanvex measure PATH... [options]   volume, areas, widths, edges and forms of crystals
//   quanvex --help | --version | COMMAND --help
//
// Exit codes: 0 done; 1 an output could not be written (or no display);
// 2 a usage error or an input that cannot be read. A usage error prints one
// line naming the problem and "see quanvex --help"; a word where a command
// goes that names no file and has no '.' or '/' is a command mistyped, named
// with the nearest command. Standard output that cannot all be written (a
// full device, a closed pipe) is an output not written.
#pragma once

namespace quanvex {

int RunCommandLine(int argc, char** argv);

} // namespace quanvex
