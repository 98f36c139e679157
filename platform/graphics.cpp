#include "platform/graphics.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "platform/font8x8.h"

namespace quanvex {

const std::array<Rgb, 16> StandardPalette = {{
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF},
}};

int PaletteIndex(int colour)
{
    return colour & 0x0F;
}

namespace {

// Exact intermediate products of 32-bit coordinates need more than 64 bits.
__extension__ typedef __int128 Wide;

// The 8 x 8 fill patterns, one byte per row, bit 7 the leftmost pixel. They are
// laid on the screen's own grid, so neighbouring fills continue one another.
using Pattern = std::array<std::uint8_t, 8>;
constexpr Pattern SolidPattern = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
// Every other pixel, shifted by one on each row: a fine checkerboard.
constexpr Pattern InterleavePattern = {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};
// One dot in sixteen: dots 4 pixels apart on every fourth row, staggered.
constexpr Pattern WideDotPattern = {0x88, 0x00, 0x00, 0x00, 0x22, 0x00, 0x00, 0x00};
// One dot in four: dots 2 pixels apart on every other row, staggered.
constexpr Pattern CloseDotPattern = {0xAA, 0x00, 0x55, 0x00, 0xAA, 0x00, 0x55, 0x00};

const Pattern& PatternOf(int fillPattern) {
    switch (fillPattern) {
    case InterleaveFill: return InterleavePattern;
    case WideDotFill: return WideDotPattern;
    case CloseDotFill: return CloseDotPattern;
    default: return SolidPattern;
    }
}

long long FloorDiv(Wide numerator, Wide denominator) {   // denominator > 0
    Wide quotient = numerator / denominator;
    if (numerator % denominator != 0 && numerator < 0) {
        --quotient;
    }
    return static_cast<long long>(quotient);
}

long long CeilDiv(Wide numerator, Wide denominator) {    // denominator > 0
    return -FloorDiv(-numerator, denominator);
}

int ClampToInt(long long value) {
    return static_cast<int>(std::clamp<long long>(value, std::numeric_limits<int>::min(),
                                                  std::numeric_limits<int>::max()));
}

// Radii above this are refused: the old interface took 16-bit radii, and the
// arithmetic below stays exact for them.
constexpr long long MaxRadius = 32767;
// Images larger than this many pixels are refused instead of exhausting memory.
constexpr long long MaxImagePixels = 16LL * 1024 * 1024;

// The pixels of one quarter of an ellipse centred on (0, 0), from (0, ry) to
// (rx, 0), y pointing up: the midpoint algorithm, 8-connected, in exact
// integers (all decision values scaled by 4).
template <typename Visit>
void EllipseQuadrant(long long rx, long long ry, Visit visit) {
    if (rx == 0 || ry == 0) {
        for (long long x = 0; x <= rx; ++x) {
            visit(x, 0LL);
        }
        for (long long y = 1; y <= ry; ++y) {
            visit(0LL, y);
        }
        return;
    }
    const Wide rx2 = static_cast<Wide>(rx) * rx;
    const Wide ry2 = static_cast<Wide>(ry) * ry;
    long long x = 0;
    long long y = ry;
    Wide dx = 0;                       // 2 ry^2 x
    Wide dy = 2 * rx2 * y;             // 2 rx^2 y
    Wide d1 = 4 * ry2 - 4 * rx2 * ry + rx2;
    while (dx < dy) {
        visit(x, y);
        ++x;
        dx += 2 * ry2;
        if (d1 < 0) {
            d1 += 4 * (dx + ry2);
        } else {
            --y;
            dy -= 2 * rx2;
            d1 += 4 * (dx - dy + ry2);
        }
    }
    Wide d2 = ry2 * (2 * x + 1) * (2 * x + 1) + 4 * rx2 * (y - 1) * (y - 1) - 4 * rx2 * ry2;
    while (y >= 0) {
        visit(x, y);
        --y;
        dy -= 2 * rx2;
        if (d2 > 0) {
            d2 += 4 * (rx2 - dy);
        } else {
            ++x;
            dx += 2 * ry2;
            d2 += 4 * (dx - dy + rx2);
        }
    }
}

constexpr long double RadiansPerDegree = 3.14159265358979323846264338327950288L / 180.0L;

// The angle of the point (x, y) of an ellipse with radii rx and ry (y up), in
// degrees from 0 to 360: the angle t of x = rx cos t, y = ry sin t, which on
// a circle is the direction from the centre.
long double EllipseAngle(long long x, long long y, long long rx, long long ry) {
    long double angle = 0;
    if (rx > 0 && ry > 0) {
        angle = std::atan2(static_cast<long double>(y) * rx, static_cast<long double>(x) * ry);
    } else {
        angle = std::atan2(static_cast<long double>(y), static_cast<long double>(x));
    }
    return angle / RadiansPerDegree;
}

// Whether an angle lies on the arc that starts at startDeg and runs sweepDeg
// counter-clockwise.
bool OnArc(long double angleDeg, long double startDeg, long double sweepDeg) {
    constexpr long double Tolerance = 1e-9L;
    const long double fromStart = std::fmod(angleDeg - startDeg + 720.0L, 360.0L);
    return fromStart <= sweepDeg + Tolerance || fromStart >= 360.0L - Tolerance;
}

struct Crossing {
    Wide numerator;       // x = numerator / denominator
    long long denominator;  // > 0
};

bool CrossesBefore(const Crossing& a, const Crossing& b) {
    return a.numerator * b.denominator < b.numerator * a.denominator;
}

} // namespace

