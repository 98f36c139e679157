/*
 * Runs the build command as a separate program on small crystal descriptions and checks its exit
 * code, its two output texts and the files it leaves. Each test makes its own scratch directory,
 * writes the input there, goes through RunBuild and examines the outcome. Exit code 0 stands for a
 * crystal that was built, even with a warning, 2 for input or a command line that is refused, and
 * 1 for an output that cannot be written. The shape file tests chain two runs, the output of the
 * first being the input of the second.
 */
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/shell/command_run.h"

namespace quanvex {
namespace {

using testing::Outcome;
using testing::RunCommand;
using testing::ScratchDirectory;

// Runs the program with "build" and the arguments in the scratch directory.
Outcome RunBuild(const ScratchDirectory& here, const std::vector<std::string>& arguments)
{
    return RunCommand(here, "build", arguments);
}

// A cube: the cell's three lengths and three angles, the number of faces, then h k l, distance and
// colour per face. Three pairs of opposite faces at distance 1 close it, giving 6 faces and 8
// corners.
const char* const Cube = "1 1 1 90 90 90\r\n6\r\n1 0 0 1 1\r\n-1 0 0 1 2\r\n0 1 0 1 3\r\n"
                         "0 -1 0 1 4\r\n0 0 1 1 5\r\n0 0 -1 1 6\r\n";

// The names in a folder, sorted.
std::vector<std::string> Listing(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // A directory iterator promises no order, so two listings can be compared only after sorting.
    std::sort(names.begin(), names.end());
    return names;
}

TEST(BuildCommand, BuildsAFileAnywhereAndLeavesTheFolderAsItFoundIt)
{
    ScratchDirectory here;
    std::filesystem::create_directories(here.path() / "elsewhere" / "deeper");
    here.Write("elsewhere/deeper/cube.ind", Cube);
    // Taken after the input is written, so any later difference comes from the build.
    const std::vector<std::string> before = Listing(here.path());
    // The same file by a relative and by an absolute path; both must give the same result.
    for (const std::string& path : {std::string("elsewhere/deeper/cube.ind"),
                                    (here.path() / "elsewhere" / "deeper" / "cube.ind").string()}) {
        const Outcome outcome = RunBuild(here, {path});
        EXPECT_EQ(outcome.exitCode, 0);
        EXPECT_EQ(outcome.out, "6 faces, 6 present, 8 vertices\n");
        EXPECT_EQ(outcome.err, "");
        EXPECT_EQ(Listing(here.path()), before);
        // Nothing may appear beside the input either, which the listing of the top folder would
        // not show.
        EXPECT_EQ(Listing(here.path() / "elsewhere" / "deeper"), std::vector<std::string>{"cube.ind"});
    }
}

TEST(BuildCommand, DumpsLeavesTheConstructionsFilesHere)
{
    ScratchDirectory here;
    std::filesystem::create_directories(here.path() / "elsewhere");
    here.Write("elsewhere/cube.ind", Cube);
    const Outcome outcome = RunBuild(here, {"elsewhere/cube.ind", "--dumps"});
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_EQ(outcome.out, "6 faces, 6 present, 8 vertices\n");
    // The heading and its line end take 23 characters and "1: 4 1 2 4 3" another 12, together 35.
    // The shape file's first face below has the same count and corners.
    EXPECT_EQ(here.Read("CS_FCS1.dat").substr(0, 35), "corners after sorting\r\n1: 4 1 2 4 3");
    EXPECT_TRUE(here.Exists("CS_FCS0.dat"));
    EXPECT_EQ(here.Read("CS_VTX.dat").size(), 8u * 77u);   // x y z and " 1 1" per merged corner
    // The dumps go to the directory the program runs in, not to the one holding the description.
    EXPECT_FALSE(here.Exists("elsewhere/CS_VTX.dat"));
}

TEST(BuildCommand, CountsOnlyPresentFaces)
{
    ScratchDirectory here;
    // The seventh face is parallel to the first but lies at distance 3 instead of 1, so it never
    // touches the cube: it counts among the 7 faces but not among the 6 present, and the 8 corners
    // stay.
    here.Write("cut.ind", "1 1 1 90 90 90\r\n7\r\n1 0 0 1 1\r\n-1 0 0 1 2\r\n0 1 0 1 3\r\n"
                          "0 -1 0 1 4\r\n0 0 1 1 5\r\n0 0 -1 1 6\r\n1 0 0 3 7\r\n");
    const Outcome outcome = RunBuild(here, {"cut.ind"});
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_EQ(outcome.out, "7 faces, 6 present, 8 vertices\n");
}

TEST(BuildCommand, ABadFileGivesOneLineNamingFileLineAndProblem)
{
    ScratchDirectory here;
    here.Write("bad.ind", "1 1 1 90 90 90\r\n2\r\n1 0 0 1 12.0\r\n0 1 0 1 3\r\n");
    Outcome outcome = RunBuild(here, {"bad.ind"});
    EXPECT_EQ(outcome.exitCode, 2);
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(outcome.err, "bad.ind, line 3: colour must be a whole number, found 12.0\n");

    outcome = RunBuild(here, {"missing.ind"});
    EXPECT_EQ(outcome.exitCode, 2);
    EXPECT_EQ(outcome.err, "missing.ind: the file does not exist\n");

    here.Write("flat.ind", "1 1 1 90 180 90\r\n0\r\n");
    outcome = RunBuild(here, {"flat.ind"});
    EXPECT_EQ(outcome.exitCode, 2);
    EXPECT_EQ(outcome.err, "flat.ind, line 1: the cell angle beta must lie between 0 and 180 degrees, found 180\n");
}

TEST(BuildCommand, AnOpenCrystalIsBuiltWithAWarning)
{
    ScratchDirectory here;
    here.Write("open.ind", "1 1 1 90 90 90\r\n3\r\n1 0 0 1 1\r\n0 1 0 1 2\r\n0 0 1 1 3\r\n");
    const Outcome outcome = RunBuild(here, {"open.ind"});
    EXPECT_EQ(outcome.exitCode, 0);
    // Three planes at right angles meet in a single point, which gives 1 vertex. None of them has
    // an outline of its own, so 0 are present.
    EXPECT_EQ(outcome.out, "3 faces, 0 present, 1 vertices\n");
    // An open crystal is a warning on the error output, and the exit code stays 0; the direction
    // names a side that no face bounds.
    EXPECT_EQ(outcome.err, "open.ind: warning: the faces do not close the crystal towards [0 0 -1]\n");
}

TEST(BuildCommand, CommandLinesItCannotTakeExitWith2)
{
    ScratchDirectory here;
    here.Write("cube.ind", Cube);
    // The four cases are no file at all, an unknown option, two files and an empty file name.
    for (const std::vector<std::string>& arguments :
         std::vector<std::vector<std::string>>{{}, {"cube.ind", "--no-such-option"}, {"cube.ind", "cube.ind"}, {""}}) {
        const Outcome outcome = RunBuild(here, arguments);
        EXPECT_EQ(outcome.exitCode, 2);
        EXPECT_EQ(outcome.out, "");
        EXPECT_NE(outcome.err, "");
    }
    EXPECT_EQ(RunBuild(here, {"--no-such-option", "cube.ind"}).err, "quanvex build: unknown option --no-such-option; see quanvex --help\n");
}

TEST(BuildCommand, EveryBundledExampleBuildsWithAllFacesClosed)
{
    ScratchDirectory here;
    const std::filesystem::path examples = std::filesystem::path(QUANVEX_SOURCE_DIR) / "examples" / "SHAPE";
    // Counts the files tried, so that an empty or renamed folder fails the test instead of passing
    // without a single build.
    int built = 0;
    for (const auto& entry : std::filesystem::directory_iterator(examples)) {
        const std::string extension = entry.path().extension().string();
        if (extension != ".IND" && extension != ".ind")
            continue;
        const Outcome outcome = RunBuild(here, {entry.path().string()});
        EXPECT_EQ(outcome.exitCode, 0) << entry.path();
        // An empty error text also rules out the warning about an open crystal, which would leave
        // the exit code at 0.
        EXPECT_EQ(outcome.err, "") << entry.path();
        ++built;
    }
    EXPECT_GT(built, 0);
}

TEST(BuildCommand, ShapeFileOfTheCubeRightAfterLoading)
{
    ScratchDirectory here;
    here.Write("cube.ind", Cube);
    const Outcome outcome = RunBuild(here, {"cube.ind", "--shp", "cube.shp"});
    ASSERT_EQ(outcome.exitCode, 0) << outcome.err;
    const std::string shape = here.Read("cube.shp");
    // The description first, then planes, magnified vertices and corner lists.
    EXPECT_EQ(shape.substr(0, std::string(Cube).size()), Cube);
    // The plane keeps its distance of 1.000 while the corners stand at 5.000, so only the vertices
    // are magnified. A corner list gives the count 4, the corners 1 2 4 3 and then the first again
    // to close the outline.
    for (const char* line : {"\r\ncartesian hkl:\r\n -1.000\t  0.000\t -0.000\t  1.000\r\n",
                             "\r\n8  vertices\r\n -5.000\t  5.000\t -5.000\r\n",
                             "\r\n6  faces\r\n  4  1  2  4  3  1\r\n"})
        EXPECT_NE(shape.find(line), std::string::npos) << line;
}

TEST(BuildCommand, AShapeFileIsReadInsteadOfBuiltAndWritesBackTheSame)
{
    ScratchDirectory here;
    here.Write("cube.ind", Cube);
    ASSERT_EQ(RunBuild(here, {"cube.ind", "--shp", "cube.shp", "--dumps"}).exitCode, 0);
    // The first run left this dump; it has to go, or its presence after the second run would say
    // nothing.
    std::filesystem::remove(here.path() / "CS_VTX.dat");
    const Outcome outcome = RunBuild(here, {"cube.shp", "--shp", "again.shp", "--dumps"});
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
    EXPECT_EQ(outcome.out, "6 faces, 6 present, 8 vertices\n");
    // Read, not built: no scratch file, and not magnified a second time.
    EXPECT_FALSE(here.Exists("CS_VTX.dat"));
    // Equal to the byte: a rebuilt or twice magnified crystal would show in the vertices.
    EXPECT_EQ(here.Read("again.shp"), here.Read("cube.shp"));
}

TEST(BuildCommand, ABadShapeFileOrTargetIsReported)
{
    ScratchDirectory here;
    here.Write("cube.ind", Cube);
    // One more than the limit of 1000. The count alone is enough to refuse the file, which holds
    // no faces at all.
    here.Write("bad.shp", "1 1 1 90 90 90\r\n1001\r\n");
    Outcome outcome = RunBuild(here, {"bad.shp"});
    EXPECT_EQ(outcome.exitCode, 2);
    EXPECT_EQ(outcome.err, "bad.shp, line 2: 1001 faces, at most 1000 can be held\n");
    outcome = RunBuild(here, {"cube.ind", "--shp", "no_such_directory/cube.shp"});
    // Exit code 1 keeps a failed output apart from the refused input above, which gives 2.
    EXPECT_EQ(outcome.exitCode, 1) << "an output that cannot be written";
    EXPECT_NE(outcome.err.find("no_such_directory/cube.shp: could not be written"), std::string::npos);
}

} // namespace
} // namespace quanvex
