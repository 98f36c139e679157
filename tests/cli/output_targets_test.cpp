// Every output of every command, written to names that are not ordinary
// files: devices stay devices, a pipe gets the output, a link stays a link
// and what it leads to gets the output. A name is taken with its letters as
// given, and an output that is the run's input or another of its outputs is
// refused before anything is written.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "tests/cli/command_run.h"
#include "tests/model/scratch_directory.h"
#include "tests/platform/special_files.h"

namespace quanvex {
namespace {

namespace fs = std::filesystem;
using testing::CommandOutcome;
using testing::FullDevice;
using testing::IsCharacterDevice;
using testing::MakeCharacterDevice;
using testing::NullDevice;
using testing::PipeReader;
using testing::RunCommand;
using testing::ScratchDirectory;

const char* const Cube = "1 1 1 90 90 90\r\n6\r\n1 0 0 1 9\r\n-1 0 0 1 9\r\n0 1 0 1 10\r\n"
                         "0 -1 0 1 10\r\n0 0 1 1 12\r\n0 0 -1 1 12\r\n";

struct OutputKind {
    const char* name;
    std::vector<std::string> command;   // the words before the output's name
    const char* extension;              // of the output's name, which can choose its format
    std::string opening;                // how every such output begins
};

std::ostream& operator<<(std::ostream& out, const OutputKind& kind) { return out << kind.name; }

const OutputKind Kinds[] = {
    {"shape file", {"build", "cube.ind", "--shp"}, ".shp", "1 1 1 90 90 90\r\n"},
    {"page", {"build", "cube.ind", "--ps"}, ".ps", "%!"},
    {"screen picture", {"build", "cube.ind", "--png"}, ".png", "\x89PNG"},
    {"svg picture", {"build", "cube.ind", "--image"}, ".svg", "<?xml"},
    {"pdf picture", {"build", "cube.ind", "--image"}, ".pdf", "%PDF"},
    {"png picture", {"build", "cube.ind", "--image"}, ".png", "\x89PNG"},
    {"stl model", {"build", "cube.ind", "--stl"}, ".stl", "QUANVEX crystal"},
    {"obj model", {"build", "cube.ind", "--obj"}, ".obj", "# QUANVEX crystal"},
    {"glb model", {"build", "cube.ind", "--glb"}, ".glb", "glTF"},
    {"stereogram", {"build", "cube.ind", "--stereogram"}, ".svg", "<?xml"},
    {"paper net", {"build", "cube.ind", "--net"}, ".pdf", "%PDF"},
    {"twin model", {"build", "cube.ind", "--twin-plane", "1,1,1", "--stl"}, ".stl", "QUANVEX"},
    {"forms description", {"forms", "cube.ind", "--class", "m-3m", "-o"}, ".ind", "1"},
};

class OutputTargets : public ::testing::TestWithParam<OutputKind> {
protected:
    OutputTargets() { here_.Write("cube.ind", Cube); }

    // The command with its output named name, read from input, and more words after.
    CommandOutcome WriteTo(const std::string& name, const std::string& input = "cube.ind",
                           const std::vector<std::string>& more = {}) const
    {
        std::vector<std::string> arguments = GetParam().command;
        std::replace(arguments.begin(), arguments.end(), std::string("cube.ind"), input);
        arguments.push_back(name);
        arguments.insert(arguments.end(), more.begin(), more.end());
        return RunCommand(here_, arguments);
    }
    bool Builds() const { return GetParam().command.front() == "build"; }
    // The option of a second output of the same run, of another kind (a
    // twin has no shape file).
    std::string OtherOutput() const
    {
        const std::vector<std::string>& command = GetParam().command;
        if (std::find(command.begin(), command.end(), "--twin-plane") != command.end())
            return "--glb";
        return std::string(GetParam().extension) == ".shp" ? "--stl" : "--shp";
    }
    std::string Named(const char* stem) const { return std::string(stem) + GetParam().extension; }

