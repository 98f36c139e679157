/*
 * Feeds a MouseDriver through its input side, MovePointer and SetButton, and checks what the
 * queries GetMouseState and GetButtonPress then report. A query calls the pump before it reads
 * anything, so input delivered by the pump already shows in that same answer. Press counts wait
 * for a press query of their own button, while a press released before it was seen shows as held
 * for just the next query of either kind. The fixture hands its tests a mouse that is present and
 * freshly reset; the absent mouse gets a driver of its own.
 */
#include "platform/mouse_driver.h"

#include <gtest/gtest.h>

namespace quanvex {
namespace {

class MouseDriverTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        mouse.SetPump([this] { ++pumps; });
        mouse.MouseInit(true);
    }

    MouseDriver mouse;
    int pumps = 0;
};

TEST_F(MouseDriverTest, EveryQueryPumpsFirst)
{
    // Replaces the fixture's pump. The pointer moves only inside the query, so reading 12, 34
    // proves that the pump ran before the state was taken.
    mouse.SetPump([this] { mouse.MovePointer(12, 34); });
    MouseState state = mouse.GetMouseState();
    EXPECT_EQ(state.x, 12);
    EXPECT_EQ(state.y, 34);
    mouse.SetPump([this] { mouse.SetButton(RightButton, true); });
    EXPECT_EQ(mouse.GetButtonPress(RightButton).count, 1);
}

TEST_F(MouseDriverTest, PressCountsAndPositionsPerButton)
{
    mouse.MovePointer(10, 20);
    mouse.SetButton(LeftButton, true);
    mouse.SetButton(LeftButton, false);
    mouse.MovePointer(30, 40);
    mouse.SetButton(LeftButton, true);
    mouse.MovePointer(50, 60);
    // The right press comes after the pointer has left 30, 40, so the left button's record must
    // hold its own place and not the pointer's current one.
    mouse.SetButton(RightButton, true);

    ButtonPress left = mouse.GetButtonPress(LeftButton);
    EXPECT_EQ(left.count, 2);
    EXPECT_EQ(left.x, 30);   // the last press
    EXPECT_EQ(left.y, 40);
    // Bit 0 is the left button and bit 1 the right: both are still down, which gives 1 + 2 = 3,
    // although only the left button was asked for.
    EXPECT_EQ(left.buttons, 0b011);

    // A second query right after reports no new press but still the held state.
    ButtonPress again = mouse.GetButtonPress(LeftButton);
    EXPECT_EQ(again.count, 0);
    EXPECT_EQ(again.buttons, 0b011);

    // The right button's record was not touched by the left button's queries.
    ButtonPress right = mouse.GetButtonPress(RightButton);
    EXPECT_EQ(right.count, 1);
    EXPECT_EQ(right.x, 50);
    EXPECT_EQ(right.y, 60);
    EXPECT_EQ(mouse.GetButtonPress(RightButton).count, 0);
}

TEST_F(MouseDriverTest, PressAndReleaseBetweenTwoPollsAreLatchedForOnePoll)
{
    // Marks the start of the interval: the press and the release below both fall between this poll
    // and the next.
    mouse.GetMouseState();
    mouse.MovePointer(100, 200);
    mouse.SetButton(LeftButton, true);
    mouse.SetButton(LeftButton, false);

    ButtonPress press = mouse.GetButtonPress(LeftButton);
    EXPECT_EQ(press.buttons, 1);
    EXPECT_EQ(press.count, 1);
    EXPECT_EQ(press.x, 100);
    EXPECT_EQ(press.y, 200);
    // Only for that one poll.
    EXPECT_EQ(mouse.GetButtonPress(LeftButton).buttons, 0);
    EXPECT_EQ(mouse.GetMouseState().buttons, 0);
}

TEST_F(MouseDriverTest, LatchedPressShowsAsHeldInMouseStateToo)
{
    mouse.SetButton(MiddleButton, true);
    mouse.SetButton(MiddleButton, false);
    // The middle button is bit 2, hence 4. This query uses up the latch, so the next one reads 0.
    EXPECT_EQ(mouse.GetMouseState().buttons, 4);
    EXPECT_EQ(mouse.GetMouseState().buttons, 0);
    // The press itself is still counted for the press query.
    EXPECT_EQ(mouse.GetButtonPress(MiddleButton).count, 1);
}

TEST_F(MouseDriverTest, ReleaseAfterAPollThatSawThePressIsNotLatched)
{
    mouse.SetButton(LeftButton, true);
    EXPECT_EQ(mouse.GetButtonPress(LeftButton).buttons, 1);
    // The query above saw the button down, which is what keeps the coming release from being
    // latched.
    EXPECT_TRUE(mouse.ButtonSeenHeld(LeftButton));
    mouse.SetButton(LeftButton, false);
    EXPECT_EQ(mouse.GetButtonPress(LeftButton).buttons, 0);
}

