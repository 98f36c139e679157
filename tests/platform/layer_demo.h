// A small program on the platform layer, run by the scripted and the window
// tests: a blue screen with a green square in the top left corner; every left
// press marks its place with a yellow 10 x 10 square, and the key 'r' puts a
// light-red square in the top right corner. The cursor is shown all along.
// The hooks hear of every press and every key read.
#pragma once

#include <functional>

#include "platform/platform.h"

namespace quanvex {

struct LayerDemoHooks {
    std::function<void(int x, int y)> pressed;
    std::function<void(int key)> keyRead;
};

[[noreturn]] inline void RunLayerDemo(Platform& platform, const LayerDemoHooks& hooks = {})
{
    Graphics& g = platform.graphics;
    const auto fill = [&](int colour, int x1, int y1, int x2, int y2) {
        platform.mouse.HideMouse();
        g.SetFillStyle(SolidFill, colour);
        g.Bar(x1, y1, x2, y2);
        platform.mouse.ShowMouse();
    };
    platform.MouseInit();
    g.InitGraph();
    fill(Blue, 0, 0, 639, 479);
    fill(Green, 0, 0, 99, 99);
    platform.mouse.ShowMouse();
    for (;;) {
        ButtonPress press = platform.mouse.GetButtonPress(LeftButton);
        if (press.count > 0) {
            fill(Yellow, press.x, press.y, press.x + 9, press.y + 9);
            if (hooks.pressed)
                hooks.pressed(press.x, press.y);
        }
        if (platform.KeyPressed()) {
            int key = platform.ReadKey();
            if (key == 'r')
                fill(LightRed, 600, 0, 639, 39);
            if (hooks.keyRead)
                hooks.keyRead(key);
        }
    }
}

} // namespace quanvex
