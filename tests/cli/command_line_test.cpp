// The command line as a user meets it: --help and --version, each command's
// help, usage errors in one line with exit code 2, and the exit codes of the
// outcomes they stand for.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/cli/command_run.h"
#include "tests/model/scratch_directory.h"
#include "tests/platform/special_files.h"

namespace quanvex {
namespace {

using testing::CommandOutcome;
using testing::RunCommand;
using testing::ScratchDirectory;

// A cubic cell, the number of faces, then one line per face: h k l, distance and colour. The six
// faces lie at distance 1 and have the colours 1 to 6.
const char* const Cube = "1 1 1 90 90 90\r\n6\r\n1 0 0 1 1\r\n-1 0 0 1 2\r\n0 1 0 1 3\r\n"
                         "0 -1 0 1 4\r\n0 0 1 1 5\r\n0 0 -1 1 6\r\n";

// Looks for each word anywhere in the text, in no order, and goes on after a miss so that one run
// reports all the missing words. A short word can be met inside a longer one: FILE is already
// found in the usage line's [FILE].
void ExpectMentions(const std::string& text, const std::vector<std::string>& words)
{
    for (const std::string& word : words)
        EXPECT_NE(text.find(word), std::string::npos) << "no " << word << " in\n" << text;
}

TEST(CommandLine, HelpListsTheCommandsTheViewersOptionsAndTheExitCodes)
{
    ScratchDirectory here;
    for (const char* asking : {"--help", "-h"}) {
        const CommandOutcome help = RunCommand(here, {asking});
        EXPECT_EQ(help.exitCode, 0);
        EXPECT_EQ(help.err, "");
        ExpectMentions(help.out, {"Usage: quanvex [OPTIONS] [FILE] [SUBCOMMAND]", "--play SCRIPT", "--scale N",
                                  "--version", "FILE", "build", "forms", "measure", "SHAPE", "PS", "quanvex.cfg",
                                  "Exit codes: 0 done; 1 an output could not be written (or no display);\n"
                                  "2 a usage error or an input that cannot be read."});
    }
}

TEST(CommandLine, VersionIsTheProjectsVersion)
{
    ScratchDirectory here;
    const CommandOutcome version = RunCommand(here, {"--version"});
    EXPECT_EQ(version.exitCode, 0);
    // The whole output is compared, final newline included. The number comes from
    // QUANVEX_VERSION_TEXT, so a new version needs no change here.
    EXPECT_EQ(version.out, std::string("quanvex ") + QUANVEX_VERSION_TEXT + "\n");
    EXPECT_EQ(version.err, "");
}

TEST(CommandLine, EachCommandHasItsHelp)
{
    ScratchDirectory here;
    // PATH is left out although build requires it, so --help has to be answered before the
    // required arguments are checked.
    const CommandOutcome help = RunCommand(here, {"build", "--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_EQ(help.err, "");
    ExpectMentions(help.out, {"Usage: quanvex build [OPTIONS] PATH", "--png FILE", "--shp FILE", "--ps FILE",
                              "--colour", "--title TEXT", "--dumps", "CS_VTX.dat",
                              "Exit codes: 0 done; 1 an output could not be written; 2 a usage error"});
    // Asking for help does nothing else, whatever else the line holds.
    EXPECT_EQ(RunCommand(here, {"build", "none.ind", "--help"}).exitCode, 0);
    // Without --help the missing none.ind would end in exit code 2, so the 0 above already shows
    // that the source was not needed; no output may be left behind either.
    EXPECT_FALSE(std::filesystem::exists(here.path() / "CS_VTX.dat"));
}

TEST(CommandLine, UsageErrorsAreOneLineNamingTheProblemWithExitCode2)
{
    struct Case {
        std::vector<std::string> arguments;
        std::string line;
    };
    // The prefix tells who refuses: "quanvex:" for the viewer's own line, "quanvex build:" or
    // "quanvex forms:" once a command is recognised. --scale is tried above its range (40) and
    // with a fraction (1.5). Among the mistyped commands, mesure lacks one letter, biuld swaps two
    // and FORM differs in case and lacks the s, and each gets a suggestion; crystal and bd are
    // near to none and get the list of commands.
    const std::vector<Case> cases = {
        {{"--bogus"}, "quanvex: unknown option --bogus; see quanvex --help\n"},
        {{"one.ind", "two.ind"}, "quanvex: unexpected argument two.ind; see quanvex --help\n"},
        {{"--scale", "40"}, "quanvex: --scale: takes a whole number from 1 to 16, found 40; see quanvex --help\n"},
        {{"--scale", "1.5"}, "quanvex: --scale: takes a whole number from 1 to 16, found 1.5; see quanvex --help\n"},
        {{"forms", "cube.ind", "--class", "m-3m", "--bfdh", "1.5"},
         "quanvex forms: --bfdh: takes a whole number from 1 to 100, found 1.5; see quanvex --help\n"},
        {{"--play"}, "quanvex: --play: 1 required TEXT missing; see quanvex --help\n"},
        {{"--play", ""}, "quanvex: --play: an empty name names no file; see quanvex --help\n"},
        {{"build"}, "quanvex build: PATH is required; see quanvex --help\n"},
        {{"build", "cube.ind", "--colour"}, "quanvex build: --colour requires --ps; see quanvex --help\n"},
        {{"build", "cube.ind", "--play", "s.play"}, "quanvex build: unknown option --play; see quanvex --help\n"},
        {{"--scale", "2", "build", "cube.ind"},
         "quanvex build: --play, --scale and FILE belong to the viewer, not to a command; see quanvex --help\n"},
        // A word where a command goes, that names no file and could not be a
        // path, is a command mistyped: named, with the command it is nearest to.
        {{"mesure", "x.ind"}, "quanvex: unknown command 'mesure'; did you mean measure?\n"},
        {{"biuld", "cube.ind", "--png", "cube.png"}, "quanvex: unknown command 'biuld'; did you mean build?\n"},
        {{"FORM"}, "quanvex: unknown command 'FORM'; did you mean forms?\n"},
        {{"crystal", "cube.ind"},
         "quanvex: unknown command 'crystal'; the commands are build, forms, measure and wulff; see quanvex --help\n"},
        {{"bd"}, "quanvex: unknown command 'bd'; the commands are build, forms, measure and wulff; see quanvex --help\n"},
    };
    ScratchDirectory here;
    // The source exists, so a case naming cube.ind can fail only by its usage, not by an
    // unreadable input, which also gives exit code 2.
    here.Write("cube.ind", Cube);
    for (const Case& c : cases) {
        const CommandOutcome outcome = RunCommand(here, c.arguments);
        EXPECT_EQ(outcome.exitCode, 2) << c.line;
        EXPECT_EQ(outcome.out, "");
        // Equality with the whole of standard error also proves that nothing is printed before or
        // after the one line.
        EXPECT_EQ(outcome.err, c.line);
    }
    // The biuld case names cube.png as its output: the suggested command is only told, not run.
    // The cases share one directory, so one look after the loop is enough.
    EXPECT_FALSE(std::filesystem::exists(here.path() / "cube.png"));
}

TEST(CommandLine, ExitCodesSayDoneNotWrittenOrUnreadable)
{
    ScratchDirectory here;
    here.Write("cube.ind", Cube);
    // The script itself can be read; it fails at its second line, because no directory nowhere
    // exists for the shot. That makes it an output that cannot be written, code 1.
    here.Write("tour.play", "wait 10\nshot nowhere/shot.png\n");
    // The script exists but its one line is no valid step, so it counts as an input that cannot be
    // read, code 2, just like a script that is missing.
    here.Write("bad.play", "jump 1 2\n");
    struct Case {
        std::vector<std::string> arguments;
        int exitCode;
    };
    for (const Case& c : {Case{{"build", "cube.ind", "--png", "cube.png"}, 0},
                          Case{{"build", "cube.ind", "--png", "nowhere/cube.png"}, 1},
                          Case{{"--play", "tour.play"}, 1},
                          Case{{"build", "none.ind"}, 2},
                          Case{{"--play", "none.play"}, 2},
                          Case{{"--play", "bad.play"}, 2}}) {
        const CommandOutcome outcome = RunCommand(here, c.arguments);
        EXPECT_EQ(outcome.exitCode, c.exitCode) << c.arguments.back() << ": " << outcome.err;
        // A failure has to be explained on standard error. With code 0 the text is not checked,
        // since a run that succeeds may still print a warning.
        if (c.exitCode != 0) {
            EXPECT_NE(outcome.err, "") << c.arguments.back();
        }
    }
}

// A word that names a file, or is written as a path, is the viewer's file
// even where it is a command misspelt.
TEST(CommandLine, AFileOrPathWhereACommandGoesIsTheViewersFile)
{
    ScratchDirectory here;
    // A readable crystal whose name is one letter short of measure: without the file, the same
    // word is reported as an unknown command.
    here.Write("mesure", Cube);
    here.Write("end.play", "wait 1\n");
    for (const char* file : {"mesure", "./mesure", "nothing.ind"}) {
        const CommandOutcome outcome = RunCommand(here, {"--play", "end.play", file});
        // The exit code is left open, because nothing.ind does not exist and a missing display
        // also ends the viewer with 1. What counts is that the word was not taken for a command.
        EXPECT_EQ(outcome.err.find("unknown command"), std::string::npos) << file << ": " << outcome.err;
    }
}

// The settings are read once for every output of a build, so a problem in
// them is told once, not once for each picture.
TEST(CommandLine, AProblemInTheSettingsIsToldOnceForAllTheOutputs)
{
    ScratchDirectory here;
    here.Write("cube.ind", Cube);
    // The line has a setting's name but no value that can be used, which is a warning and not a
    // failure: the build still exits with 0.
    here.Write("quanvex.cfg", "paper colour: x\r\n");
    const CommandOutcome outcome =
        RunCommand(here, {"build", "cube.ind", "--png", "a.png", "--ps", "a.ps", "--image", "a.svg", "--stl", "a.stl"});
    EXPECT_EQ(outcome.exitCode, 0);
    // Four outputs are asked for, so settings read anew for each picture would repeat this line;
    // the exact comparison allows it once.
    EXPECT_EQ(outcome.err, "quanvex build: warning: quanvex.cfg, line 1: value missing\n");
}

// Standard output on a full device: every command, and help, fail with one
// line instead of ending as if all was said.
TEST(CommandLine, StandardOutputThatCannotBeWrittenExitsWith1)
{
    ScratchDirectory here;
    here.Write("cube.ind", Cube);
    const std::filesystem::path full = here.path() / "full";
    // Making a device node usually needs special rights, so where it fails the test is skipped and
    // not counted as a failure.
    if (!testing::MakeCharacterDevice(full, testing::FullDevice))
        GTEST_SKIP() << "device nodes cannot be made here";
    // These cover the different ways to standard output: the counts of a build, a report as text
    // and as JSON, a crystal description, and the texts of --help and --version, for the program
    // and for a command.
    const std::vector<std::vector<std::string>> lines = {
        {"build", "cube.ind"},
        {"measure", "cube.ind"},
        {"measure", "cube.ind", "--json", "--faces"},
        {"forms", "cube.ind", "--class", "m-3m"},
        {"--help"},
        {"--version"},
        {"measure", "--help"},
    };
    for (const std::vector<std::string>& arguments : lines) {
        // With standard output sent to the node nothing is caught in outcome.out, so the exit code
        // and standard error are all there is to check.
        const CommandOutcome outcome = RunCommand(here, arguments, full.string());
        EXPECT_EQ(outcome.exitCode, 1) << arguments.front() << " " << arguments.back();
        EXPECT_EQ(std::count(outcome.err.begin(), outcome.err.end(), '\n'), 1) << outcome.err;
        EXPECT_NE(outcome.err.find("standard output"), std::string::npos) << outcome.err;
    }
    // The node must still be a device after all the runs, which shows that they wrote to it and
    // not to an ordinary file put in its place.
    EXPECT_TRUE(testing::IsCharacterDevice(full));
}

} // namespace
} // namespace quanvex