TEST_F(MouseDriverTest, SeenHeldStartsAgainWithEveryPress)
{
    mouse.SetButton(LeftButton, true);
    EXPECT_FALSE(mouse.ButtonSeenHeld(LeftButton));
    mouse.GetMouseState();
    EXPECT_TRUE(mouse.ButtonSeenHeld(LeftButton));
    // No query comes between this release and the next press, so a flag left over from the first
    // press would show here.
    mouse.SetButton(LeftButton, false);
    mouse.SetButton(LeftButton, true);
    EXPECT_FALSE(mouse.ButtonSeenHeld(LeftButton));
}

TEST_F(MouseDriverTest, RangesHoldThePointer)
{
    mouse.MovePointer(20, 470);
    mouse.SetMouseXRange(40, 600);   // moves the pointer into the range at once
    EXPECT_EQ(mouse.GetMouseState().x, 40);
    EXPECT_EQ(mouse.x(), 40);
    mouse.MovePointer(639, 0);
    EXPECT_EQ(mouse.GetMouseState().x, 600);
    // Means 100 to 300. The pointer was at y 0 after the last move, so it is pulled to 100.
    mouse.SetMouseYRange(300, 100);  // taken the right way round
    MouseState state = mouse.GetMouseState();
    EXPECT_EQ(state.y, 100);
    // Both limits act at once: x 0 becomes 40 by the range set earlier, and y 479 becomes 300.
    mouse.MovePointer(0, 479);
    state = mouse.GetMouseState();
    EXPECT_EQ(state.x, 40);
    EXPECT_EQ(state.y, 300);

    // A press is recorded where the held pointer is.
    mouse.SetButton(LeftButton, true);
    ButtonPress press = mouse.GetButtonPress(LeftButton);
    EXPECT_EQ(press.x, 40);
    EXPECT_EQ(press.y, 300);

    // Ranges are kept on the screen.
    mouse.SetMouseXRange(-50, 2000);
    mouse.MovePointer(-10, 0);
    EXPECT_EQ(mouse.GetMouseState().x, 0);
    mouse.MovePointer(5000, 0);
    EXPECT_EQ(mouse.GetMouseState().x, 639);
}

TEST_F(MouseDriverTest, ShowCountStartsHiddenAndNests)
{
    EXPECT_FALSE(mouse.CursorVisible());   // -1 after the reset
    mouse.ShowMouse();
    EXPECT_TRUE(mouse.CursorVisible());
    mouse.ShowMouse();                     // no higher than 0
    mouse.HideMouse();
    EXPECT_FALSE(mouse.CursorVisible());
    // The count goes from -1 to -2 here, so the next ShowMouse only brings it back to -1 and a
    // second one is needed to reach 0.
    mouse.HideMouse();
    mouse.ShowMouse();
    EXPECT_FALSE(mouse.CursorVisible());
    mouse.ShowMouse();
    EXPECT_TRUE(mouse.CursorVisible());
}

TEST_F(MouseDriverTest, ResetHidesTheCursorAndFreesTheRange)
{
    mouse.ShowMouse();
    mouse.SetMouseXRange(100, 200);
    mouse.SetButton(LeftButton, true);
    mouse.MouseInit(true);
    EXPECT_FALSE(mouse.CursorVisible());
    // The press made before the reset was never queried, yet it is dropped.
    EXPECT_EQ(mouse.GetButtonPress(LeftButton).count, 0);
    // 639 lies outside the old range of 100 to 200, so reaching it shows that the range was reset.
    mouse.MovePointer(639, 0);
    EXPECT_EQ(mouse.GetMouseState().x, 639);
}

TEST(MouseDriverAbsent, EveryQueryReturnsZerosButStillPumps)
{
    MouseDriver mouse;
    int pumps = 0;
    mouse.SetPump([&] { ++pumps; });
    mouse.MouseInit(false);
    mouse.MovePointer(10, 10);
    mouse.SetButton(LeftButton, true);
    mouse.ShowMouse();
    EXPECT_FALSE(mouse.CursorVisible());
    MouseState state = mouse.GetMouseState();
    EXPECT_EQ(state.buttons, 0);
    EXPECT_EQ(state.x, 0);
    EXPECT_EQ(state.y, 0);
    ButtonPress press = mouse.GetButtonPress(LeftButton);
    EXPECT_EQ(press.buttons, 0);
    EXPECT_EQ(press.count, 0);
    // One pump for each of the two queries. The pump was set before MouseInit and outlives it.
    EXPECT_EQ(pumps, 2);
}

TEST(ArrowCursorShape, IsTheArrowWithItsHotSpotAtTheTip)
{
    const CursorShape& arrow = ArrowCursor();
    EXPECT_EQ(arrow.hotX, 0);
    EXPECT_EQ(arrow.hotY, 0);
    // Samples the first, tenth and last rows of the masks. In row 15 the cursor mask is empty
    // while the screen mask still has four clear bits, 7 to 10.
    EXPECT_EQ(arrow.screenMask[0], 0x3FFF);
    EXPECT_EQ(arrow.cursorMask[9], 0x7FC0);
    EXPECT_EQ(arrow.screenMask[15], 0xF87F);
    EXPECT_EQ(arrow.cursorMask[15], 0x0000);
}

} // namespace
} // namespace quanvex
