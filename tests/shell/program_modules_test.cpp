// The window host and the picture writers are modules the program opens only
// when it needs them: batch and scripted runs never map the windowing
// libraries, nor cairo's and tinygltf's unless a picture or a glTF model is
// written; a missing or broken module is named in one line.
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/model/scratch_directory.h"

namespace quanvex {
namespace {

using testing::ScratchDirectory;

// What a command left behind. The exit code stays -1 when the shell itself was ended by a signal,
// so no test that expects 0 or 1 can pass by accident.
struct Outcome {
    int exitCode = -1;
    std::string err;
};

// Runs a shell command line in the scratch directory, standard error kept.
Outcome RunInScratch(const ScratchDirectory& here, const std::string& commandLine)
{
    // The two redirections at the end bind to the last command of the line. A command line with a
    // redirection of its own must therefore stand in parentheses, or its output would go to
    // /dev/null instead.
    const std::string command = "cd '" + here.path().string() + "' && " + commandLine + " >/dev/null 2>stderr.txt";
    const int status = std::system(command.c_str());
    // system() gives a wait status, not the exit code: on Linux an exit with 1 arrives as 256, so
    // the code has to be unpacked before it is compared.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, here.Read("stderr.txt")};
}

// The count line, 6, matches the six face lines, and opposite faces at distance 1 close the solid.
// The last number differs from face to face, 1 to 6.
const char* const Cube = "1 1 1 90 90 90\r\n6\r\n1 0 0 1 1\r\n-1 0 0 1 2\r\n0 1 0 1 3\r\n"
                         "0 -1 0 1 4\r\n0 0 1 1 5\r\n0 0 -1 1 6\r\n";

TEST(WindowModule, BatchAndScriptedRunsLoadNoWindowingLibrary)
{
    ScratchDirectory here;
    here.Write("cube.ind", Cube);
    here.Write("tour.play", "wait 100\r\n");
    // The quotes are for the shell, so that a build directory with a space in its path still
    // works.
    const std::string program = std::string("'") + QUANVEX_PROGRAM + "'";
    // The dynamic loader lists every library it opens.
    for (const std::string& arguments : {std::string("build cube.ind --png cube.png"), std::string("--play tour.play")}) {
        // The variable stands before the program's name and so applies to that one command. The
        // loader writes its list to standard error, which RunInScratch keeps in err.
        const Outcome outcome = RunInScratch(here, "LD_DEBUG=files " + program + " " + arguments);
        EXPECT_EQ(outcome.exitCode, 0) << arguments;
        // This is the control for the two checks below: were the loader's list empty, they would
        // pass without having shown anything. libpng is expected in both runs.
        EXPECT_NE(outcome.err.find("libpng"), std::string::npos) << "the loader's list is there: " << arguments;
        EXPECT_EQ(outcome.err.find("libSDL2"), std::string::npos) << arguments;
        EXPECT_EQ(outcome.err.find("libquanvex_window"), std::string::npos) << arguments;
    }
}

TEST(WindowModule, AMissingModuleIsNamedAndTheWindowRunEndsWith1)
{
    ScratchDirectory here;
    // The program alone, without the module beside it.
    std::filesystem::copy_file(QUANVEX_PROGRAM, here.path() / "quanvex");
    // Started without arguments the program wants its window, and so the module. The copy is run,
    // not QUANVEX_PROGRAM itself, because the built program has the window module in its own
    // directory.
    const Outcome outcome = RunInScratch(here, "./quanvex");
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_NE(outcome.err.find("quanvex: the window module libquanvex_window.so is missing"), std::string::npos)
        << outcome.err;
    // One newline in the whole of standard error means one line of message, with nothing from the
    // loader or the shell around it.
    EXPECT_EQ(std::count(outcome.err.begin(), outcome.err.end(), '\n'), 1) << outcome.err;
}

// Libraries only the picture module brings in, and only the space-group module.
const std::vector<std::string> PictureLibraries = {"libquanvex_pictures", "libcairo", "libfontconfig",
                                                   "libtinygltf", "libpixman", "libfreetype"};
// The names are looked for as parts of the text, without ".so" or a version: "libcairo" also
// matches "libcairo.so.2".
const std::vector<std::string> SpaceGroupLibraries = {"libquanvex_spacegroups", "libsymspg", "libgomp"};

std::string BundledQuartz()
{
    return std::string(QUANVEX_SOURCE_DIR) + "/examples/SHAPE/QUARTZ.IND";
}

// The names of the libraries among text that are found in it.
std::vector<std::string> Found(const std::string& text, const std::vector<std::string>& libraries)
{
    // The result keeps the order of the list, not that of the text. A full match can thus be
    // compared with the list itself by ElementsAreArray, which minds the order.
    std::vector<std::string> found;
    for (const std::string& library : libraries)
        if (text.find(library) != std::string::npos)
            found.push_back(library);
    return found;
}

using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// Reads the program's dynamic section without running it. A library named there would be mapped at
// every start, whatever the program was asked to do.
TEST(ProgramModules, TheProgramNeedsNoLibraryOfAModule)
{
    ScratchDirectory here;
    // The parentheses keep readelf's output in needed.txt. Without them the ">/dev/null" added by
    // RunInScratch would come later on the same command and win, leaving the file empty.
    const Outcome outcome =
        RunInScratch(here, std::string("(readelf -d '") + QUANVEX_PROGRAM + "' >needed.txt)");
    ASSERT_EQ(outcome.exitCode, 0) << outcome.err;
    const std::string needed = here.Read("needed.txt");
    // Shows that readelf did list dependencies, so that the empty results below mean something.
    EXPECT_NE(needed.find("(NEEDED)"), std::string::npos) << needed;
    EXPECT_THAT(Found(needed, PictureLibraries), IsEmpty()) << needed;
    EXPECT_THAT(Found(needed, SpaceGroupLibraries), IsEmpty()) << needed;
    EXPECT_EQ(needed.find("libSDL2"), std::string::npos) << needed;
}

TEST(ProgramModules, OtherOutputsMapNoLibraryOfAModule)
{
    ScratchDirectory here;
    const Outcome outcome =
        RunInScratch(here, "LD_DEBUG=files '" + std::string(QUANVEX_PROGRAM) + "' build '" + BundledQuartz() +
                               "' --png q.png --shp q.shp --ps q.ps --stl q.stl --obj q.obj");
    EXPECT_EQ(outcome.exitCode, 0);
    // Six files from five options: "--obj" writes q.mtl beside q.obj.
    for (const char* written : {"q.png", "q.shp", "q.ps", "q.stl", "q.obj", "q.mtl"})
        EXPECT_TRUE(here.Exists(written)) << written;
    EXPECT_NE(outcome.err.find("libpng"), std::string::npos) << "the loader's list is there";
    EXPECT_THAT(Found(outcome.err, PictureLibraries), IsEmpty());
    EXPECT_THAT(Found(outcome.err, SpaceGroupLibraries), IsEmpty());
    EXPECT_EQ(outcome.err.find("libquanvex_window"), std::string::npos);
}

TEST(PictureModule, APictureOrAGlbModelOpensTheModule)
{
    ScratchDirectory here;
    // Each output has a run of its own, since in a shared run one of them could open the module
    // for both. Either one brings in the whole list, so the SVG run maps libtinygltf too.
    for (const std::string& output : {std::string("--image q.svg"), std::string("--glb q.glb")}) {
        const Outcome outcome = RunInScratch(
            here, "LD_DEBUG=files '" + std::string(QUANVEX_PROGRAM) + "' build '" + BundledQuartz() + "' " + output);
        EXPECT_EQ(outcome.exitCode, 0) << output;
        EXPECT_THAT(Found(outcome.err, PictureLibraries), ElementsAreArray(PictureLibraries)) << output;
        EXPECT_THAT(Found(outcome.err, SpaceGroupLibraries), IsEmpty()) << output;
    }
    // rfind with position 0 tests the start of the text and nowhere else. An SVG begins with its
    // XML declaration, a binary glTF file with the four letters "glTF".
    EXPECT_EQ(here.Read("q.svg").rfind("<?xml", 0), 0u);
    EXPECT_EQ(here.Read("q.glb").rfind("glTF", 0), 0u);
}

// Without a usable module the picture and the glTF model are each named in one
// line and not written; the other outputs are.
TEST(PictureModule, AMissingOrBrokenModuleFailsItsOutputsOnly)
{
    struct Case {
        const char* what;
        const char* besideProgram;   // what lies beside the program as the module, or nothing
        std::string reason;
    };
    const std::vector<Case> cases = {
        {"missing", nullptr, "the picture module libquanvex_pictures.so is missing (looked in "},
        {"not a shared object", "not an ELF file\n", "/libquanvex_pictures.so cannot be loaded: "},
        {"another module", "window", "libquanvex_pictures.so is not a picture module of this program"},
    };
    for (const Case& each : cases) {
        ScratchDirectory here;
        here.Write("cube.ind", Cube);
        std::filesystem::copy_file(QUANVEX_PROGRAM, here.path() / "quanvex");
        const std::filesystem::path module = here.path() / "libquanvex_pictures.so";
        // "window" is a marker here, not file content: the real window module is copied under the
        // picture module's name. It is a valid shared object, so it gets past the loader and has
        // to be refused for being the wrong module.
        if (each.besideProgram != nullptr && std::string(each.besideProgram) == "window")
            std::filesystem::copy_file(std::filesystem::path(QUANVEX_PROGRAM).parent_path() / "libquanvex_window.so",
                                       module);
        else if (each.besideProgram != nullptr)
            here.Write("libquanvex_pictures.so", each.besideProgram);
        // Outputs that need the module alternate with those that don't, so a failed c.svg must not
        // keep c.stl, c.glb or c.obj from being tried.
        const Outcome outcome =
            RunInScratch(here, "./quanvex build cube.ind --image c.svg --stl c.stl --glb c.glb --obj c.obj");
        EXPECT_EQ(outcome.exitCode, 1) << each.what;
        for (const std::string output : {"c.svg", "c.glb"})
            EXPECT_NE(outcome.err.find("quanvex build: " + output + ": "), std::string::npos) << each.what;
        // Two lines in all, one for c.svg and one for c.glb; the STL and OBJ files add none.
        EXPECT_EQ(std::count(outcome.err.begin(), outcome.err.end(), '\n'), 2) << each.what << ": " << outcome.err;
        const std::size_t first = outcome.err.find(each.reason);
        EXPECT_NE(first, std::string::npos) << each.what << ": " << outcome.err;
        // Searching on from just after the first match proves that the reason is given twice, once
        // for each output that failed.
        EXPECT_NE(outcome.err.find(each.reason, first + 1), std::string::npos) << each.what << ": " << outcome.err;
        EXPECT_FALSE(here.Exists("c.svg")) << each.what;
        EXPECT_FALSE(here.Exists("c.glb")) << each.what;
        EXPECT_TRUE(here.Exists("c.stl") && here.Exists("c.obj")) << each.what;
    }
}

TEST(SpaceGroupModule, ASymbolOpensTheModule)
{
    ScratchDirectory here;
    here.Write("cube.ind", Cube);
    // A single face, (100), from which the symbol's symmetry has to make the others.
    here.Write("form.ind", "1 1 1 90 90 90\r\n1\r\n1 0 0 1 1\r\n");
    for (const std::string& arguments : {std::string("build cube.ind --class m-3m --stl c.stl"),
                                         std::string("forms form.ind --space-group Ia-3d -o g.ind")}) {
        const Outcome outcome = RunInScratch(here, "LD_DEBUG=files '" + std::string(QUANVEX_PROGRAM) + "' " + arguments);
        EXPECT_EQ(outcome.exitCode, 0) << arguments;
        EXPECT_THAT(Found(outcome.err, SpaceGroupLibraries), ElementsAreArray(SpaceGroupLibraries)) << arguments;
        EXPECT_THAT(Found(outcome.err, PictureLibraries), IsEmpty()) << arguments;
    }
    EXPECT_TRUE(here.Exists("c.stl"));
    // The count line has grown from 1 to 6: under the cubic group the face (100) becomes all six
    // faces of the cube. The line ends on both sides keep a 6 within another line from matching.
    EXPECT_NE(here.Read("g.ind").find("\r\n6\r\n"), std::string::npos) << "the form {100} of six faces:\n"
                                                                      << here.Read("g.ind");
}

// Without the module a command given a symbol does nothing: one line, exit 1.
TEST(SpaceGroupModule, AMissingModuleEndsTheCommandWith1)
{
    ScratchDirectory here;
    here.Write("cube.ind", Cube);
    std::filesystem::copy_file(QUANVEX_PROGRAM, here.path() / "quanvex");
    // The first entry is spelled as a pair to fix the type of the list; the plain braces after it
    // are converted to that type.
    for (const auto& [command, arguments] : {std::pair{"build", " cube.ind --class m-3m --stl c.stl"},
                                             {"forms", " cube.ind --space-group Ia-3d -o g.ind"},
                                             {"measure", " cube.ind --class Oh"}}) {
        const Outcome outcome = RunInScratch(here, std::string("./quanvex ") + command + arguments);
        EXPECT_EQ(outcome.exitCode, 1) << command;
        // The message must open with the name of the command that was run, as in "quanvex forms:
        // ", so the position asked for is 0 and not just any match.
        EXPECT_EQ(outcome.err.rfind(std::string("quanvex ") + command +
                                        ": the space-group module libquanvex_spacegroups.so is missing (looked in ",
                                    0),
                  0u)
            << outcome.err;
        EXPECT_EQ(std::count(outcome.err.begin(), outcome.err.end(), '\n'), 1) << outcome.err;
    }
    // Checked once after the loop, as all three commands share the directory. "measure" is given
    // no output file, so there are two names to look for.
    EXPECT_FALSE(here.Exists("c.stl"));
    EXPECT_FALSE(here.Exists("g.ind"));
}

} // namespace
} // namespace quanvex
