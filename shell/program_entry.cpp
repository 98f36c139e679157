#include "shell/program_entry.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>

#include "platform/platform.h"
#include "platform/script_host.h"
#include "platform/system_error.h"
#include "platform/window_host_loader.h"
#include "shell/run_program.h"
#include "shell/start_file.h"

namespace quanvex {

namespace {

constexpr int UsageExitCode = 2;

// The pictures a script asks for are named from the folder it was started
// in, also when a file named at start moves the viewer to another.
void AnchorShots(Script& script)
{
    for (ScriptCommand& command : script.commands) {
        std::error_code error;
        if (command.kind == ScriptCommand::Kind::Shot && !command.file.empty())
            if (const std::filesystem::path anchored = std::filesystem::absolute(command.file, error); !error)
                command.file = anchored.string();
    }
}

// Where a file named at start puts the viewer. A working directory that
// cannot be entered leaves the viewer where it is, and says so.
StartFile EnterStartFolder(const std::string& file)
{
    if (file.empty())
        return {};
    StartFile start = PlaceStartFile(file);
    if (start.problem.empty() && ::chdir(start.workingDirectory.c_str()) != 0) {
        start = StartFile{};
        start.problem = file + ": the folder cannot be entered (" + SystemErrorText(errno) + ")";
    }
    return start;
}

// Runs the program to its end; a closed window or a used-up script ends it
// the same way. Temporary files of an open chooser or editor are erased.
void RunToEnd(Platform& platform, const StartFile& start)
{
    try {
        RunProgram(platform, start);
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
        AnchorShots(parsed.script);
        const StartFile start = EnterStartFolder(options.file);
        ScriptHost host(std::move(parsed.script), std::cout);
        Platform platform(host);
        RunToEnd(platform, start);
        // A picture the script asked for and did not get is a failed run.
        return host.failedShots() == 0 ? 0 : 1;
    }

    const WindowHostResult window = OpenWindowHost(SdlHost::Options{.scale = options.scale});
    if (!window.host) {
        std::cerr << "quanvex: " << window.error << "\n";
        return 1;
    }
    const StartFile start = EnterStartFolder(options.file);
    Platform platform(*window.host);
    RunToEnd(platform, start);
    return 0;
}

} // namespace quanvex