// ---------------------------------------------------------------- Framebuffer

Framebuffer::Framebuffer() : pixels_(static_cast<std::size_t>(ScreenWidth) * ScreenHeight, 0) {}

std::uint8_t Framebuffer::Pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= ScreenWidth || y >= ScreenHeight) {
        return 0;
    }
    return pixels_[static_cast<std::size_t>(y) * ScreenWidth + static_cast<std::size_t>(x)];
}

void Framebuffer::SetPixel(int x, int y, int colour) {
    if (x < 0 || y < 0 || x >= ScreenWidth || y >= ScreenHeight) {
        return;
    }
    std::uint8_t& pixel = pixels_[static_cast<std::size_t>(y) * ScreenWidth + static_cast<std::size_t>(x)];
    const auto value = static_cast<std::uint8_t>(PaletteIndex(colour));
    if (pixel != value) {
        pixel = value;
        ++generation_;
    }
}

void Framebuffer::Clear() {
    std::fill(pixels_.begin(), pixels_.end(), std::uint8_t{0});
    ++generation_;
}

// ------------------------------------------------------------ Graphics state

Graphics::Graphics(Framebuffer& framebuffer) : framebuffer_(framebuffer) {}

void Graphics::InitGraph() {
    framebuffer_.Clear();
    SetViewPort(0, 0, ScreenWidth - 1, ScreenHeight - 1, true);
    colour_ = White;
    fillPattern_ = SolidFill;
    fillColour_ = White;
    thickness_ = NormWidth;
    textDirection_ = HorizDir;
}

void Graphics::CloseGraph() {}

void Graphics::SetViewPort(int x1, int y1, int x2, int y2, bool clip) {
    // A rectangle that is not inside the screen, or turned inside out, is refused.
    if (x1 < 0 || y1 < 0 || x2 >= ScreenWidth || y2 >= ScreenHeight || x1 > x2 || y1 > y2) {
        return;
    }
    viewX1_ = x1;
    viewY1_ = y1;
    viewX2_ = x2;
    viewY2_ = y2;
    clip_ = clip;
    currentX_ = 0;
    currentY_ = 0;
}

