#include "shell/program_entry.h"

#include <charconv>
#include <cstring>
#include <iostream>
#include <string>
#include <string_view>

#include "platform/platform.h"
#include "platform/script_host.h"
#include "platform/sdl_host.h"
#include "shell/run_program.h"

namespace quanvex {

namespace {

constexpr int UsageExitCode = 2;

struct ViewerOptions {
    std::string script;     // --play SCRIPT: headless, driven by the script
    int scale = 0;          // --scale N: window pixels per screen pixel; 0 picks one
};

bool ParseScale(std::string_view text, int& scale)
{
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), scale);
    return error == std::errc{} && end == text.data() + text.size() && scale >= 1 && scale <= 16;
}

// Returns false after printing one line that says what is wrong.
bool ParseOptions(int argc, char** argv, ViewerOptions& options)
{
    for (int i = 0; i < argc; ++i) {
        std::string_view argument = argv[i];
        bool hasValue = i + 1 < argc;
        if (argument == "--play" && hasValue) {
            options.script = argv[++i];
        } else if (argument == "--scale" && hasValue) {
            if (!ParseScale(argv[++i], options.scale)) {
                std::cerr << "quanvex: --scale takes a whole number from 1 to 16\n";
                return false;
            }
        } else {
            std::cerr << "quanvex: unknown option \"" << argument
                      << "\"; usage: quanvex [--scale N] [--play SCRIPT]\n";
            return false;
        }
    }
    return true;
}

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

int RunViewer(int argc, char** argv)
{
    ViewerOptions options;
    if (!ParseOptions(argc, argv, options))
        return UsageExitCode;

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

    SdlHost host(SdlHost::Options{.scale = options.scale});
    if (!host.ok()) {
        std::cerr << "quanvex: " << host.error() << "\n";
        return 1;
    }
    Platform platform(host);
    RunToEnd(platform);
    return 0;
}

} // namespace quanvex
