// `quanvex workbench [FILE]`: the workbench window (Qt 6), opened from its own
// module so that no other run of the program maps Qt.
//
//   Subcommand workbench = AddWorkbenchCommand(program);   // cli/command.h
//
// The module (libquanvex_workbench.so) is looked for as platform/program_module.h
// says; a missing one, or no display, is one line and exit code 1.
#pragma once

#include "cli/command.h"

namespace quanvex {

inline constexpr const char* WorkbenchModuleName = "libquanvex_workbench.so";
// The module's one entry point, extern "C":
//   int quanvex_workbench_main(const char* program, const char* file, std::string* error);
inline constexpr const char* WorkbenchModuleEntry = "quanvex_workbench_main";

Subcommand AddWorkbenchCommand(CLI::App& program);

} // namespace quanvex
