#include "shell/program_entry.h"

#include <iostream>
#include <string>

#include "platform/platform.h"
#include "platform/script_host.h"
#include "platform/window_host_loader.h"
#include "shell/run_program.h"

namespace quanvex {

namespace {

constexpr int UsageExitCode = 2;

// Runs the program to its end; a closed window or a used-up script ends it
// the same way. Temporary files of an open chooser or editor are erased.
void RunToEnd(Platform& platform)
{
    try {
        RunProgram(platform);
    } catch (const ProgramClosed&) {
    }
    platform.EraseTemporaryFiles();
}

} // namespace

int RunViewer(const ViewerOptions& options)
{
    if (!options.script.empty()) {
        ScriptParseResult parsed = ReadScriptFile(options.script);
        if (!parsed.ok) {
            std::cerr << parsed.message << "\n";
            return UsageExitCode;
        }
        ScriptHost host(std::move(parsed.script), std::cout);
        Platform platform(host);
        RunToEnd(platform);
        // A picture the script asked for and did not get is a failed run.
        return host.failedShots() == 0 ? 0 : 1;
    }

    const WindowHostResult window = OpenWindowHost(SdlHost::Options{.scale = options.scale});
    if (!window.host) {
        std::cerr << "quanvex: " << window.error << "\n";
        return 1;
    }
    Platform platform(*window.host);
    RunToEnd(platform);
    return 0;
}

} // namespace quanvex
