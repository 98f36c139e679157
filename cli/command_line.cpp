#include "cli/command_line.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "cli/build_command.h"
#include "cli/command.h"
#include "cli/command_word.h"
#include "cli/forms_command.h"
#include "cli/measure_command.h"
#include "cli/workbench_command.h"
#include "cli/wulff_command.h"
#include "shell/program_entry.h"

namespace quanvex {
namespace {

constexpr const char* ProgramDescription =
    "QUANVEX shows the shapes of crystals: the convex polyhedron that the face planes\n"
    "of a crystal description (unit cell; Miller indices, central distance and colour\n"
    "of each face) enclose. Without a command it opens the viewer.";

constexpr const char* ProgramFooter =
    "Commands: build (a crystal's counts, pictures, shape file and page), forms (faces\n"
    "of crystal forms by symmetry), measure (volume, areas, angles) and workbench (a\n"
    "window to shape a crystal by its forms: quanvex workbench [FILE]). Each command\n"
    "has --help.\n"
    "\n"
    "The viewer works in the current folder: descriptions and shape files in SHAPE,\n"
    "pages in PS, settings in quanvex.cfg. With FILE it opens FILE at start and works\n"
    "in FILE's folder's parent when that folder is called SHAPE (in any case), else\n"
    "in FILE's own folder as its SHAPE folder: shape files are written beside FILE,\n"
    "pages into PS in the folder it works in, where quanvex.cfg is read as well.\n"
    "Lines of text files may end with CR LF or LF alone; files are written with CR LF.\n"
    "\n"
    "Exit codes: 0 done; 1 an output could not be written (or no display);\n"
    "2 a usage error or an input that cannot be read.";

// The one command the line names, or none for the viewer.
const Subcommand* ChosenCommand(const std::vector<Subcommand>& commands)
{
    for (const Subcommand& command : commands)
        if (command.app->parsed())
            return &command;
    return nullptr;
}

// Arguments CLI11 kept aside are options or words no command takes.
std::string LeftOverProblem(const std::vector<std::string>& leftOver)
{
    const std::string& first = leftOver.front();
    if (first.size() > 1 && first[0] == '-')
        return "unknown option " + first;
    return "unexpected argument " + first;
}

// A word where a command goes that is no file: one line naming it and the
// command it is nearest to, else the batch commands (listed names).
int UnknownCommand(const std::string& word, const std::vector<Subcommand>& commands,
                   const std::vector<std::string>& listed)
{
    std::vector<std::string> all;
    for (const Subcommand& command : commands)
        all.push_back(command.app->get_name());
    const std::string nearest = NearestCommand(word, all);
    if (!nearest.empty()) {
        std::fprintf(stderr, "quanvex: unknown command '%s'; did you mean %s?\n", word.c_str(), nearest.c_str());
        return ExitBadInput;
    }
    std::string list;
    for (std::size_t i = 0; i < listed.size(); ++i)
        list += (i == 0 ? "" : i + 1 == listed.size() ? " and " : ", ") + listed[i];
    return UsageError("", "unknown command '" + word + "'; the commands are " + list);
}

int ParseAndRun(int argc, char** argv)
{
    CLI::App program(ProgramDescription, "quanvex");
    program.footer(ProgramFooter);
    program.set_version_flag("--version", std::string("quanvex ") + QUANVEX_VERSION, "print the version and exit");
    program.allow_extras();
    program.require_subcommand(0, 1);

    ViewerOptions viewer;
    program.add_option("--play", viewer.script, "run headless, driven by the play script SCRIPT")
        ->option_text("SCRIPT")
        ->check(NotEmpty());
    program.add_option("--scale", viewer.scale, "window pixels per screen pixel")
        ->option_text("N (1 to 16)")
        ->check(WholeNumberFrom(1, 16));
    program.add_option("FILE", viewer.file, "a crystal description or shape file to open at start")
        ->check(NotEmpty());

    // A line that starts with a command's name needs that command's options
    // only; any other line (help, the viewer, a mistyped word) gets them all.
    // The batch commands are the ones an unknown command's message lists;
    // the workbench is a window, named in the help.
    struct CommandMaker {
        const char* name;
        Subcommand (*add)(CLI::App&);
        bool batch;
    };
    static constexpr CommandMaker Makers[] = {{"build", AddBuildCommand, true},
                                              {"forms", AddFormsCommand, true},
                                              {"measure", AddMeasureCommand, true},
                                              {"wulff", AddWulffCommand, true},
                                              {"workbench", AddWorkbenchCommand, false}};
    std::vector<std::string> batchCommands;
    for (const CommandMaker& maker : Makers)
        if (maker.batch)
            batchCommands.emplace_back(maker.name);
    const std::string first = argc > 1 ? argv[1] : "";
    bool named = false;
    for (const CommandMaker& maker : Makers)
        named = named || first == maker.name;
    std::vector<Subcommand> commands;
    for (const CommandMaker& maker : Makers)
        if (!named || first == maker.name)
            commands.push_back(maker.add(program));
    for (Subcommand& command : commands)
        command.app->allow_extras();

    try {
        program.parse(argc, argv);
    } catch (const CLI::CallForHelp& help) {
        return program.exit(help);
    } catch (const CLI::CallForAllHelp& help) {
        return program.exit(help);
    } catch (const CLI::CallForVersion& version) {
        return program.exit(version);
    } catch (const CLI::ParseError& error) {
        const Subcommand* command = ChosenCommand(commands);
        return UsageError(command != nullptr ? command->app->get_name() : "", error.what());
    }

    const Subcommand* command = ChosenCommand(commands);
    if (command == nullptr) {
        if (LooksLikeCommandWord(viewer.file))
            return UnknownCommand(viewer.file, commands, batchCommands);
        if (!program.remaining().empty())
            return UsageError("", LeftOverProblem(program.remaining()));
        return RunViewer(viewer);
    }
    if (!viewer.script.empty() || viewer.scale != 0 || !viewer.file.empty())
        return UsageError(command->app->get_name(), "--play, --scale and FILE belong to the viewer, not to a command");
    if (!command->app->remaining().empty())
        return UsageError(command->app->get_name(), LeftOverProblem(command->app->remaining()));
    return command->run();
}

// Whatever went to standard output must have arrived: the last of it is
// delivered here, and a device that is full or a standard output closed makes
// the run a failure, reported once (a command that said so already is not
// repeated).
int DeliverStandardOutput(int code)
{
    std::cout.flush();
    const bool delivered = std::fflush(stdout) == 0 && std::ferror(stdout) == 0 && !std::cout.fail();
    if (delivered || code != ExitDone)
        return code;
    std::fprintf(stderr, "quanvex: the output could not be written to standard output\n");
    return ExitOutputNotWritten;
}

} // namespace

int RunCommandLine(int argc, char** argv)
{
    return DeliverStandardOutput(ParseAndRun(argc, argv));
}

} // namespace quanvex
