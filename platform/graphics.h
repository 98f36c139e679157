// A 640 x 480 picture of 16 palette colours and the drawing operations the
// program uses, under their traditional names.
//
//   Framebuffer screen;
//   Graphics g(screen);
//   g.InitGraph();                        // black, viewport = whole screen
//   g.SetViewPort(0, 25, 639, 479, true); // later coordinates count from (0, 25)
//   g.SetColor(LightRed);
//   g.Line(0, 0, 100, 50);
//   g.SetFillStyle(SolidFill, Blue);
//   g.FillPoly(points);                   // interior in the fill style, outline in the colour
//
// Graphics knows only its framebuffer: no window, no mouse cursor. The cursor
// is drawn by the host over the presented picture, never into the framebuffer.
// Colours outside 0..15 use their low 4 bits.
//
// Conventions: a viewport outside the screen, a fill pattern other than 1, 9,
// 10 and 11, a thickness other than 1 and 3 and an unknown text direction are
// refused and the current setting stays. Fill patterns lie on the screen's own
// 8 x 8 grid. A thick line is three one-pixel lines side by side across its
// major direction; a thick rectangle is a band with square corners; a thick
// arc is drawn with a plus-shaped brush. FillPoly fills every pixel whose
// centre lies inside the closed polygon (even-odd), then draws the outline.
// FloodFill fills the four-connected region of pixels not of the border colour
// inside the clipping rectangle. Text draws only the glyphs' set pixels, each
// clipped by itself. Horizontal text of n characters covers x to x + 8n - 1 and
// y to y + 7; vertical text (a quarter turn counter-clockwise, reading upwards,
// the first character lowest) covers x - 8 to x - 1 and y to y + 8n - 1.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace quanvex {

inline constexpr int ScreenWidth = 640;
inline constexpr int ScreenHeight = 480;

enum PaletteColour : int {
    Black = 0, Blue = 1, Green = 2, Cyan = 3, Red = 4, Magenta = 5, Brown = 6, LightGray = 7,
    DarkGray = 8, LightBlue = 9, LightGreen = 10, LightCyan = 11, LightRed = 12,
    LightMagenta = 13, Yellow = 14, White = 15,
};

// The standard EGA/VGA palette as 8-bit red, green, blue.
struct Rgb {
    std::uint8_t r, g, b;
};
extern const std::array<Rgb, 16> StandardPalette;

// The palette colour a colour number stands for (a face's colour, a setting):
// its low four bits, as Graphics takes every colour.
int PaletteIndex(int colour);

// Fill patterns: solid, and three 8 x 8 patterns whose other pixels are black.
enum FillPattern : int { SolidFill = 1, InterleaveFill = 9, WideDotFill = 10, CloseDotFill = 11 };
enum TextDirection : int { HorizDir = 0, VertDir = 1 };
inline constexpr int NormWidth = 1;
inline constexpr int ThickWidth = 3;

struct Point {
    int x = 0;
    int y = 0;
};

class Framebuffer {
public:
    Framebuffer();
    std::uint8_t Pixel(int x, int y) const;          // 0 outside the screen
    void SetPixel(int x, int y, int colour);          // ignored outside the screen
    void Clear();                                     // every pixel black
    const std::uint8_t* data() const { return pixels_.data(); }
    // Goes up with every change, so a host presents only changed pictures.
    std::uint64_t generation() const { return generation_; }

private:
    std::vector<std::uint8_t> pixels_;
    std::uint64_t generation_ = 0;
};

// A saved rectangle of the screen, put back pixel for pixel by PutImage.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;   // row by row; pixels off screen are kept as they were read (0)
};

class Graphics {
public:
    explicit Graphics(Framebuffer& framebuffer);

    void InitGraph();    // black screen, whole-screen viewport, default styles
    void CloseGraph();
    int GetMaxX() const { return ScreenWidth - 1; }
    int GetMaxY() const { return ScreenHeight - 1; }

    void SetViewPort(int x1, int y1, int x2, int y2, bool clip = true);
    void ClearViewPort();
    void SetColor(int colour);
    int GetColor() const;
    void SetFillStyle(int pattern, int colour);
    void SetLineStyle(int thickness);         // 1 or 3; anything else keeps the current one
    void SetTextStyle(int direction);         // default 8 x 8 font, size 1

    void Bar(int x1, int y1, int x2, int y2);
    void Rectangle(int x1, int y1, int x2, int y2);
    void Line(int x1, int y1, int x2, int y2);
    void MoveTo(int x, int y);
    void LineRel(int dx, int dy);
    void PutPixel(int x, int y, int colour);
    int GetPixel(int x, int y) const;         // viewport coordinates
    void Arc(int x, int y, int startAngle, int endAngle, int radius);
    void Ellipse(int x, int y, int startAngle, int endAngle, int xRadius, int yRadius);
    void DrawPoly(std::span<const Point> points);
    void FillPoly(std::span<const Point> points);
    void FloodFill(int x, int y, int borderColour);
    void OutTextXY(int x, int y, std::string_view text);

    unsigned ImageSize(int x1, int y1, int x2, int y2) const;
    Image GetImage(int x1, int y1, int x2, int y2) const;
    void PutImage(int x, int y, const Image& image);

    Framebuffer& framebuffer() { return framebuffer_; }
    const Framebuffer& framebuffer() const { return framebuffer_; }

private:
    // The rectangle that drawing may touch, in screen coordinates: the
    // viewport with clipping on, otherwise the whole screen.
    struct ClipBox {
        int left, top, right, bottom;
    };
    ClipBox clipBox() const;
    // Screen-coordinate helpers; 64-bit so that far-off coordinates cannot wrap.
    void PlotScreen(long long x, long long y, int colour, const ClipBox& box);
    void PlotBrush(long long x, long long y, int colour, const ClipBox& box);
    void PlotFill(int x, int y);
    void FillRowScreen(long long y, long long x1, long long x2, const ClipBox& box);
    void LineScreen(long long x1, long long y1, long long x2, long long y2, const ClipBox& box);
    void OutlineScreen(std::span<const Point> points, bool close);

    Framebuffer& framebuffer_;
    // Drawing state: viewport, colour, fill, line, text direction, current point.
    int viewX1_ = 0, viewY1_ = 0, viewX2_ = ScreenWidth - 1, viewY2_ = ScreenHeight - 1;
    bool clip_ = true;
    int colour_ = White;
    int fillPattern_ = SolidFill;
    int fillColour_ = White;
    int thickness_ = NormWidth;
    int textDirection_ = HorizDir;
    int currentX_ = 0, currentY_ = 0;
};

} // namespace quanvex
