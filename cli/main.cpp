// Entry point of quanvex: see cli/command_line.h for its commands.
#include "cli/command_line.h"

int main(int argc, char** argv)
{
    return quanvex::RunCommandLine(argc, argv);
}
