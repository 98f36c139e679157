/*
 * Adds the `workbench` subcommand, whose action loads a separate module at run time and calls its
 * entry point with the file to open. Parsing fills a shared request, and RunWorkbench reads it
 * once the command is run. A module that cannot be opened gives one line on stderr and
 * ExitOutputNotWritten; otherwise the exit code is the module's own.
 */
#include "cli/workbench_command.h"

#include <cstdio>
#include <memory>
#include <string>

#include "platform/program_module.h"

namespace quanvex {
namespace {

struct WorkbenchRequest {
    std::string file;
};

int RunWorkbench(const WorkbenchRequest& request)
{
    const OpenedModule opened = OpenProgramModule({WorkbenchModuleName, "workbench module", WorkbenchModuleEntry});
    if (opened.entry == nullptr) {
        std::fprintf(stderr, "quanvex workbench: %s\n", opened.error.c_str());
        return ExitOutputNotWritten;
    }
    using Entry = int (*)(const char*, const char*, std::string*);
    std::string error;
    // The module hands back an untyped pointer, so this cast must match the signature given beside
    // WorkbenchModuleEntry; the compiler cannot check it.
    const int code = reinterpret_cast<Entry>(opened.entry)("quanvex", request.file.c_str(), &error);
    if (!error.empty())
        std::fprintf(stderr, "quanvex workbench: %s\n", error.c_str());
    return code;
}

} // namespace

Subcommand AddWorkbenchCommand(CLI::App& program)
{
    auto request = std::make_shared<WorkbenchRequest>();
    CLI::App* workbench = program.add_subcommand(
        "workbench", "open the workbench: a window to shape a crystal by its forms, live, with its numbers");
    workbench->footer(
        "The workbench opens descriptions (.ind), shape files (.shp) and structure files (.cif, .mmcif; it\n"
        "asks for the number of Donnay-Harker forms and the block). Drag to turn, wheel to zoom, right-drag\n"
        "to move, click a face to measure it; each form's slider moves it, and Ctrl+Z undoes. The viewer\n"
        "(quanvex without a command) stays as it is.\n"
        "  quanvex workbench SHAPE/QUARTZ.IND\n"
        "Exit codes: 0 done; 1 no display, or the workbench module is missing.");
    workbench->add_option("FILE", request->file, "a description, shape file or structure file to open")
        ->check(NotEmpty());
    // The captured shared pointer keeps the request alive after this function returns, as the
    // option above writes into it during parsing.
    return {workbench, [request] { return RunWorkbench(*request); }};
}

} // namespace quanvex
