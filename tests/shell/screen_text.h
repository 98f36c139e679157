// Looks for a text on the screen: every pixel the 8 x 8 font sets for the text
// at a screen position must show the colour there.
//
//   EXPECT_TRUE(TextShown(screen, 272, 141, Yellow, "61 "));
#pragma once

#include <string_view>

#include "platform/graphics.h"

namespace quanvex::testing {

inline bool TextShown(const Framebuffer& screen, int x, int y, int colour, std::string_view text)
{
    Framebuffer expected;
    Graphics g(expected);
    g.InitGraph();
    g.SetColor(colour == Black ? White : colour);
    g.OutTextXY(x, y, text);
    const int marked = colour == Black ? White : colour;
    int set = 0;
    for (int py = y; py < y + 8; ++py)
        for (int px = x; px < x + 8 * static_cast<int>(text.size()); ++px)
            if (expected.Pixel(px, py) == marked) {
                ++set;
                if (screen.Pixel(px, py) != colour)
                    return false;
            }
    return set > 0 || text.find_first_not_of(' ') == std::string_view::npos;
}

} // namespace quanvex::testing