void Graphics::ClearViewPort() {
    for (int y = viewY1_; y <= viewY2_; ++y) {
        for (int x = viewX1_; x <= viewX2_; ++x) {
            framebuffer_.SetPixel(x, y, Black);
        }
    }
    currentX_ = 0;
    currentY_ = 0;
}

void Graphics::SetColor(int colour) { colour_ = PaletteIndex(colour); }

int Graphics::GetColor() const { return colour_; }

void Graphics::SetFillStyle(int pattern, int colour) {
    if (pattern != SolidFill && pattern != InterleaveFill && pattern != WideDotFill &&
        pattern != CloseDotFill) {
        return;
    }
    fillPattern_ = pattern;
    fillColour_ = PaletteIndex(colour);
}

void Graphics::SetLineStyle(int thickness) {
    if (thickness == NormWidth || thickness == ThickWidth) {
        thickness_ = thickness;
    }
}

void Graphics::SetTextStyle(int direction) {
    if (direction == HorizDir || direction == VertDir) {
        textDirection_ = direction;
    }
}

// ---------------------------------------------------------- pixel plumbing

Graphics::ClipBox Graphics::clipBox() const {
    if (clip_) {
        return {viewX1_, viewY1_, viewX2_, viewY2_};
    }
    return {0, 0, ScreenWidth - 1, ScreenHeight - 1};
}

void Graphics::PlotScreen(long long x, long long y, int colour, const ClipBox& box) {
    if (x < box.left || x > box.right || y < box.top || y > box.bottom) {
        return;
    }
    framebuffer_.SetPixel(static_cast<int>(x), static_cast<int>(y), colour);
}

// A pixel of a curve in the current thickness: thick curves take the pixel and
// its four neighbours, a band three pixels wide across the curve.
void Graphics::PlotBrush(long long x, long long y, int colour, const ClipBox& box) {
    PlotScreen(x, y, colour, box);
    if (thickness_ == ThickWidth) {
        PlotScreen(x - 1, y, colour, box);
        PlotScreen(x + 1, y, colour, box);
        PlotScreen(x, y - 1, colour, box);
        PlotScreen(x, y + 1, colour, box);
    }
}

// One pixel of the fill style at screen position (x, y), already clipped.
void Graphics::PlotFill(int x, int y) {
    const Pattern& pattern = PatternOf(fillPattern_);
    const bool ink = ((pattern[static_cast<std::size_t>(y & 7)] >> (7 - (x & 7))) & 1) != 0;
    framebuffer_.SetPixel(x, y, ink ? fillColour_ : Black);
}

void Graphics::FillRowScreen(long long y, long long x1, long long x2, const ClipBox& box) {
    if (y < box.top || y > box.bottom) {
        return;
    }
    const long long from = std::max<long long>(x1, box.left);
    const long long to = std::min<long long>(x2, box.right);
    for (long long x = from; x <= to; ++x) {
        PlotFill(static_cast<int>(x), static_cast<int>(y));
    }
}

// A straight line between two screen points in the current colour. Each pixel
// is found from the line's equation (the minor coordinate rounded, halves
// upwards), walking from the end with the smaller major coordinate, so a line
// is the same whichever end it is drawn from, and only the part inside the box
// is walked. A thick line is three such lines side by side, offset across the
// major direction: rows above and below for a flat line, columns left and
// right for a steep one.
void Graphics::LineScreen(long long x1, long long y1, long long x2, long long y2, const ClipBox& box) {
    const int half = thickness_ == ThickWidth ? 1 : 0;
    const bool flat = std::llabs(x2 - x1) >= std::llabs(y2 - y1);
    // Major coordinate a, minor coordinate b.
    long long a1 = flat ? x1 : y1;
    long long b1 = flat ? y1 : x1;
    long long a2 = flat ? x2 : y2;
    long long b2 = flat ? y2 : x2;
    if (a1 > a2) {
        std::swap(a1, a2);
        std::swap(b1, b2);
    }
    const Wide da = a2 - a1;
    const Wide db = b2 - b1;
    const long long from = std::max<long long>(a1, flat ? box.left : box.top);
    const long long to = std::min<long long>(a2, flat ? box.right : box.bottom);
    for (long long a = from; a <= to; ++a) {
        const long long b = da == 0 ? b1 : b1 + FloorDiv(2 * (a - a1) * db + da, 2 * da);
        for (int offset = -half; offset <= half; ++offset) {
            if (flat) {
                PlotScreen(a, b + offset, colour_, box);
            } else {
                PlotScreen(b + offset, a, colour_, box);
            }
        }
    }
}

