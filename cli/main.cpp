// Entry point of quanvex: see cli/command_line.h for its commands.
#include "cli/command_line.h"
#include "export/picture_module_loader.h"

int main(int argc, char** argv)
{
    const int code = quanvex::RunCommandLine(argc, argv);
    quanvex::ReleasePictureFonts();
    return code;
}
