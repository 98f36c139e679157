// The mouse as the old driver presented it: a show/hide count, button state,
// press records per button, a range that holds the cursor, a cursor shape.
//
//   MouseDriver& mouse = platform.mouse;
//   mouse.ShowMouse();
//   MouseState s = mouse.GetMouseState();         // buttons bit 0 left, 1 right, 2 middle
//   ButtonPress p = mouse.GetButtonPress(LeftButton); // presses since the last call
//   mouse.SetMouseXRange(40, 600);                // x stays within 40..600
//
// Every query first lets the host bring in what happened since the last poll
// (the pump). A press and release that both fell between two polls are not
// lost: the next GetButtonPress reports the press and GetMouseState reports the
// button held for that one poll.
//
// The host feeds the driver through MovePointer, SetButton and TurnWheel. The
// old driver knew no wheel; its notches are kept apart from the buttons.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

namespace quanvex {

enum MouseButton : int { LeftButton = 0, RightButton = 1, MiddleButton = 2 };

struct MouseState {
    int buttons = 0;
    int x = 0;
    int y = 0;
};

struct ButtonPress {
    int buttons = 0;   // the buttons held now
    int count = 0;     // presses of the asked button since the last call
    int x = 0;         // where its last press happened
    int y = 0;
};

// A graphics cursor: 16 rows of screen mask and cursor mask (bit 15 is the
// leftmost pixel) and its hot spot.
struct CursorShape {
    std::array<std::uint16_t, 16> screenMask{};
    std::array<std::uint16_t, 16> cursorMask{};
    int hotX = 0;
    int hotY = 0;
};

// Shape 1, the arrow pointing up and left with its hot spot at the tip.
const CursorShape& ArrowCursor();

class MouseDriver {
public:
    MouseDriver();

    // Called before every query; the platform points it at the host's poll.
    void SetPump(std::function<void()> pump);

    // Driver present or not (a host without a pointer has none): without one
    // every operation does nothing and every query returns zeros.
    void MouseInit(bool present);
    bool MousePresent() const;

    void ShowMouse();
    void HideMouse();
    MouseState GetMouseState();
    ButtonPress GetButtonPress(int button);
    void SetMouseXRange(int minimum, int maximum);
    void SetMouseYRange(int minimum, int maximum);
    void SetMouseCursor(int shape);   // only shape 1, the arrow, exists

    // For hosts: the pointer and the buttons as the user moves and presses them.
    void MovePointer(int x, int y);   // held inside the current range
    void SetButton(int button, bool down);
    void TurnWheel(int notches);      // positive away from the user (up)

    // Wheel notches turned since the last call, positive up; 0 without a
    // driver. Takes in nothing new: the notches the last poll brought.
    int TakeWheelNotches();

    // For hosts drawing the cursor over the presented picture.
    bool CursorVisible() const;       // present and show count 0
    int x() const;
    int y() const;
    const CursorShape& cursor() const;
    bool ButtonDown(int button) const;  // as the host last set it
    // Whether a query has reported the button held since its last press, so
    // that a scripted click releases only once the program has seen it.
    bool ButtonSeenHeld(int button) const;

private:
    struct ButtonRecord {
        bool down = false;
        bool latched = false;    // pressed and released since the last poll
        bool pressedSinceQuery = false;
        bool seenHeld = false;
        int presses = 0;
        int lastX = 0;
        int lastY = 0;
    };
    void Pump();
    int HeldButtons() const;          // held now, latched presses included
    void EndQuery(int reportedButtons);

    std::function<void()> pump_;
    bool present_ = false;
    int showCount_ = -1;
    int x_ = 0, y_ = 0;
    int minX_ = 0, maxX_ = 639, minY_ = 0, maxY_ = 479;
    std::array<ButtonRecord, 3> buttons_{};
    int wheelNotches_ = 0;
    CursorShape cursor_{};
};

} // namespace quanvex