void Graphics::OutlineScreen(std::span<const Point> points, bool close) {
    const ClipBox box = clipBox();
    const std::size_t count = points.size();
    if (count == 0) {
        return;
    }
    if (count == 1) {
        LineScreen(viewX1_ + static_cast<long long>(points[0].x), viewY1_ + static_cast<long long>(points[0].y),
                   viewX1_ + static_cast<long long>(points[0].x), viewY1_ + static_cast<long long>(points[0].y), box);
        return;
    }
    const std::size_t segments = close ? count : count - 1;
    for (std::size_t i = 0; i < segments; ++i) {
        const Point& a = points[i];
        const Point& b = points[(i + 1) % count];
        LineScreen(viewX1_ + static_cast<long long>(a.x), viewY1_ + static_cast<long long>(a.y),
                   viewX1_ + static_cast<long long>(b.x), viewY1_ + static_cast<long long>(b.y), box);
    }
}

// ------------------------------------------------------------ drawing

void Graphics::Bar(int x1, int y1, int x2, int y2) {
    const ClipBox box = clipBox();
    const long long left = viewX1_ + static_cast<long long>(std::min(x1, x2));
    const long long right = viewX1_ + static_cast<long long>(std::max(x1, x2));
    const long long top = std::max<long long>(viewY1_ + static_cast<long long>(std::min(y1, y2)), box.top);
    const long long bottom = std::min<long long>(viewY1_ + static_cast<long long>(std::max(y1, y2)), box.bottom);
    for (long long y = top; y <= bottom; ++y) {
        FillRowScreen(y, left, right, box);
    }
}

// A thick rectangle is a band three pixels wide centred on its outline, with
// square corners: the top and bottom sides reach one pixel past the corners.
void Graphics::Rectangle(int x1, int y1, int x2, int y2) {
    const ClipBox box = clipBox();
    const long long left = viewX1_ + static_cast<long long>(std::min(x1, x2));
    const long long right = viewX1_ + static_cast<long long>(std::max(x1, x2));
    const long long top = viewY1_ + static_cast<long long>(std::min(y1, y2));
    const long long bottom = viewY1_ + static_cast<long long>(std::max(y1, y2));
    const long long reach = thickness_ == ThickWidth ? 1 : 0;
    LineScreen(left - reach, top, right + reach, top, box);
    LineScreen(left - reach, bottom, right + reach, bottom, box);
    LineScreen(left, top, left, bottom, box);
    LineScreen(right, top, right, bottom, box);
}

void Graphics::Line(int x1, int y1, int x2, int y2) {
    LineScreen(viewX1_ + static_cast<long long>(x1), viewY1_ + static_cast<long long>(y1),
               viewX1_ + static_cast<long long>(x2), viewY1_ + static_cast<long long>(y2), clipBox());
}

void Graphics::MoveTo(int x, int y) {
    currentX_ = x;
    currentY_ = y;
}

void Graphics::LineRel(int dx, int dy) {
    const int toX = ClampToInt(static_cast<long long>(currentX_) + dx);
    const int toY = ClampToInt(static_cast<long long>(currentY_) + dy);
    Line(currentX_, currentY_, toX, toY);
    currentX_ = toX;
    currentY_ = toY;
}

void Graphics::PutPixel(int x, int y, int colour) {
    PlotScreen(viewX1_ + static_cast<long long>(x), viewY1_ + static_cast<long long>(y), PaletteIndex(colour),
               clipBox());
}

