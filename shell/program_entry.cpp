#include "shell/program_entry.h"

#include <cstdio>

namespace quanvex {

int RunViewer(int, char**)
{
    std::puts("QUANVEX");
    return 0;
}

} // namespace quanvex
