#include "platform/mouse_driver.h"

#include <algorithm>
#include <utility>

#include "platform/graphics.h"

namespace quanvex {

namespace {

constexpr int ButtonCount = 3;

bool ValidButton(int button)
{
    return button >= 0 && button < ButtonCount;
}

} // namespace

const CursorShape& ArrowCursor()
{
    static const CursorShape arrow{
        {0x3FFF, 0x1FFF, 0x0FFF, 0x07FF, 0x03FF, 0x01FF, 0x00FF, 0x007F,
         0x003F, 0x001F, 0x000F, 0x00FF, 0x10FF, 0xF87F, 0xF87F, 0xF87F},
        {0x0000, 0x4000, 0x6000, 0x7000, 0x7800, 0x7C00, 0x7E00, 0x7F00,
         0x7F80, 0x7FC0, 0x7C00, 0x6600, 0x0600, 0x0300, 0x0300, 0x0000},
        0,
        0,
    };
    return arrow;
}

MouseDriver::MouseDriver()
    : x_(ScreenWidth / 2), y_(ScreenHeight / 2), cursor_(ArrowCursor())
{
}

void MouseDriver::SetPump(std::function<void()> pump)
{
    pump_ = std::move(pump);
}

void MouseDriver::Pump()
{
    if (pump_)
        pump_();
}

// A reset of the driver: the cursor hidden (show count -1), the whole screen as
// range, the arrow, no presses counted. The pointer stays where the host put
// it, since a host with a real pointer knows better where it is.
void MouseDriver::MouseInit(bool present)
{
    present_ = present;
    showCount_ = -1;
    minX_ = 0;
    maxX_ = ScreenWidth - 1;
    minY_ = 0;
    maxY_ = ScreenHeight - 1;
    cursor_ = ArrowCursor();
    for (ButtonRecord& record : buttons_) {
        record.latched = false;
        record.pressedSinceQuery = false;
        record.presses = 0;
        record.lastX = 0;
        record.lastY = 0;
    }
    wheelNotches_ = 0;
}

bool MouseDriver::MousePresent() const
{
    return present_;
}

// The count never rises above 0: showing a visible cursor again changes nothing,
// while every hide needs its own show.
void MouseDriver::ShowMouse()
{
    if (present_ && showCount_ < 0)
        ++showCount_;
}

void MouseDriver::HideMouse()
{
    if (present_)
        --showCount_;
}

int MouseDriver::HeldButtons() const
{
    int held = 0;
    for (int button = 0; button < ButtonCount; ++button) {
        const ButtonRecord& record = buttons_[static_cast<std::size_t>(button)];
        if (record.down || record.latched)
            held |= 1 << button;
    }
    return held;
}

// After a query: a latched press has been shown once, and every button the
// program was told is held counts as seen.
void MouseDriver::EndQuery(int reportedButtons)
{
    for (int button = 0; button < ButtonCount; ++button) {
        ButtonRecord& record = buttons_[static_cast<std::size_t>(button)];
        record.latched = false;
        record.pressedSinceQuery = false;
        if (reportedButtons & (1 << button))
            record.seenHeld = true;
    }
}

MouseState MouseDriver::GetMouseState()
{
    Pump();
    if (!present_)
        return {};
    MouseState state{HeldButtons(), x_, y_};
    EndQuery(state.buttons);
    return state;
}

ButtonPress MouseDriver::GetButtonPress(int button)
{
    Pump();
    if (!present_)
        return {};
    ButtonPress press;
    press.buttons = HeldButtons();
    if (ValidButton(button)) {
        ButtonRecord& record = buttons_[static_cast<std::size_t>(button)];
        press.count = record.presses;
        press.x = record.lastX;
        press.y = record.lastY;
        record.presses = 0;
    }
    EndQuery(press.buttons);
    return press;
}

// The range is kept on the screen and the pointer is moved into it at once,
// as the old driver did; a reversed pair is taken the right way round.
void MouseDriver::SetMouseXRange(int minimum, int maximum)
{
    if (!present_)
        return;
    if (minimum > maximum)
        std::swap(minimum, maximum);
    minX_ = std::clamp(minimum, 0, ScreenWidth - 1);
    maxX_ = std::clamp(maximum, 0, ScreenWidth - 1);
    x_ = std::clamp(x_, minX_, maxX_);
}

void MouseDriver::SetMouseYRange(int minimum, int maximum)
{
    if (!present_)
        return;
    if (minimum > maximum)
        std::swap(minimum, maximum);
    minY_ = std::clamp(minimum, 0, ScreenHeight - 1);
    maxY_ = std::clamp(maximum, 0, ScreenHeight - 1);
    y_ = std::clamp(y_, minY_, maxY_);
}

void MouseDriver::SetMouseCursor(int shape)
{
    if (present_ && shape == 1)
        cursor_ = ArrowCursor();
}

void MouseDriver::MovePointer(int x, int y)
{
    x_ = std::clamp(x, minX_, maxX_);
    y_ = std::clamp(y, minY_, maxY_);
}

// A press counts and remembers where it happened. A release before any query
// has seen the press latches it, so that the next query still reports it.
void MouseDriver::SetButton(int button, bool down)
{
    if (!ValidButton(button))
        return;
    ButtonRecord& record = buttons_[static_cast<std::size_t>(button)];
    if (down == record.down)
        return;
    record.down = down;
    if (down) {
        ++record.presses;
        record.lastX = x_;
        record.lastY = y_;
        record.pressedSinceQuery = true;
        record.seenHeld = false;
    } else if (record.pressedSinceQuery) {
        record.latched = true;
    }
}

void MouseDriver::TurnWheel(int notches)
{
    // Held well inside int even for a wheel spun for ever between two reads.
    wheelNotches_ = std::clamp(wheelNotches_ + std::clamp(notches, -1000, 1000), -1000, 1000);
}

int MouseDriver::TakeWheelNotches()
{
    const int notches = present_ ? wheelNotches_ : 0;
    wheelNotches_ = 0;
    return notches;
}

bool MouseDriver::CursorVisible() const
{
    return present_ && showCount_ == 0;
}

int MouseDriver::x() const
{
    return x_;
}

int MouseDriver::y() const
{
    return y_;
}

const CursorShape& MouseDriver::cursor() const
{
    return cursor_;
}

bool MouseDriver::ButtonDown(int button) const
{
    return ValidButton(button) && buttons_[static_cast<std::size_t>(button)].down;
}

bool MouseDriver::ButtonSeenHeld(int button) const
{
    return ValidButton(button) && buttons_[static_cast<std::size_t>(button)].seenHeld;
}

} // namespace quanvex
