// The program's sequence run in this process on a script: what the user
// cannot see in a shot, such as the cursor's show count and the mouse range.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "platform/script_host.h"
#include "program_run.h"
#include "shell/run_program.h"

namespace quanvex {
namespace {

class RunProgramTest : public ::testing::Test {
protected:
    void Run(const std::string& scriptText)
    {
        run_.WriteFile("SHAPE/CUBE.IND", testing::CubeDescription);
        ScriptParseResult parsed = ParseScript(scriptText);
        ASSERT_TRUE(parsed.ok) << parsed.message;
        host_ = std::make_unique<ScriptHost>(parsed.script, out_);
        platform_ = std::make_unique<Platform>(*host_);
        const auto previous = std::filesystem::current_path();
        std::filesystem::current_path(run_.directory());
        try {
            RunProgram(*platform_);
        } catch (const ProgramClosed&) {
            closed_ = true;
        }
        std::filesystem::current_path(previous);
    }

    testing::ProgramRun run_;
    std::ostringstream out_;
    std::unique_ptr<ScriptHost> host_;
    std::unique_ptr<Platform> platform_;
    bool closed_ = false;
};

TEST_F(RunProgramTest, CursorIsShownWhileTheChooserWaits)
{
    Run("wait 10\n");
    EXPECT_TRUE(closed_);
    EXPECT_TRUE(platform_->mouse.CursorVisible());
    // The chooser holds the cursor inside its list.
    platform_->mouse.MovePointer(0, 479);
    EXPECT_EQ(platform_->mouse.x(), 40);
    EXPECT_EQ(platform_->mouse.y(), 10 * 1 + 89);
}

TEST_F(RunProgramTest, CursorIsShownAndFreeOnTheMainScreen)
{
    Run("click 60 98\nwait 2000\nclick 300 300\nwait 10\nclick 40 40\nwait 1000\n");
    EXPECT_TRUE(closed_);
    EXPECT_TRUE(platform_->mouse.CursorVisible());
    platform_->mouse.MovePointer(639, 479);
    EXPECT_EQ(platform_->mouse.x(), 639);
    EXPECT_EQ(platform_->mouse.y(), 479);
}

TEST_F(RunProgramTest, ExitReturnsNormally)
{
    Run("click 60 98\nwait 10\nclick 560 460\n");
    EXPECT_FALSE(closed_);
}

} // namespace
} // namespace quanvex
