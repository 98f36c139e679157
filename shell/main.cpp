// Entry point of quanvex.
//
//   quanvex                 the viewer in a window (--scale N for the pixel size)
//   quanvex --play SCRIPT   the same program, headless, driven by a script
//   quanvex build PATH ...  build a crystal and report or write it, for scripts
#include <cstring>

#include "shell/batch_command.h"
#include "shell/program_entry.h"

int main(int argc, char** argv)
{
    if (argc >= 2 && std::strcmp(argv[1], "build") == 0)
        return quanvex::RunBuildCommand(argc - 2, argv + 2);
    return quanvex::RunViewer(argc - 1, argv + 1);
}
