// Looks for a text on the screen: every pixel the 8 x 8 font sets for the text
// at a screen position must show the colour there.
//
//   EXPECT_TRUE(TextShown(screen, 272, 141, Yellow, "61 "));
//   EXPECT_TRUE(TextAnywhere(screen, "CUBE.IND,"));   // in any colour on another
//   EXPECT_TRUE(SameScreen(before, after));           // every pixel alike
#pragma once

#include <cstring>
#include <string_view>
#include <vector>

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

inline bool SameScreen(const Framebuffer& a, const Framebuffer& b)
{
    return std::memcmp(a.data(), b.data(), static_cast<std::size_t>(ScreenWidth * ScreenHeight)) == 0;
}

// Whether the text stands anywhere on the screen in one colour on others.
inline bool TextAnywhere(const Framebuffer& screen, std::string_view text)
{
    Framebuffer pattern;
    Graphics g(pattern);
    g.InitGraph();
    g.SetColor(White);
    g.OutTextXY(0, 0, text);
    const int width = 8 * static_cast<int>(text.size());
    std::vector<Point> set, clear;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < width; ++x)
            (pattern.Pixel(x, y) == White ? set : clear).push_back({x, y});
    for (int y = 0; y + 8 <= ScreenHeight; ++y)
        for (int x = 0; x + width <= ScreenWidth; ++x) {
            const int colour = screen.Pixel(x + set.front().x, y + set.front().y);
            bool match = true;
            for (const Point& p : set)
                if (screen.Pixel(x + p.x, y + p.y) != colour) {
                    match = false;
                    break;
                }
            // The pixels the font leaves clear show anything but the text's
            // colour (background, shadow): a plain area is no text.
            for (const Point& p : clear)
                if (match && screen.Pixel(x + p.x, y + p.y) == colour)
                    match = false;
            if (match)
                return true;
        }
    return false;
}

} // namespace quanvex::testing
