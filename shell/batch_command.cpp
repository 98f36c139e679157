#include "shell/batch_command.h"

#include <cstdio>

namespace quanvex {

int RunBuildCommand(int, char**)
{
    std::fputs("quanvex build: not available yet\n", stderr);
    return 2;
}

} // namespace quanvex
