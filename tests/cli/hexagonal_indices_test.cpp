// A plane's indices typed as the four h,k,i,l of hexagonal axes, wherever
// indices are typed: the plane of h,k,l, or the rule i = -(h+k) refused.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/cli/command_run.h"
#include "tests/model/scratch_directory.h"

namespace quanvex {
namespace {

using testing::CommandOutcome;
using testing::RunCommand;
using testing::ScratchDirectory;

// Runs the command line in a scratch folder on one small crystal and checks what comes back. The
// first table pairs a four-index spelling with its three-index one, and both runs must give the
// same output, error text and picture. The second expects exit code 2, a single error line holding
// a given text, and no picture. Both loops read the same description, so it has to be written
// before either starts.
int Lines(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

// Equal a and b at 120 degrees make these hexagonal axes. The 3 counts the face lines after it, so
// a face added here changes both.
constexpr const char* Quartz = "4.9 4.9 5.4 90 90 120\n"
                               "3\n"
                               "1 0 0 1.00 12\n"
                               "1 0 1 1.10 10\n"
                               "0 1 1 1.25 9\n";

// h,k,i,l is (h k l) wherever a plane is typed; i must be -(h+k), and a
// direction keeps its three indices.
TEST(FourIndices, APlaneTakesHKILWithIOfMinusHPlusK)
{
    ScratchDirectory here;
    here.Write("quartz.ind", Quartz);
    // In 1,0,-1,1 the third index is -(1+0) = -1, and dropping it leaves 1,0,1. The :0.1 after a
    // composition plane is the same in both spellings.
    const struct {
        std::vector<std::string> four;
        std::vector<std::string> three;
        std::vector<std::string> command;
    } alike[] = {
        {{"--twin-plane", "1,0,-1,1"}, {"--twin-plane", "1,0,1"}, {"measure", "quartz.ind", "--class", "32", "--json"}},
        {{"--twin-axis", "0,0,1:180", "--composition", "1,1,-2,0:0.1"},
         {"--twin-axis", "0,0,1:180", "--composition", "1,1,0:0.1"},
         {"measure", "quartz.ind", "--class", "32", "--json"}},
        {{"--front", "0,1,-1,1"}, {"--front", "0,1,1"}, {"build", "quartz.ind", "--class", "32", "--image", "out.svg"}},
    };
    for (const auto& c : alike) {
        std::vector<std::string> four = c.command, three = c.command;
        four.insert(four.end(), c.four.begin(), c.four.end());
        three.insert(three.end(), c.three.begin(), c.three.end());
        const CommandOutcome byFour = RunCommand(here, four);
        // Both runs write out.svg, so the first picture is read before the second run can replace
        // it. The measure cases come before the build case and compare two empty strings.
        const std::string fourImage = here.Exists("out.svg") ? here.Read("out.svg") : "";
        const CommandOutcome byThree = RunCommand(here, three);
        const std::string threeImage = here.Exists("out.svg") ? here.Read("out.svg") : "";
        // Stops here on failure, because two runs failing alike would pass the comparisons below.
        ASSERT_EQ(byFour.exitCode, 0) << c.four[1] << ": " << byFour.err;
        EXPECT_EQ(byFour.out, byThree.out) << c.four[1];
        EXPECT_EQ(byFour.err, byThree.err) << c.four[1];
        EXPECT_EQ(fourImage, threeImage) << c.four[1];
    }

    // The direction 2,-1,-1,0 keeps the sum rule, -(2-1) = -1, and is still refused: only planes
    // take four indices.
    const struct {
        std::vector<std::string> arguments;
        const char* said;
    } refused[] = {
        {{"measure", "quartz.ind", "--twin-plane", "1,0,1,1"},
         "--twin-plane: four indices are h,k,i,l of hexagonal axes, with i = -(h+k) = -1; found 1,0,1,1"},
        {{"measure", "quartz.ind", "--twin-axis", "1,1,1", "--composition", "1,1,1,1"},
         "--composition: four indices are h,k,i,l of hexagonal axes, with i = -(h+k) = -2; found 1,1,1,1"},
        {{"build", "quartz.ind", "--front", "2,1,1,0", "--image", "x.svg"},
         "--front H,K,L: four indices are h,k,i,l of hexagonal axes, with i = -(h+k) = -3; found 2,1,1,0"},
        {{"measure", "quartz.ind", "--twin-axis", "2,-1,-1,0"},
         "--twin-axis: a direction takes three indices [uvw]; write [uvtw] of hexagonal axes as u-t,v-t,w; found "
         "2,-1,-1,0"},
        {{"build", "quartz.ind", "--along", "2,-1,-1,0", "--image", "x.svg"},
         "--along U,V,W: a direction takes three indices [uvw]"},
        {{"build", "quartz.ind", "--front", "1,0,-1,1,1", "--image", "x.svg"},
         "--front H,K,L: write three numbers, not all 0, such as 1,0,-1 (or h,k,i,l of hexagonal axes); found "
         "1,0,-1,1,1"},
        {{"measure", "quartz.ind", "--twin-plane", "1,0,-1,x"}, "--twin-plane: write three whole numbers"},
    };
    for (const auto& c : refused) {
        const CommandOutcome run = RunCommand(here, c.arguments);
        EXPECT_EQ(run.exitCode, 2) << c.said;
        // Searched for as a part, since some entries hold only the start of the message.
        EXPECT_NE(run.err.find(c.said), std::string::npos) << run.err;
        EXPECT_EQ(Lines(run.err), 1) << run.err;
        EXPECT_FALSE(here.Exists("x.svg"));
    }
}

} // namespace
} // namespace quanvex
