// Runs an outside tool (rsvg-convert, Ghostscript, admesh, assimp) on a file
// the test wrote, and gives its exit code and everything it printed.
//
//   const auto [code, said] = RunTool("admesh cube.stl");
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <utility>

namespace quanvex::testing {

inline std::pair<int, std::string> RunTool(const std::string& command)
{
    std::string output;
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr)
        return {-1, ""};
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr)
        output += buffer;
    const int status = ::pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

} // namespace quanvex::testing
