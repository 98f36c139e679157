// Pages written as files into "PS\" of a scratch working directory, and every
// kind of page rendered by Ghostscript.
#include "postscript/ps_picture.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ghostscript_render.h"
#include "page_fixture.h"

namespace quanvex {
namespace {

namespace fs = std::filesystem;
using pagetest::Cube;
using pagetest::ReadWhole;
using pagetest::RenderWithGhostscript;
using pagetest::Rendering;
using pagetest::FixedHooks;

// Runs each test in a fresh, empty working directory.
class PageFileTest : public ::testing::Test {
protected:
    // A fatal failure here skips the test body, but TearDown still runs, so previous_ is set
    // before anything can fail.
    void SetUp() override
    {
        previous_ = fs::current_path();
        std::string pattern = (fs::temp_directory_path() / "quanvex-ps-XXXXXX").string();
        // mkdtemp replaces the six X characters inside pattern itself, so directory_ can take the
        // finished name only after this call.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        directory_ = pattern;
        fs::current_path(directory_);
    }
    void TearDown() override
    {
        // The process leaves the scratch directory before it is deleted, and later tests start
        // from the directory this one found. The error_code form of remove_all keeps a failed
        // cleanup from throwing.
        fs::current_path(previous_);
        std::error_code ignored;
        fs::remove_all(directory_, ignored);
    }

