// The PostScript menu as a user works it, played on the built program: a
// title, "color", a name, and the page appears in PS\ and renders.
#include <gtest/gtest.h>

#include <string>

#include "ghostscript_render.h"
#include "tests/shell/program_run.h"

namespace quanvex {
namespace {

std::string Click(int x, int y)
{
    return "click " + std::to_string(x) + " " + std::to_string(y) + "\nwait 50\n";
}

const std::string Enter = "key enter\nwait 50\n";

// The menu bar's "PostScript" button and the entries of its menu.
constexpr int PostScriptX = 450, MenuBarY = 460;
constexpr int TitleY = 395, ColourY = 425;

TEST(PostScriptSession, TitleColourAndNameWriteAPageThatRenders)
{
    testing::ProgramRun run;
    run.WriteFile("SHAPE/CUBE.IND", testing::CubeDescription);
    const std::string script = Click(60, 98) +                                   // the chooser: CUBE.IND
                               Click(PostScriptX, MenuBarY) +                    // the PostScript menu
                               Click(PostScriptX, TitleY) + "type my (cube)\n" + Enter +
                               Click(PostScriptX, ColourY) + "type cube\n" + Enter +
                               "wait 1000\n";
    ASSERT_EQ(run.Play(script), 0) << run.out();
    ASSERT_TRUE(run.Exists("PS/CUBE.PS")) << run.out();

    const std::string page = pagetest::ReadWhole(run.directory() / "PS" / "CUBE.PS");
    EXPECT_EQ(page.substr(0, 39), "%!   Created By Korvint Pradl's ZIRK \r\n");
    EXPECT_NE(page.find("\r\n(MY (CUBE)) show\r\n"), std::string::npos) << "the typed title in capitals";
    EXPECT_NE(page.find(" 1 0.7000 sethsbcolor\r\n"), std::string::npos) << "a colour page of shaded faces";
    EXPECT_EQ(page.substr(page.size() - 10), "showpage\r\n");

    const pagetest::Rendering rendering = pagetest::RenderWithGhostscript(run.directory() / "PS" / "CUBE.PS");
    EXPECT_EQ(rendering.exitCode, 0) << rendering.messages;
    EXPECT_EQ(rendering.messages.find("Error"), std::string::npos) << rendering.messages;
    EXPECT_GT(rendering.pictureInk, 50);
}

} // namespace
} // namespace quanvex