int Graphics::GetPixel(int x, int y) const {
    const long long sx = viewX1_ + static_cast<long long>(x);
    const long long sy = viewY1_ + static_cast<long long>(y);
    if (sx < 0 || sy < 0 || sx >= ScreenWidth || sy >= ScreenHeight) {
        return Black;
    }
    return framebuffer_.Pixel(static_cast<int>(sx), static_cast<int>(sy));
}

void Graphics::Arc(int x, int y, int startAngle, int endAngle, int radius) {
    Ellipse(x, y, startAngle, endAngle, radius, radius);
}

// The arc runs counter-clockwise from the start angle to the end angle; an end
// below the start goes on through 360 degrees, and a difference of a whole
// turn draws the whole ellipse. A pixel of the full outline belongs to the arc
// when its angle lies within those angles; the pixels nearest to the arc's
// two end points are always drawn, so that a line drawn to an end point meets
// the arc without a gap.
void Graphics::Ellipse(int x, int y, int startAngle, int endAngle, int xRadius, int yRadius) {
    const long long rx = std::llabs(static_cast<long long>(xRadius));
    const long long ry = std::llabs(static_cast<long long>(yRadius));
    if (rx > MaxRadius || ry > MaxRadius) {
        return;
    }
    const long long turn = static_cast<long long>(endAngle) - startAngle;
    long double sweep = static_cast<long double>(((turn % 360) + 360) % 360);
    if (sweep == 0 && turn != 0) {
        sweep = 360;
    }
    const long double start = static_cast<long double>(((startAngle % 360) + 360) % 360);
    const ClipBox box = clipBox();
    const long long cx = viewX1_ + static_cast<long long>(x);
    const long long cy = viewY1_ + static_cast<long long>(y);
    auto plot = [&](long long px, long long py) {   // py counts upwards
        if ((px == 0 && py == 0) || OnArc(EllipseAngle(px, py, rx, ry), start, sweep)) {
            PlotBrush(cx + px, cy - py, colour_, box);
        }
    };
    EllipseQuadrant(rx, ry, [&](long long px, long long py) {
        plot(px, py);
        if (px != 0) {
            plot(-px, py);
        }
        if (py != 0) {
            plot(px, -py);
        }
        if (px != 0 && py != 0) {
            plot(-px, -py);
        }
    });
    if (sweep < 360) {
        for (const long double angle : {start, start + sweep}) {
            const long double t = angle * RadiansPerDegree;
            PlotBrush(cx + std::llrint(rx * std::cos(t)), cy - std::llrint(ry * std::sin(t)), colour_, box);
        }
    }
}

void Graphics::DrawPoly(std::span<const Point> points) { OutlineScreen(points, false); }