    fs::path directory_;

private:
    fs::path previous_;
};

TEST_F(PageFileTest, EveryKindOfPageRendersWithoutErrorAndShowsTheCrystal)
{
    struct Case {
        const char* name;
        RenderMode mode;
        bool colour;
        bool labels;
        bool stereo;
        bool perspective;
    };
    // The first eight rows take each of the four render modes once without colour and once with
    // it. The last three add stereo with labels, labels alone, and perspective with labels.
    const std::vector<Case> cases = {
        {"BW_SHADE.PS", RenderMode::Shading, false, false, false, false},
        {"CO_SHADE.PS", RenderMode::Shading, true, false, false, false},
        {"BW_TRANS.PS", RenderMode::Transparent, false, false, false, false},
        {"CO_TRANS.PS", RenderMode::Transparent, true, false, false, false},
        {"BW_SOLID.PS", RenderMode::Solid, false, false, false, false},
        {"CO_SOLID.PS", RenderMode::Solid, true, false, false, false},
        {"BW_USER.PS", RenderMode::UserColours, false, false, false, false},
        {"CO_USER.PS", RenderMode::UserColours, true, false, false, false},
        {"STEREO.PS", RenderMode::Shading, true, true, true, false},
        {"LABELS.PS", RenderMode::Solid, false, true, false, false},
        {"PERSP.PS", RenderMode::Shading, false, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Model and view are built anew for each row, because writing a page changes the view and
        // one case must not leak into the next.
        CrystalModel model = Cube();
        ViewSettings view;
        view.renderMode = c.mode;
        view.labelAll = c.labels;
        view.perspectiveOn = c.perspective;
        view.perspectiveFactor = 0.2f;
        if (c.stereo) {
            view.stereoOn = true;
            view.stereoAngle = 3.0f;
            view.stereoScale = 5.0f;
        }
        view.postScriptOutput = true;
        PostScriptSettings settings;
        settings.psFileName = c.name;
        settings.psColour = c.colour;
        settings.psShadeHue = 0.6f;
        // The title holds one backslash, a balanced pair of parentheses and an unbalanced ")" and
        // "(". Copied raw into a PostScript string, the lone ")" would end the string early and
        // Ghostscript would stop at the word AND.
        settings.psTitle = "A (TEST) TITLE \\ WITH ) AND (";
        const PsPageResult result = WritePostScriptPicture(model, view, settings, PanNone, FixedHooks());
        ASSERT_TRUE(result.ok()) << result.Message();
        EXPECT_FALSE(view.postScriptOutput);
        const Rendering rendering = RenderWithGhostscript(directory_ / "PS" / c.name);
        EXPECT_EQ(rendering.exitCode, 0) << rendering.messages;
        EXPECT_EQ(rendering.messages.find("Error"), std::string::npos) << rendering.messages;
        // At 50 dots per inch the page of 598 by 840 points gives 598 * 50 / 72 = 415.3 and 840 *
        // 50 / 72 = 583.3 pixels, both cut to whole numbers.
        EXPECT_EQ(rendering.width, 415);
        EXPECT_EQ(rendering.height, 583);
        // The band covers rows 97 to 512, so 50 pixels is a tiny part of 415 * 416. The check asks
        // only that something was drawn, not that it is right.
        EXPECT_GT(rendering.pictureInk, 50) << "the picture band is blank";
    }
}

TEST_F(PageFileTest, APageOfNoFacesHasABlankPictureBand)
{
    CrystalModel model;
    ViewSettings view;
    const PsPageResult result = WritePostScriptPicture(model, view, PostScriptSettings{}, PanNone, FixedHooks());
    ASSERT_TRUE(result.ok()) << result.Message();
    const Rendering rendering = RenderWithGhostscript(directory_ / "PS" / "SHAPE.PS");
    EXPECT_EQ(rendering.exitCode, 0) << rendering.messages;
    EXPECT_EQ(rendering.pictureInk, 0);
    // A rendering that never happened would also report zero ink, since that is the field's
    // starting value. The exit code and this height show that a real image was counted.
    EXPECT_EQ(rendering.height, 583);
}

TEST_F(PageFileTest, TheDirectoryIsMadeWhenMissingAndAnExistingPageIsReplaced)
{
    CrystalModel model = Cube();
    ViewSettings view;
    ASSERT_FALSE(fs::exists("PS"));
    ASSERT_TRUE(WritePostScriptPicture(model, view, PostScriptSettings{}, PanNone, FixedHooks()).ok());
    const std::string first = ReadWhole("PS/SHAPE.PS");
    EXPECT_EQ(first.substr(0, 39), "%!   Created By Korvint Pradl's ZIRK \r\n");

    // A longer old file in any case of its name is emptied, not appended to.
    fs::remove("PS/SHAPE.PS");
    // The temporary stream is closed at the end of the statement, so all 20000 bytes are on disk
    // before the page is written.
    std::ofstream("PS/shape.ps") << std::string(20000, 'x');
    ASSERT_TRUE(WritePostScriptPicture(model, view, PostScriptSettings{}, PanNone, FixedHooks()).ok());
    // Equality with the first page also requires that two runs with the same input and hooks give
    // the same bytes.
    EXPECT_EQ(ReadWhole("PS/shape.ps"), first);
}

TEST_F(PageFileTest, ANameThatLeavesTheDirectoryIsRefused)
{
    CrystalModel model = Cube();
    ViewSettings view;
    // The flag is raised first so that the check below can see a refused page end the request too.
    view.postScriptOutput = true;
    PostScriptSettings settings;
    settings.psFileName = "..\\OUT.PS";
    const PsPageResult result = WritePostScriptPicture(model, view, settings, PanNone, FixedHooks());
    EXPECT_FALSE(result.ok());
    EXPECT_FALSE(view.postScriptOutput);
    // Seen from PS, the name points into the working directory; seen from the working directory,
    // it points to the parent. Both places are checked.
    EXPECT_FALSE(fs::exists("OUT.PS"));
    EXPECT_FALSE(fs::exists("../OUT.PS"));
}

TEST_F(PageFileTest, ADirectoryThatCannotBeMadeAbandonsThePage)
{
    // A regular file already holds the name PS, so no directory of that name can be created.
    std::ofstream("PS") << "a file where the directory should be";
    CrystalModel model = Cube();
    ViewSettings view;
    view.postScriptOutput = true;
    const PsPageResult result = WritePostScriptPicture(model, view, PostScriptSettings{}, PanNone, FixedHooks());
    EXPECT_FALSE(result.ok());
    // The reported name keeps the backslash form, although the tests find the files on disk under
    // PS/ with a forward slash.
    EXPECT_EQ(result.fileName, "PS\\SHAPE.PS");
    EXPECT_NE(result.Message().find("(creating the file) - page abandoned"), std::string::npos)
        << result.Message();
    EXPECT_FALSE(view.postScriptOutput);
}

TEST_F(PageFileTest, AnOldPageThatCannotBeReplacedIsKept)
{
    // Permission bits do not stop the superuser from writing, so the refusal this test expects
    // could not be provoked.
    if (::geteuid() == 0)
        GTEST_SKIP() << "the superuser may write any file";
    fs::create_directory("PS");
    std::ofstream("PS/SHAPE.PS") << "an older page";
    // Only the owner's read bit remains: opening for writing fails, while ReadWhole can still
    // fetch the old text below.
    fs::permissions("PS/SHAPE.PS", fs::perms::owner_read);
    CrystalModel model = Cube();
    ViewSettings view;
    const PsPageResult result = WritePostScriptPicture(model, view, PostScriptSettings{}, PanNone, FixedHooks());
    EXPECT_FALSE(result.ok());
    EXPECT_EQ(ReadWhole("PS/SHAPE.PS"), "an older page");
}

// In a process whose files may not grow beyond 1500 bytes, as on a full
// disk: writes a page and ends with 0 when the failure was reported, the
// partial file removed and the request ended.
[[noreturn]] void WritePageOnAFullDisk()
{
    // By default SIGXFSZ kills a process that writes past its file size limit. Ignored, it lets
    // the write fail with an error that the page writer can report.
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{1500, 1500};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    CrystalModel model = Cube();
    ViewSettings view;
    view.postScriptOutput = true;
    const PsPageResult result = WritePostScriptPicture(model, view, PostScriptSettings{}, PanNone, FixedHooks());
    const bool reported = !result.ok() && result.errorCode == ErrorDiskFull;
    // The surviving directory shows that the run got past making PS, so the absent file is not
    // just a page that was never begun.
    const bool removed = fs::is_directory("PS") && !fs::exists("PS/SHAPE.PS");
    // _Exit ends the child at once, without static destructors or exit handlers.
    std::_Exit(reported && removed && !view.postScriptOutput ? 0 : 1);
}

TEST_F(PageFileTest, APageCutShortByAFullDiskIsRemoved)
{
    // The death test runs the function in a child process, so the file size limit and the ignored
    // signal do not reach the other tests. The empty pattern accepts whatever the child prints.
    EXPECT_EXIT(WritePageOnAFullDisk(), ::testing::ExitedWithCode(0), "");
}

TEST_F(PageFileTest, ThePageAfterLoadingLeavesTheModelAsItWas)
{
    CrystalModel model = Cube();
    // Vertices are numbered from 1. Dividing by the magnification brings the cube to the
    // unmagnified scale that WriteLoadedPicturePs takes.
    for (int v = 1; v <= model.vertexCount; ++v) {
        model.vertexTable[v].x /= ModelMagnification;
        model.vertexTable[v].y /= ModelMagnification;
        model.vertexTable[v].z /= ModelMagnification;
    }
    const CrystalModel before = model;
    PostScriptSettings settings;
    settings.psColour = true;
    settings.psTitle = "CUBE";
    const PsPageResult result = WriteLoadedPicturePs(model, false, settings, "out/cube.ps", FixedHooks());
    EXPECT_FALSE(result.ok()) << "a missing directory of a given path is not made";
    fs::create_directory("out");
    ASSERT_TRUE(WriteLoadedPicturePs(model, false, settings, "out/cube.ps", FixedHooks()).ok());
    // The comparison is exact, so a model left magnified, or scaled back with a rounding error in
    // this coordinate, would fail.
    EXPECT_EQ(model.vertexTable[1].x, before.vertexTable[1].x);

    // The same page as the viewer writes from the magnified cube.
    CrystalModel magnified = Cube();
    ViewSettings view;
    // Tells the writer that these vertices already carry the magnification. Name, settings and
    // hooks match the call above, so both routes must give identical bytes.
    view.vertexTableScaled = true;
    view.postScriptOutput = true;
    PsWriter writer = PsWriter::InMemory();
    WritePostScriptPage(writer, "out/cube.ps", magnified, view, settings, PanNone, FixedHooks());
    EXPECT_EQ(ReadWhole("out/cube.ps"), writer.text());
    const Rendering rendering = RenderWithGhostscript(directory_ / "out" / "cube.ps");
    EXPECT_EQ(rendering.exitCode, 0) << rendering.messages;
    EXPECT_GT(rendering.pictureInk, 50);
}

// Runs the program through the shell and returns its exit code, or -1 when it did not end
// normally. The arguments reach the shell as they stand, so callers quote paths and titles
// themselves.
int RunProgram(const std::string& arguments)
{
    const int status = std::system((std::string("'") + QUANVEX_PROGRAM + "' " + arguments + " >/dev/null 2>&1").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(PageFileTest, TheBuildCommandWritesThePageOfTheLoadedCrystal)
{
    const std::string cube = std::string("'") + QUANVEX_SOURCE_DIR + "/examples/SHAPE/CUBE.IND'";
    // The program inherits the scratch working directory, so the relative name cube.ps lands
    // there.
    ASSERT_EQ(RunProgram("build " + cube + " --ps cube.ps --colour --title 'A CUBE'"), 0);
    const std::string page = ReadWhole("cube.ps");
    EXPECT_EQ(page.substr(0, 39), "%!   Created By Korvint Pradl's ZIRK \r\n");
    EXPECT_NE(page.find("\r\n(A CUBE) show\r\n"), std::string::npos);
    EXPECT_NE(page.find(" sethsbcolor\r\n"), std::string::npos) << "a colour page of shaded faces";
    const Rendering rendering = RenderWithGhostscript(directory_ / "cube.ps");
    EXPECT_EQ(rendering.exitCode, 0) << rendering.messages;
    EXPECT_GT(rendering.pictureInk, 50);

    // Exit code 2 marks a wrong combination of options, while 1 marks a failure to write the
    // output.
    EXPECT_EQ(RunProgram("build " + cube + " --colour"), 2) << "--colour goes with --ps";
    EXPECT_EQ(RunProgram("build " + cube + " --ps no_such_directory/cube.ps"), 1) << "an output that cannot be written";
    EXPECT_FALSE(fs::exists("no_such_directory"));
}

} // namespace
} // namespace quanvex
