// The viewer started on a file (quanvex --play SCRIPT FILE): the file is open
// at once, without the chooser, and the viewer works in FILE's folder's parent
// when that folder is a SHAPE folder, else in FILE's own folder. A file that
// cannot be read is said, then the chooser opens.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "program_run.h"
#include "screen_text.h"
#include "shell/toolkit.h"

namespace quanvex {
namespace {

using testing::CubeDescription;
using testing::ProgramRun;
using testing::TextAnywhere;
using testing::TextShown;

constexpr int Top = 25;   // the drawing window starts at screen row 25
constexpr const char* ShotAtStart = "wait 10\nshot start.png\n";

std::string WithoutCarriageReturns(std::string text)
{
    std::erase(text, '\r');
    return text;
}

// The picture area of the main screen, the same pixel for pixel.
void ExpectSamePicture(const Framebuffer& seen, const Framebuffer& expected)
{
    int lit = 0;
    for (int y = 57; y <= 444; ++y)
        for (int x = 74; x <= 616; ++x) {
            ASSERT_EQ(seen.Pixel(x, y), expected.Pixel(x, y)) << x << "," << y;
            lit += expected.Pixel(x, y) != 0 ? 1 : 0;
        }
    EXPECT_GT(lit, 1000) << "a crystal is drawn";
}

bool FileTitleShown(const Framebuffer& screen, const std::string& name)
{
    const std::string title = "Viewing Crystal Shape of File: " + name;
    return TextShown(screen, Toolkit::CentringOffset(0, 639, title.size()) + 1, 8 + Top, LightGray, title);
}

// Somewhere in the message box's first line the text is shown.
bool MessageNames(const Framebuffer& screen, const std::string& text)
{
    for (int x = 100; x < 540; ++x)
        if (TextShown(screen, x, 315 + Top, LightCyan, text))
            return true;
    return false;
}

// The cube picked from the chooser in a run of its own: what FILE must show.
// (Runs of one test share a directory: this one goes first.)
Framebuffer CubeChosen(const std::string& description)
{
    ProgramRun chosen;
    chosen.WriteFile("SHAPE/CUBE.IND", description);
    EXPECT_EQ(chosen.Play("click 60 98\nwait 10\nshot start.png\n"), 0);
    return chosen.Shot("start.png");
}

TEST(StartFile, ADescriptionInAShapeFolderOpensAtOnceAndTheParentIsTheWorkingFolder)
{
    const Framebuffer expected = CubeChosen(CubeDescription);
    ProgramRun run(false);
    std::filesystem::create_directories(run.directory() / "crystals" / "shape");
    run.WriteFile("crystals/shape/CUBE.IND", CubeDescription);
    ASSERT_EQ(run.Play(ShotAtStart, "crystals/shape/CUBE.IND"), 0) << run.out();
    const Framebuffer start = run.Shot("start.png");
    ExpectSamePicture(start, expected);
    EXPECT_TRUE(FileTitleShown(start, "CUBE.IND"));
    // The construction's files go where the viewer works; the shot where it was started.
    EXPECT_TRUE(run.Exists("crystals/CS_VTX.dat"));
    EXPECT_FALSE(run.Exists("CS_VTX.dat"));
    EXPECT_FALSE(run.Exists("crystals/shape/CS_VTX.dat"));

    // The batch command's dumps are the viewer's files.
    const std::string command = "cd '" + run.directory().string() + "' && '" + QUANVEX_PROGRAM +
                                "' build --dumps crystals/shape/CUBE.IND >/dev/null";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    for (const char* dump : {"CS_VTX.dat", "CS_FCS0.dat", "CS_FCS1.dat"}) {
        EXPECT_FALSE(run.ReadFile(dump).empty()) << dump;
        EXPECT_EQ(run.ReadFile(dump), run.ReadFile(std::string("crystals/") + dump)) << dump;
    }
}

// More faces than the editor's table holds: the viewer opens the crystal and
// builds what the batch command builds.
TEST(StartFile, ACrystalOfMoreThanAHundredFacesOpensAsTheBatchCommandBuildsIt)
{
    ProgramRun run(false);
    // Six cubic forms, 146 faces.
    run.WriteFile("forms.ind", "1 1 1 90 90 90\r\n6\r\n3 2 1 1.40 1\r\n4 2 1 1.42 2\r\n2 1 1 1.40 3\r\n"
                               "1 1 0 1.38 4\r\n1 0 0 1.00 5\r\n1 1 1 1.50 6\r\n");
    std::filesystem::create_directories(run.directory() / "SHAPE");
    auto quanvex = [&run](const std::string& arguments) {
        const std::string command =
            "cd '" + run.directory().string() + "' && '" + QUANVEX_PROGRAM + "' " + arguments + " >/dev/null";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    ASSERT_EQ(quanvex("forms forms.ind --class m-3m -o SHAPE/SIX.IND"), 0);
    ASSERT_EQ(quanvex("build --dumps SHAPE/SIX.IND"), 0);
    std::vector<std::string> dumps;
    for (const char* dump : {"CS_VTX.dat", "CS_FCS0.dat", "CS_FCS1.dat"})
        dumps.push_back(run.ReadFile(dump));
    ASSERT_EQ(run.Play(ShotAtStart, "SHAPE/SIX.IND"), 0) << run.out();
    EXPECT_TRUE(FileTitleShown(run.Shot("start.png"), "SIX.IND"));
    EXPECT_EQ(run.ReadFile("CS_VTX.dat"), dumps[0]);
    EXPECT_EQ(run.ReadFile("CS_FCS0.dat"), dumps[1]);
    EXPECT_EQ(run.ReadFile("CS_FCS1.dat"), dumps[2]);
    EXPECT_NE(dumps[2].find("\r\n146: "), std::string::npos);
}

TEST(StartFile, AFileOutsideAShapeFolderMakesItsFolderTheShapeFolder)
{
    const Framebuffer expected = CubeChosen(CubeDescription);
    ProgramRun run(false);
    std::filesystem::create_directories(run.directory() / "loose");
    // Written on this system: lines end with a line feed alone.
    run.WriteFile("loose/CUBE.IND", WithoutCarriageReturns(CubeDescription));
    run.WriteFile("loose/OTHER.IND", CubeDescription);
    // The open description, then the chooser of *.ind lists the folder itself.
    ASSERT_EQ(run.Play(std::string(ShotAtStart) + "click 150 460\nwait 10\nshot list.png\n",
                       run.directory().string() + "/loose/CUBE.IND"),
              0)
        << run.out();
    ExpectSamePicture(run.Shot("start.png"), expected);
    EXPECT_TRUE(TextShown(run.Shot("list.png"), 50, 52 + Top, Yellow, "2 files"));
    EXPECT_TRUE(run.Exists("loose/CS_VTX.dat"));
}

TEST(StartFile, AShapeFileOpensAsItWasWritten)
{
    const Framebuffer expected = CubeChosen(CubeDescription);
    ProgramRun run;
    run.WriteFile("SHAPE/CUBE.IND", CubeDescription);
    const std::string command = "cd '" + run.directory().string() + "' && '" + QUANVEX_PROGRAM +
                                "' build SHAPE/CUBE.IND --shp SHAPE/CUBE.SHP >/dev/null";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_EQ(run.Play(ShotAtStart, "SHAPE/CUBE.SHP"), 0) << run.out();
    ExpectSamePicture(run.Shot("start.png"), expected);
    EXPECT_TRUE(FileTitleShown(run.Shot("start.png"), "CUBE.SHP"));
}

TEST(StartFile, AFileThatCannotBeReadIsSaidAndTheChooserFollows)
{
    struct Case {
        const char* file;
        const char* named;   // in the message
        const char* listed;  // the chooser's count after it
    };
    for (const Case& c : {Case{"SHAPE/NONE.IND", "SHAPE\\NONE.IND", "1 files"},
                          Case{"SHAPE/BAD.IND", "SHAPE\\BAD.IND", "1 files"},
                          Case{"nowhere/NONE.IND", "nowhere/NONE.IND", "1 files"}}) {
        SCOPED_TRACE(c.file);
        ProgramRun run;
        run.WriteFile("SHAPE/BAD.IND", "1.0 1.0 x 90 90 90\r\n");
        ASSERT_EQ(run.Play("wait 10\nshot message.png\nclick 300 300\nwait 900\nshot list.png\n", c.file), 0)
            << run.out();
        EXPECT_TRUE(MessageNames(run.Shot("message.png"), c.named));
        EXPECT_TRUE(TextShown(run.Shot("list.png"), 50, 52 + Top, Yellow, c.listed));
    }
}

// A structure file is no description: the message says what it is and the
// command that makes a description of its habit, whatever its name.
TEST(StartFile, AStructureFileIsNamedAsOneWithTheCommandThatMakesADescription)
{
    const std::string cif = "data_urea\n_cell_length_a 5.565\n_cell_length_b 5.565\n_cell_length_c 4.684\n"
                            "_cell_angle_alpha 90\n_cell_angle_beta 90\n_cell_angle_gamma 90\n"
                            "_symmetry_space_group_name_H-M 'P -4 21 m'\n";
    for (const char* name : {"UREA.CIF", "UREA.IND"}) {
        SCOPED_TRACE(name);
        ProgramRun run;
        run.WriteFile(std::string("SHAPE/") + name, cif);
        ASSERT_EQ(run.Play("wait 10\nshot message.png\nclick 300 300\nwait 900\n", std::string("SHAPE/") + name),
                  0)
            << run.out();
        const std::string expected = std::string("SHAPE\\") + name +
                                     " is a structure file (CIF), not a crystal description: make a description "
                                     "of its habit with  quanvex forms " + name + " --bfdh 8 -o UREA.ind  and open that";
        const Framebuffer message = run.Shot("message.png");
        for (const std::string& line : Toolkit::MessageLines(expected))
            EXPECT_TRUE(TextAnywhere(message, line)) << line;
        EXPECT_FALSE(TextAnywhere(message, "must be a number"));
    }
}

// A name in UTF-8 is drawn in the screen's own characters: "KÄSE" with the
// font's Ä, not with one glyph for each of its two bytes.
TEST(StartFile, ANameWithLettersBeyondASCIIIsDrawnWithTheFontsOwnLetters)
{
    ProgramRun run;
    run.WriteFile("SHAPE/K\xC3\x84SE.IND", CubeDescription);
    ASSERT_EQ(run.Play(std::string(ShotAtStart) + "click 150 460\nwait 900\nshot list.png\n",
                       "SHAPE/K\xC3\x84SE.IND"),
              0)
        << run.out();
    EXPECT_TRUE(TextAnywhere(run.Shot("start.png"), "Viewing Crystal Shape of File: K\x8ESE.IND"));
    EXPECT_TRUE(TextAnywhere(run.Shot("list.png"), "K\x8ESE.IND"));
}

} // namespace
} // namespace quanvex
