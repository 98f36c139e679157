// A whole session as a user would have it, played on the built program: open
// an example, turn it, write its shape file, open the shape file, edit the
// description (a distance and a colour) and see it reloaded.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "tests/shell/program_run.h"
#include "tests/model/test_data.h"
#include "view/screen_renderer.h"

namespace quanvex {
namespace {

using testing::ProgramRun;
using testing::ReadExample;

std::string Click(int x, int y)
{
    return "click " + std::to_string(x) + " " + std::to_string(y) + "\nwait 50\n";
}

std::string ReadFileIn(const ProgramRun& run, const std::string& relative)
{
    std::ifstream in(run.directory() / relative, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

int CountInPicture(const Framebuffer& screen, int colour)
{
    int count = 0;
    for (int y = PictureTop; y <= PictureBottom; ++y)
        for (int x = PictureLeft; x <= PictureRight; ++x)
            count += screen.Pixel(x, y) == colour;
    return count;
}

int DifferentInPicture(const Framebuffer& a, const Framebuffer& b)
{
    int count = 0;
    for (int y = PictureTop; y <= PictureBottom; ++y)
        for (int x = PictureLeft; x <= PictureRight; ++x)
            count += a.Pixel(x, y) != b.Pixel(x, y);
    return count;
}

TEST(UserSession, TurnWriteOpenEditAndReload)
{
    ProgramRun run;
    run.WriteFile("SHAPE/QUARTZ.IND", ReadExample("QUARTZ.IND"));

    const std::string chooseFirst = Click(60, 98);
    const std::string optionsMenu = Click(340, 460);
    const std::string script =
        chooseFirst +                                   // the chooser at start-up
        Click(230, 460) + Click(230, 440) +             // "Mode": "user colors"
        "shot loaded.png\n" +
        Click(40, 65) + Click(40, 100) +                // turn about y, then about z
        "shot turned.png\n" +
        optionsMenu + Click(340, 395) + "wait 1100\n" + // "write *.shp", "Done !"
        Click(340, 440) +                               // "okay"
        Click(95, 460) + chooseFirst +                  // "*.shp": QUARTZ.SHP
        "shot shape.png\n" +
        Click(150, 460) + chooseFirst +                 // "*.ind": QUARTZ.IND again
        optionsMenu + Click(340, 410) +                 // "- EDITOR -"
        Click(440, 145) + "type 0.7\nkey enter\nwait 50\n" + // face 1: distance 0.70
        Click(480, 145) + Click(630, 56 + 24 * Yellow + 12) + // face 1: colour yellow
        Click(460, 107) +                               // "Okay": written
        Click(340, 440) +                               // "okay": reloaded
        "shot edited.png\n";
    ASSERT_EQ(run.Play(script), 0) << run.out();

    // The shape file holds the description and the turned polyhedron.
    const std::string shape = ReadFileIn(run, "SHAPE/QUARTZ.SHP");
    EXPECT_EQ(shape.substr(0, ReadExample("QUARTZ.IND").size()), ReadExample("QUARTZ.IND"));
    EXPECT_NE(shape.find("\r\ncartesian hkl:\r\n"), std::string::npos);

    // Opened again it shows the turned picture.
    const Framebuffer loaded = run.Shot("loaded.png");
    const Framebuffer turned = run.Shot("turned.png");
    const Framebuffer shown = run.Shot("shape.png");
    EXPECT_GT(DifferentInPicture(loaded, turned), 1000);
    EXPECT_LE(DifferentInPicture(turned, shown), 100);

    // The edit is written in the description's layout and shown after the
    // reload; the cell, not edited, keeps its line as the file had it.
    const std::string edited = ReadFileIn(run, "SHAPE/QUARTZ.IND");
    EXPECT_EQ(edited.substr(0, edited.find("\r\n", edited.find("\r\n") + 2) + 2),
              "4.913 4.913 5.405 90 90 120\r\n18\r\n");
    EXPECT_NE(edited.find("\r\n  1   0   0  0.70  14\r\n"), std::string::npos);
    EXPECT_NE(edited.find("\r\n  0   1   0  0.80   7\r\n"), std::string::npos);
    EXPECT_EQ(CountInPicture(loaded, Yellow), 0);
    EXPECT_GT(CountInPicture(run.Shot("edited.png"), Yellow), 500);
    // The editor's band files are gone.
    for (const char* band : {"v_1", "v_2", "v_3"})
        EXPECT_FALSE(run.Exists(band)) << band;
}

} // namespace
} // namespace quanvex