// The interior is every pixel whose centre lies inside the polygon (even-odd
// rule, a centre on an edge counting as inside), found row by row from the
// exact crossings of the edges; then the closed outline is drawn over it, so
// interior and outline meet without a gap.
void Graphics::FillPoly(std::span<const Point> points) {
    if (points.empty()) {
        return;
    }
    const ClipBox box = clipBox();
    long long minY = std::numeric_limits<long long>::max();
    long long maxY = std::numeric_limits<long long>::min();
    for (const Point& p : points) {
        minY = std::min<long long>(minY, viewY1_ + static_cast<long long>(p.y));
        maxY = std::max<long long>(maxY, viewY1_ + static_cast<long long>(p.y));
    }
    minY = std::max<long long>(minY, box.top);
    maxY = std::min<long long>(maxY, box.bottom);
    std::vector<Crossing> crossings;
    crossings.reserve(points.size());
    const std::size_t count = points.size();
    for (long long y = minY; y <= maxY; ++y) {
        crossings.clear();
        for (std::size_t i = 0; i < count; ++i) {
            const Point& a = points[i];
            const Point& b = points[(i + 1) % count];
            const long long ax = viewX1_ + static_cast<long long>(a.x);
            const long long ay = viewY1_ + static_cast<long long>(a.y);
            const long long bx = viewX1_ + static_cast<long long>(b.x);
            const long long by = viewY1_ + static_cast<long long>(b.y);
            // Each edge counts for the rows from its upper end up to, but not
            // including, its lower end; flat edges count for none.
            if (ay == by || y < std::min(ay, by) || y >= std::max(ay, by)) {
                continue;
            }
            long long denominator = by - ay;
            Wide numerator = static_cast<Wide>(ax) * denominator + static_cast<Wide>(y - ay) * (bx - ax);
            if (denominator < 0) {
                denominator = -denominator;
                numerator = -numerator;
            }
            crossings.push_back({numerator, denominator});
        }
        std::sort(crossings.begin(), crossings.end(), CrossesBefore);
        for (std::size_t k = 0; k + 1 < crossings.size(); k += 2) {
            FillRowScreen(y, CeilDiv(crossings[k].numerator, crossings[k].denominator),
                          FloorDiv(crossings[k + 1].numerator, crossings[k + 1].denominator), box);
        }
    }
    OutlineScreen(points, true);
}