    // The names the folder holds besides the description and its SHAPE folder.
    std::set<std::string> Left() const
    {
        std::set<std::string> names;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(here_.path()))
            names.insert(entry.path().lexically_relative(here_.path()).string());
        names.erase("cube.ind");
        names.erase("SHAPE");
        return names;
    }

    ScratchDirectory here_;
};

TEST_P(OutputTargets, DevicesAreWrittenWhereTheyAreAndAFullOneIsAFailure)
{
    if (!MakeCharacterDevice(here_.path() / Named("null"), NullDevice) ||
        !MakeCharacterDevice(here_.path() / Named("full"), FullDevice))
        GTEST_SKIP() << "device nodes cannot be made here";

    const CommandOutcome toNull = WriteTo(Named("null"));
    EXPECT_EQ(toNull.exitCode, 0) << toNull.err;
    EXPECT_EQ(toNull.err, "");

    const CommandOutcome toFull = WriteTo(Named("full"));
    EXPECT_EQ(toFull.exitCode, 1);
    EXPECT_EQ(std::count(toFull.err.begin(), toFull.err.end(), '\n'), 1) << toFull.err;
    EXPECT_NE(toFull.err.find(Named("full")), std::string::npos) << toFull.err;

    EXPECT_TRUE(IsCharacterDevice(here_.path() / Named("null")));
    EXPECT_TRUE(IsCharacterDevice(here_.path() / Named("full")));
    // Nothing beside them either: no temporary file, no material library.
    EXPECT_EQ(Left(), (std::set<std::string>{Named("null"), Named("full")}));
}

TEST_P(OutputTargets, APipeGetsTheOutput)
{
    PipeReader pipe(here_.path() / Named("pipe"));
    ASSERT_TRUE(pipe.made());
    const CommandOutcome run = WriteTo(Named("pipe"));
    EXPECT_EQ(run.exitCode, 0) << run.err;
    const std::string received = pipe.Take();
    EXPECT_EQ(received.substr(0, GetParam().opening.size()), GetParam().opening);
    EXPECT_TRUE(fs::is_fifo(here_.path() / Named("pipe")));
    EXPECT_EQ(Left(), (std::set<std::string>{Named("pipe")}));
}

// A link, a chain of links through another folder and a link to a name not
// there yet: each link stays as it is, and the file at the end gets the output.
TEST_P(OutputTargets, LinksStayAndWhatTheyLeadToGetsTheOutput)
{
    const std::string target = "real/" + Named("out");
    const struct {
        std::vector<std::pair<std::string, std::string>> chain;   // link, what it holds
        bool targetThere;
    } cases[] = {
        {{{Named("link"), target}}, true},
        {{{Named("first"), "sub/" + Named("second")}, {"sub/" + Named("second"), "../" + target}}, true},
        {{{Named("dangling"), target}}, false},
    };
    for (const auto& c : cases) {
        fs::create_directories(here_.path() / "real");
        fs::create_directories(here_.path() / "sub");
        std::set<std::string> expected{"real", "sub", target};
        if (c.targetThere)
            here_.Write(target, "an older output");
        for (const auto& [link, text] : c.chain) {
            fs::create_symlink(text, here_.path() / link);
            expected.insert(link);
        }
        const std::string& first = c.chain.front().first;
        const CommandOutcome run = WriteTo(first);
        EXPECT_EQ(run.exitCode, 0) << first << ": " << run.err;
        EXPECT_EQ(here_.Read(target).substr(0, GetParam().opening.size()), GetParam().opening) << first;
        for (const auto& [link, text] : c.chain) {
            EXPECT_TRUE(fs::is_symlink(here_.path() / link)) << link;
            EXPECT_EQ(fs::read_symlink(here_.path() / link).string(), text) << link;
        }
        // An OBJ model's library lies beside the model the link leads to.
        if (std::string(GetParam().extension) == ".obj")
            expected.insert("real/out.mtl");
        EXPECT_EQ(Left(), expected) << first;
        for (const auto& [link, text] : c.chain)
            fs::remove(here_.path() / link);
        fs::remove_all(here_.path() / "real");
        fs::remove_all(here_.path() / "sub");
    }
}

// One line names both, the exit code is 2, and nothing is written.
void ExpectRefused(const CommandOutcome& run, const std::string& output, const std::string& other)
{
    EXPECT_EQ(run.exitCode, 2) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_NE(run.err.find(output), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(other), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
}

// The input by its own name, by a link, by a hard link and through a linked
// folder: the input stays as it was and nothing else is written.
TEST_P(OutputTargets, AnOutputThatIsTheInputIsRefused)
{
    const std::string input = Named("crystal");
    here_.Write(input, Cube);
    fs::create_symlink(input, here_.path() / Named("link"));
    fs::create_hard_link(here_.path() / input, here_.path() / Named("hard"));
    fs::create_directory_symlink(".", here_.path() / "folder");
    const std::set<std::string> before = Left();
    for (const std::string& output : {input, Named("link"), Named("hard"), "folder/" + input}) {
        ExpectRefused(WriteTo(output, input), output, input);
        EXPECT_EQ(here_.Read(input), Cube) << output;
        EXPECT_EQ(Left(), before) << output;
    }
}

// Two outputs of one run: one name twice, a link and what it leads to, and a
// name not there yet reached through a linked folder.
TEST_P(OutputTargets, TwoOutputsOfOneFileAreRefused)
{
    if (!Builds())
        GTEST_SKIP() << "one output only";
    const std::string other = OtherOutput();
    here_.Write(Named("old"), "an older output");
    fs::create_symlink(Named("old"), here_.path() / Named("link"));
    fs::create_directory_symlink(".", here_.path() / "folder");
    const std::set<std::string> before = Left();
    const std::pair<std::string, std::string> cases[] = {
        {Named("new"), Named("new")},
        {Named("old"), Named("link")},
        {Named("new"), "folder/" + Named("new")},
    };
    for (const auto& [first, second] : cases) {
        ExpectRefused(WriteTo(first, "cube.ind", {other, second}), first, second);
        EXPECT_EQ(here_.Read(Named("old")), "an older output") << first << " " << second;
        EXPECT_EQ(Left(), before) << first << " " << second;
    }
}

// Written in place, a device may take two outputs of one run.
TEST_P(OutputTargets, ADeviceMayTakeTwoOutputs)
{
    if (!Builds())
        GTEST_SKIP() << "one output only";
    if (!MakeCharacterDevice(here_.path() / Named("null"), NullDevice))
        GTEST_SKIP() << "device nodes cannot be made here";
    const CommandOutcome run = WriteTo(Named("null"), "cube.ind", {OtherOutput(), Named("null")});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(IsCharacterDevice(here_.path() / Named("null")));
    EXPECT_EQ(Left(), std::set<std::string>{Named("null")});
}

// "echo ORIGINAL > cube.stl; quanvex build CUBE.IND --stl CUBE.stl" makes
// CUBE.stl and leaves cube.stl: names are not matched in another case.
TEST_P(OutputTargets, TheNameIsTakenWithItsLettersAsGiven)
{
    here_.Write(Named("out"), "ORIGINAL");
    const CommandOutcome run = WriteTo(Named("OUT"), "CUBE.IND");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(here_.Read(Named("out")), "ORIGINAL");
    EXPECT_EQ(here_.Read(Named("OUT")).substr(0, GetParam().opening.size()), GetParam().opening);
    std::set<std::string> expected{Named("out"), Named("OUT")};
    if (std::string(GetParam().extension) == ".obj")
        expected.insert("OUT.mtl");
    EXPECT_EQ(Left(), expected);
}

INSTANTIATE_TEST_SUITE_P(EveryOutput, OutputTargets, ::testing::ValuesIn(Kinds),
                         [](const ::testing::TestParamInfo<OutputKind>& info) {
                             std::string name;
                             for (char c : std::string(info.param.name))
                                 if (c != ' ')
                                     name += c;
                             return name;
                         });

} // namespace
} // namespace quanvex