// The region is every pixel reachable from the seed through its four
// neighbours without crossing a pixel of the border colour, inside the
// clipping box. It is found entirely on the picture as it was, and only then
// painted, so a pattern whose pixels match (or differ from) the border colour
// can neither stop the fill early, nor let it leak, nor make it run forever.
void Graphics::FloodFill(int x, int y, int borderColour) {
    const ClipBox box = clipBox();
    const long long seedX = viewX1_ + static_cast<long long>(x);
    const long long seedY = viewY1_ + static_cast<long long>(y);
    const int border = PaletteIndex(borderColour);
    if (seedX < box.left || seedX > box.right || seedY < box.top || seedY > box.bottom) {
        return;
    }
    const int width = box.right - box.left + 1;
    const int height = box.bottom - box.top + 1;
    std::vector<std::uint8_t> taken(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    auto index = [&](int sx, int sy) {
        return static_cast<std::size_t>(sy - box.top) * static_cast<std::size_t>(width) +
               static_cast<std::size_t>(sx - box.left);
    };
    auto open = [&](int sx, int sy) {
        return taken[index(sx, sy)] == 0 && framebuffer_.Pixel(sx, sy) != border;
    };
    struct Span {
        int y, left, right;
    };
    std::vector<Span> spans;
    std::vector<Point> seeds;
    seeds.push_back({static_cast<int>(seedX), static_cast<int>(seedY)});
    while (!seeds.empty()) {
        const Point seed = seeds.back();
        seeds.pop_back();
        if (!open(seed.x, seed.y)) {
            continue;
        }
        int left = seed.x;
        int right = seed.x;
        while (left > box.left && open(left - 1, seed.y)) {
            --left;
        }
        while (right < box.right && open(right + 1, seed.y)) {
            ++right;
        }
        for (int sx = left; sx <= right; ++sx) {
            taken[index(sx, seed.y)] = 1;
        }
        spans.push_back({seed.y, left, right});
        for (int ny : {seed.y - 1, seed.y + 1}) {
            if (ny < box.top || ny > box.bottom) {
                continue;
            }
            bool inRun = false;
            for (int sx = left; sx <= right; ++sx) {
                const bool isOpen = open(sx, ny);
                if (isOpen && !inRun) {
                    seeds.push_back({sx, ny});
                }
                inRun = isOpen;
            }
        }
    }
    for (const Span& span : spans) {
        for (int sx = span.left; sx <= span.right; ++sx) {
            PlotFill(sx, span.y);
        }
    }
}

// Text is drawn in the current colour, only the glyphs' set pixels; the rest
// of each 8 x 8 cell keeps what was there. Each pixel is clipped by itself, so
// a character at the edge of the viewport shows its inside part.
void Graphics::OutTextXY(int x, int y, std::string_view text) {
    const ClipBox box = clipBox();
    const long long originX = viewX1_ + static_cast<long long>(x);
    const long long originY = viewY1_ + static_cast<long long>(y);
    const long long count = static_cast<long long>(text.size());
    for (long long i = 0; i < count; ++i) {
        const Glyph8x8& glyph = Cp437Font[static_cast<unsigned char>(text[static_cast<std::size_t>(i)])];
        for (int row = 0; row < 8; ++row) {
            for (int column = 0; column < 8; ++column) {
                if (((glyph[static_cast<std::size_t>(row)] >> (7 - column)) & 1) == 0) {
                    continue;
                }
                if (textDirection_ == VertDir) {
                    // A quarter turn counter-clockwise: the glyph's top faces
                    // left, and the characters go upwards from the lowest cell.
                    // The cells stand in the 8 columns left of x, so a label
                    // drawn at the right edge of a narrow strip (and its shadow
                    // one pixel to the right) stays inside the strip.
                    const long long cellTop = originY + 8 * (count - 1 - i);
                    PlotScreen(originX - 8 + row, cellTop + 7 - column, colour_, box);
                } else {
                    PlotScreen(originX + 8 * i + column, originY + row, colour_, box);
                }
            }
        }
    }
}

// ------------------------------------------------------------ images

// The saved bytes: width and height (16 bits each), then two pixels a byte,
// each row starting on a whole byte.
unsigned Graphics::ImageSize(int x1, int y1, int x2, int y2) const {
    const unsigned long long width = static_cast<unsigned long long>(std::llabs(static_cast<long long>(x2) - x1)) + 1;
    const unsigned long long height = static_cast<unsigned long long>(std::llabs(static_cast<long long>(y2) - y1)) + 1;
    const unsigned long long size = 4 + (width + 1) / 2 * height;
    return static_cast<unsigned>(std::min<unsigned long long>(size, std::numeric_limits<unsigned>::max()));
}

Image Graphics::GetImage(int x1, int y1, int x2, int y2) const {
    const long long left = viewX1_ + static_cast<long long>(std::min(x1, x2));
    const long long top = viewY1_ + static_cast<long long>(std::min(y1, y2));
    const long long width = std::llabs(static_cast<long long>(x2) - x1) + 1;
    const long long height = std::llabs(static_cast<long long>(y2) - y1) + 1;
    Image image;
    if (width > MaxImagePixels || height > MaxImagePixels || width * height > MaxImagePixels) {
        return image;
    }
    image.width = static_cast<int>(width);
    image.height = static_cast<int>(height);
    image.pixels.assign(static_cast<std::size_t>(width * height), 0);
    for (long long row = 0; row < height; ++row) {
        const long long sy = top + row;
        if (sy < 0 || sy >= ScreenHeight) {
            continue;
        }
        for (long long column = 0; column < width; ++column) {
            const long long sx = left + column;
            if (sx >= 0 && sx < ScreenWidth) {
                image.pixels[static_cast<std::size_t>(row * width + column)] =
                    framebuffer_.Pixel(static_cast<int>(sx), static_cast<int>(sy));
            }
        }
    }
    return image;
}

void Graphics::PutImage(int x, int y, const Image& image) {
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() < static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height)) {
        return;
    }
    const ClipBox box = clipBox();
    const long long left = viewX1_ + static_cast<long long>(x);
    const long long top = viewY1_ + static_cast<long long>(y);
    for (long long row = 0; row < image.height; ++row) {
        const long long sy = top + row;
        if (sy < box.top || sy > box.bottom) {
            continue;
        }
        for (long long column = 0; column < image.width; ++column) {
            PlotScreen(left + column, sy,
                       image.pixels[static_cast<std::size_t>(row * image.width + column)], box);
        }
    }
}

} // namespace quanvex
