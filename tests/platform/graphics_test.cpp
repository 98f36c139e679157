/*
 * Checks the drawing calls of Graphics by reading back the pixels they leave in a Framebuffer.
 * Each test starts from InitGraph, sets colours, styles and a viewport, draws, and compares a
 * small area with a text picture, or the whole area with a rule worked out separately. Drawing
 * takes viewport coordinates, while Picture and screen.Pixel read screen coordinates, so an
 * expected picture includes the viewport's offset. Style, colour and viewport stay set between
 * calls, which is why tests with several parts call InitGraph again. Images, flood fills, polygons
 * and text are also tried at and past the screen or viewport edges.
 */
#include "platform/graphics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace quanvex {
namespace {

// A rectangle of the screen as text, one line a row: '.' for black, otherwise
// the colour's hexadecimal digit.
std::string Picture(const Framebuffer& screen, int x, int y, int width, int height) {
    std::string text;
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column) {
            // Read straight from the framebuffer, so the viewport set in g has no influence on the
            // picture.
            const int colour = screen.Pixel(x + column, y + row);
            text += colour == 0 ? '.' : "0123456789ABCDEF"[colour];
        }
        text += '\n';
    }
    return text;
}

class GraphicsTest : public ::testing::Test {
protected:
    void SetUp() override { g.InitGraph(); }

    // Goes through g, so the rectangle is in viewport coordinates and clipped like other drawing.
    // It leaves the solid style and this colour set: a test that wants another fill has to choose
    // it afterwards.
    void Paint(int x1, int y1, int x2, int y2, int colour) {
        g.SetFillStyle(SolidFill, colour);
        g.Bar(x1, y1, x2, y2);
    }

    // Declared before g, which is built from it: members are constructed in order of declaration.
    Framebuffer screen;
    Graphics g{screen};
};

TEST_F(GraphicsTest, StartsBlackWithWholeScreenViewport) {
    // Colours both far corners, so the black read below can only come from the second InitGraph.
    Paint(0, 0, 639, 479, LightRed);
    g.InitGraph();
    EXPECT_EQ(screen.Pixel(0, 0), 0);
    EXPECT_EQ(screen.Pixel(639, 479), 0);
    EXPECT_EQ(g.GetMaxX(), 639);
    EXPECT_EQ(g.GetMaxY(), 479);
    EXPECT_EQ(g.GetColor(), White);
    g.PutPixel(639, 479, Yellow);
    EXPECT_EQ(screen.Pixel(639, 479), Yellow);
}

TEST_F(GraphicsTest, PaletteIsTheStandardOne) {
    auto rgb = [](int colour) {
        const Rgb& c = StandardPalette[static_cast<std::size_t>(colour)];
        return (c.r << 16) | (c.g << 8) | c.b;
    };
    EXPECT_EQ(rgb(Black), 0x000000);
    EXPECT_EQ(rgb(Blue), 0x0000AA);
    EXPECT_EQ(rgb(Brown), 0xAA5500);
    EXPECT_EQ(rgb(LightGray), 0xAAAAAA);
    EXPECT_EQ(rgb(DarkGray), 0x555555);
    EXPECT_EQ(rgb(LightCyan), 0x55FFFF);
    EXPECT_EQ(rgb(Yellow), 0xFFFF55);
    EXPECT_EQ(rgb(White), 0xFFFFFF);
}

TEST_F(GraphicsTest, ColoursUseTheirLowFourBits) {
    g.SetColor(0x1C);
    EXPECT_EQ(g.GetColor(), LightRed);
    // 17 is 16 + 1 and gives colour 1; -1 has all bits set and gives 15, the F in the picture.
    g.PutPixel(0, 0, 17);
    g.PutPixel(1, 0, -1);
    g.SetFillStyle(SolidFill, 16 + Green);
    g.Bar(2, 0, 2, 0);
    // A line whose ends coincide still paints its one pixel, here in the 12 left of 0x1C.
    g.Line(3, 0, 3, 0);
    EXPECT_EQ(Picture(screen, 0, 0, 4, 1), "1F2C\n");
    screen.SetPixel(4, 0, 0x35);
    EXPECT_EQ(screen.Pixel(4, 0), Magenta);
}

TEST_F(GraphicsTest, ViewportClipsAtEveryEdge) {
    g.SetViewPort(3, 2, 8, 6, true);   // 6 x 5 pixels
    // Reaches past all four edges, so the blue area that remains is exactly the viewport: columns
    // 3 to 8, rows 2 to 6.
    Paint(-10, -10, 50, 50, Blue);
    g.SetColor(Green);
    // Viewport row 1 is screen row 3; of columns -5 to 1 only 0 and 1 are inside, which are screen
    // columns 3 and 4.
    g.Line(-5, 1, 1, 1);     // across the left edge
    g.SetColor(Cyan);
    g.Line(4, 3, 20, 3);     // across the right edge
    g.SetColor(Red);
    g.Line(2, -4, 2, 0);     // across the top edge
    g.SetColor(Magenta);
    g.Line(3, 4, 3, 30);     // across the bottom edge
    // These four lie one pixel beyond the left, right, top and bottom edges; an edge test that is
    // off by one would show an E.
    g.PutPixel(-1, 0, Yellow);
    g.PutPixel(6, 0, Yellow);
    g.PutPixel(0, -1, Yellow);
    g.PutPixel(0, 5, Yellow);
    EXPECT_EQ(Picture(screen, 0, 0, 12, 9),
              "............\n"
              "............\n"
              "...114111...\n"
              "...221111...\n"
              "...111111...\n"
              "...111133...\n"
              "...111511...\n"
              "............\n"
              "............\n");
    EXPECT_EQ(g.GetPixel(0, 1), Green);   // read in viewport coordinates
}

TEST_F(GraphicsTest, WithoutClippingDrawingLeavesTheViewport) {
    g.SetViewPort(3, 2, 8, 6, false);
    g.SetColor(Yellow);
    // The origin still moves to (3, 2), only the cutting is off: columns -2 to 7 become screen
    // columns 1 to 10, on both sides of the viewport.
    g.Line(-2, 0, 7, 0);
    EXPECT_EQ(Picture(screen, 0, 2, 12, 1), ".EEEEEEEEEE.\n");
}

TEST_F(GraphicsTest, RefusedStylesAndViewportsKeepTheCurrentOnes) {
    g.SetLineStyle(ThickWidth);
    // Not a known width, so the line below is still three rows thick.
    g.SetLineStyle(2);
    g.SetViewPort(10, 10, 5, 20, true);      // turned inside out
    g.SetViewPort(0, 0, 640, 479, true);     // past the screen
    g.SetFillStyle(SolidFill, Cyan);
    g.SetFillStyle(4, Red);                  // not one of ours
    g.SetColor(White);
    g.Line(5, 5, 9, 5);
    // Shows two refusals at once: the pixel is cyan and not red, and it lies at screen (0, 0) and
    // not at an origin of (10, 10).
    g.Bar(0, 0, 0, 0);
    EXPECT_EQ(Picture(screen, 0, 0, 11, 7),
              "3..........\n"
              "...........\n"
              "...........\n"
              "...........\n"
              ".....FFFFF.\n"
              ".....FFFFF.\n"
              ".....FFFFF.\n");
}

TEST_F(GraphicsTest, LinesRoundTheMinorCoordinateAndIgnoreDirection) {
    g.SetColor(LightRed);
    // The row is 2x/5 rounded: 0, 0.4, 0.8, 1.2, 1.6 and 2 give rows 0, 0, 1, 1, 2, 2.
    g.Line(0, 0, 5, 2);
    g.SetColor(LightGreen);
    g.Line(8, 4, 6, 0);   // steep, drawn upwards
    const std::string expected =
        "CC....A..\n"
        "..CC...A.\n"
        "....CC.A.\n"
        "........A\n"
        "........A\n";
    EXPECT_EQ(Picture(screen, 0, 0, 9, 5), expected);
    g.InitGraph();
    g.SetColor(LightRed);
    // The same two lines with their ends swapped. The steep one passes exactly halfway between
    // columns, at 6.5 in row 1 and 7.5 in row 3, and must go to 7 and 8 both ways; rounding along
    // the drawing direction would split those ties differently.
    g.Line(5, 2, 0, 0);
    g.SetColor(LightGreen);
    g.Line(6, 0, 8, 4);
    EXPECT_EQ(Picture(screen, 0, 0, 9, 5), expected);
}

TEST_F(GraphicsTest, FarAwayEndPointsAreClippedNotWalked) {
    g.SetColor(Yellow);
    // The ends are 4,000,000,000 apart, more than a 32-bit int holds, so the difference needs a
    // wider type. Stepping over every pixel would also take billions of steps for 640 visible
    // ones.
    g.Line(-2000000000, 1, 2000000000, 1);
    g.Line(2, -2000000000, 2, 2000000000);
    EXPECT_EQ(Picture(screen, 0, 0, 4, 3), "..E.\nEEEE\n..E.\n");
    EXPECT_EQ(screen.Pixel(639, 1), Yellow);
    EXPECT_EQ(screen.Pixel(2, 479), Yellow);
}

TEST_F(GraphicsTest, ThickLinesAreThreePixelsAcrossTheirMajorDirection) {
    g.SetLineStyle(ThickWidth);
    g.SetColor(Yellow);
    g.Line(1, 2, 4, 2);     // flat: rows 1 to 3
    g.SetColor(Cyan);
    g.Line(8, 1, 8, 3);     // steep: columns 7 to 9
    g.SetColor(Red);
    // Column 1 gets rows 5 to 7, column 2 rows 6 to 8, and so on to column 4. The width is added
    // up and down only, so the line doesn't grow past its end columns.
    g.Line(1, 6, 4, 9);     // diagonal: three rows at each column
    EXPECT_EQ(Picture(screen, 0, 0, 11, 12),
              "...........\n"
              ".EEEE..333.\n"
              ".EEEE..333.\n"
              ".EEEE..333.\n"
              "...........\n"
              ".4.........\n"
              ".44........\n"
              ".444.......\n"
              "..444......\n"
              "...44......\n"
              "....4......\n"
              "...........\n");
}

TEST_F(GraphicsTest, ThickRectangleHasSquareCorners) {
    g.SetLineStyle(ThickWidth);
    g.SetColor(LightMagenta);
    // The corners come in reversed order and must be sorted. Four plain thick lines would leave
    // the corner pixels empty: the top one covers columns 2 to 8 and the left one rows 2 to 8, so
    // neither reaches (1, 1).
    g.Rectangle(8, 8, 2, 2);
    EXPECT_EQ(Picture(screen, 0, 0, 11, 11),
              "...........\n"
              ".DDDDDDDDD.\n"
              ".DDDDDDDDD.\n"
              ".DDDDDDDDD.\n"
              ".DDD...DDD.\n"
              ".DDD...DDD.\n"
              ".DDD...DDD.\n"
              ".DDDDDDDDD.\n"
              ".DDDDDDDDD.\n"
              ".DDDDDDDDD.\n"
              "...........\n");
    g.InitGraph();
    g.SetColor(LightMagenta);
    // InitGraph has also put the line width back, so this outline is one pixel wide.
    g.Rectangle(1, 1, 4, 3);
    EXPECT_EQ(Picture(screen, 0, 0, 6, 5), "......\n.DDDD.\n.D..D.\n.DDDD.\n......\n");
}

TEST_F(GraphicsTest, LineRelDrawsFromTheCurrentPointAndMovesIt) {
    g.SetViewPort(1, 1, 639, 479, true);
    g.SetColor(White);
    // With the origin at (1, 1) the path runs over the screen points (1, 3), (4, 3), (4, 1) and
    // (2, 1). The joint at (4, 1) belongs to both last lines and shows the later red.
    g.MoveTo(0, 2);
    g.LineRel(3, 0);
    g.LineRel(0, -2);
    g.SetColor(Red);
    g.LineRel(-2, 0);
    EXPECT_EQ(Picture(screen, 0, 0, 5, 4), ".....\n..444\n....F\n.FFFF\n");
}

// Each quarter in its own colour: angles run counter-clockwise from the
// positive x axis, with the screen's y axis pointing down; a quarter drawn
// later takes the pixel the two share.
TEST_F(GraphicsTest, ArcQuartersRunCounterClockwise) {
    const int colours[] = {Blue, Green, Cyan, Red};
    for (int quarter = 0; quarter < 4; ++quarter) {
        g.SetColor(colours[quarter]);
        // The last quarter ends at 360 degrees, where the first began, so the rightmost pixel (6,
        // 3) turns from blue to red.
        g.Arc(3, 3, 90 * quarter, 90 * quarter + 90, 3);
    }
    EXPECT_EQ(Picture(screen, 0, 0, 7, 7),
              "..221..\n"
              ".2...1.\n"
              "2.....1\n"
              "3.....4\n"
              "3.....4\n"
              ".3...4.\n"
              "..344..\n");
}

// An end below the start adds a full turn: the arc runs from 270 up to 360 and on from 0 to 190,
// 280 degrees in all.
TEST_F(GraphicsTest, ArcWithEndBelowStartGoesThroughZero) {
    g.SetColor(White);
    // Everything but the lower left eighth; the end at 190 degrees,
    // (-2.95, -0.52) from the centre, takes its nearest pixel (0, 4).
    g.Arc(3, 3, 270, 190, 3);
    EXPECT_EQ(Picture(screen, 0, 0, 7, 7),
              "..FFF..\n"
              ".F...F.\n"
              "F.....F\n"
              "F.....F\n"
              "F.....F\n"
              ".....F.\n"
              "...FF..\n");
}

TEST_F(GraphicsTest, EllipseOutlineAndPartialArc) {
    g.SetColor(LightCyan);
    // Centre (4, 2) with radii 4 and 2 reaches columns 0 to 8 and rows 0 to 4; the radii count
    // from the centre pixel, so the figure is 9 by 5 and not 8 by 4.
    g.Ellipse(4, 2, 0, 360, 4, 2);
    EXPECT_EQ(Picture(screen, 0, 0, 9, 5),
              "..BBBBB..\n"
              ".B.....B.\n"
              "B.......B\n"
              ".B.....B.\n"
              "..BBBBB..\n");
    g.InitGraph();
    g.SetColor(LightCyan);
    // The upper right part between 0 and 80 degrees is left out; the end at
    // 80 degrees, (0.69, 1.97) from the centre, takes its nearest pixel (5, 0).
    g.Ellipse(4, 2, 80, 360, 4, 2);
    EXPECT_EQ(Picture(screen, 0, 0, 9, 5),
              "..BBBB...\n"
              ".B.......\n"
              "B.......B\n"
              ".B.....B.\n"
              "..BBBBB..\n");
}

TEST_F(GraphicsTest, EllipseFitsItsRadiiAndIsClipped) {
    g.SetColor(White);
    g.Ellipse(320, 240, 0, 360, 100, 40);
    // Start values outside the screen on the opposite side: the first painted pixel replaces all
    // four, and an empty screen fails the checks below.
    int left = 640, right = -1, top = 480, bottom = -1;
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) {
            if (screen.Pixel(x, y) != 0) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
                // Turning a point half a turn about the centre (320, 240) gives (640 - x, 480 -
                // y), which must be painted too.
                EXPECT_EQ(screen.Pixel(640 - x, 480 - y), White) << "not symmetric at " << x << "," << y;
            }
        }
    }
    EXPECT_EQ(left, 220);
    EXPECT_EQ(right, 420);
    EXPECT_EQ(top, 200);
    EXPECT_EQ(bottom, 280);
    g.InitGraph();
    g.SetViewPort(10, 10, 20, 20, true);
    // The centre is the viewport's own corner, so three quarters are cut off. Only the lower right
    // one stays, and its pixel at radius 5 is screen column 15, column 6 of the picture.
    g.Arc(0, 0, 0, 360, 5);
    EXPECT_EQ(Picture(screen, 9, 9, 8, 8),
              "........\n"
              "......F.\n"
              "......F.\n"
              "......F.\n"
              ".....F..\n"
              "....F...\n"
              ".FFF....\n"
              "........\n");
}

// A thick curve is a band three pixels wide: every pixel within half a pixel
// of the circle is painted, none further out than the band reaches.
TEST_F(GraphicsTest, ThickArcIsAGaplessBand) {
    g.SetLineStyle(ThickWidth);
    g.SetColor(White);
    g.Arc(50, 50, 0, 360, 20);
    for (int y = 20; y <= 80; ++y) {
        for (int x = 20; x <= 80; ++x) {
            const double distance = std::hypot(x - 50, y - 50);
            // Distances from 19 to 21 have to be painted without exception, so a single hole in
            // the band fails.
            if (std::abs(distance - 20) <= 1.0) {
                ASSERT_EQ(screen.Pixel(x, y), White) << x << "," << y;
            }
            // At 17.5 and less or 22.5 and more nothing may be painted. What lies between the two
            // limits is left open, since rounding to the pixel grid decides there.
            if (std::abs(distance - 20) >= 2.5) {
                ASSERT_EQ(screen.Pixel(x, y), Black) << x << "," << y;
            }
        }
    }
}

TEST_F(GraphicsTest, FillPatternsLieOnTheScreenGridWithBlackBetween) {
    struct Case {
        int pattern;
        const char* expected;
    };
    const Case cases[] = {
        {InterleaveFill,
         "C.C.C.C.C.\n.C.C.C.C.C\nC.C.C.C.C.\n.C.C.C.C.C\nC.C.C.C.C.\n.C.C.C.C.C\nC.C.C.C.C.\n.C.C.C.C.C\nC.C.C.C.C.\n"},
        {WideDotFill,
         "C...C...C.\n..........\n..........\n..........\n..C...C...\n..........\n..........\n..........\nC...C...C.\n"},
        {CloseDotFill,
         "C.C.C.C.C.\n..........\n.C.C.C.C.C\n..........\nC.C.C.C.C.\n..........\n.C.C.C.C.C\n..........\nC.C.C.C.C.\n"},
    };
    for (const Case& c : cases) {
        // Also resets the viewport of the round before, which would otherwise shift the grey area
        // by (3, 5).
        g.InitGraph();
        // Grey underneath shows that the gaps of a pattern are painted black: if they were
        // skipped, the picture would hold 7s.
        Paint(0, 0, 20, 20, LightGray);
        g.SetViewPort(3, 5, 639, 479, false);   // the pattern does not move with the viewport
        g.SetFillStyle(c.pattern, LightRed);
        // The origin (3, 5) turns this into screen (0, 0) to (9, 8). It starts up and left of the
        // viewport, which works because clipping is off.
        g.Bar(-3, -5, 6, 3);
        EXPECT_EQ(Picture(screen, 0, 0, 10, 9), c.expected) << "pattern " << c.pattern;
    }
}

TEST_F(GraphicsTest, FillPolyPaintsInteriorInFillStyleAndOutlineInColour) {
    g.SetFillStyle(SolidFill, LightBlue);
    g.SetColor(Yellow);
    const Point triangle[] = {{1, 1}, {7, 1}, {1, 7}, {1, 1}};
    // The outline is drawn over the fill: in row 2 the edges take columns 1 and 6, and the fill
    // colour shows only in columns 2 to 5.
    g.FillPoly(triangle);
    EXPECT_EQ(Picture(screen, 0, 0, 9, 9),
              ".........\n"
              ".EEEEEEE.\n"
              ".E9999E..\n"
              ".E999E...\n"
              ".E99E....\n"
              ".E9E.....\n"
              ".EE......\n"
              ".E.......\n"
              ".........\n");
}

TEST_F(GraphicsTest, FillPolyClosesAnOpenPointList) {
    g.SetFillStyle(SolidFill, Blue);
    g.SetColor(White);
    const Point open[] = {{0, 0}, {4, 0}, {4, 3}, {0, 3}};
    // The edge from (0, 3) back to (0, 0) isn't in the list; the F in column 0 of the middle rows
    // shows that it was drawn.
    g.FillPoly(open);
    EXPECT_EQ(Picture(screen, 0, 0, 6, 5), "FFFFF.\nF111F.\nF111F.\nFFFFF.\n......\n");
}

// Neighbouring faces share an edge: filled one after the other they leave no
// black pixel anywhere in their union, whatever the slant of the shared edge.
TEST_F(GraphicsTest, PolygonsSharingAnEdgeLeaveNoGap) {
    const Point left[] = {{0, 0}, {6, 0}, {3, 11}, {0, 11}, {0, 0}};
    // Runs along the shared edge from (3, 11) to (6, 0), the other way round than the left
    // polygon. Both outlines must choose the same pixels there, so this rests on lines not
    // depending on their direction.
    const Point right[] = {{6, 0}, {13, 0}, {13, 11}, {3, 11}, {6, 0}};
    g.SetFillStyle(SolidFill, Blue);
    g.SetColor(Green);
    g.FillPoly(left);
    g.SetFillStyle(SolidFill, Red);
    g.SetColor(Magenta);
    g.FillPoly(right);
    const std::string picture = Picture(screen, 0, 0, 14, 12);
    EXPECT_EQ(picture.find('.'), std::string::npos) << picture;
    EXPECT_EQ(screen.Pixel(1, 5), Blue);
    EXPECT_EQ(screen.Pixel(12, 5), Red);
    EXPECT_EQ(screen.Pixel(14, 5), Black);
}

// For random convex polygons: every pixel whose centre lies strictly inside
// is painted, and the fill colour appears only where the centre lies inside
// or on the border.
TEST_F(GraphicsTest, ConvexFillIsExactAtEveryPixel) {
    // A fixed seed repeats the same polygons in every run with the same library, so a failing
    // round can be found again by its number.
    std::mt19937 random(12345);
    // The range goes below zero, so many of the polygons are also cut by the left and top edges of
    // the screen.
    std::uniform_int_distribution<int> coordinate(-20, 60);
    for (int round = 0; round < 200; ++round) {
        std::vector<Point> points;
        for (int i = 0; i < 6; ++i) {
            points.push_back({coordinate(random), coordinate(random)});
        }
        // Convex hull (monotone chain), counter-clockwise in x-right, y-down terms.
        std::sort(points.begin(), points.end(), [](Point a, Point b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
        // Positive when b lies on the inner side of the line from o to a, zero when the three are
        // in line. For (0, 0), (4, 0) and (1, 1) it is 4 * 1 - 0 * 1 = 4.
        auto cross = [](Point o, Point a, Point b) {
            return static_cast<long long>(a.x - o.x) * (b.y - o.y) - static_cast<long long>(a.y - o.y) * (b.x - o.x);
        };
        std::vector<Point> hull;
        // The first pass builds one chain from left to right, the second, on the reversed points,
        // the other chain back.
        for (int pass = 0; pass < 2; ++pass) {
            const std::size_t base = hull.size();
            for (const Point& p : points) {
                // Removes points that bend the wrong way, lie on a straight edge or repeat
                // another. Counting from base keeps the second pass from taking away points of the
                // finished first chain.
                while (hull.size() >= base + 2 && cross(hull[hull.size() - 2], hull.back(), p) <= 0) {
                    hull.pop_back();
                }
                hull.push_back(p);
            }
            // The last point of a chain is the first of the next one, so it is dropped here to
            // appear only once.
            hull.pop_back();
            std::reverse(points.begin(), points.end());
        }
        // All six points were in one line or fell together, so there is no inside to test.
        if (hull.size() < 3) {
            continue;
        }
        // Closes the ring, which the loop over i and i + 1 below needs to reach the last edge as
        // well.
        hull.push_back(hull.front());
        g.InitGraph();
        g.SetFillStyle(SolidFill, Blue);
        g.SetColor(Yellow);
        g.FillPoly(hull);
        for (int y = 0; y < 70; ++y) {
            for (int x = 0; x < 70; ++x) {
                bool strictlyInside = true;
                bool insideOrOn = true;
                for (std::size_t i = 0; i + 1 < hull.size(); ++i) {
                    const long long side = cross(hull[i], hull[i + 1], Point{x, y});
                    strictlyInside = strictlyInside && side > 0;
                    insideOrOn = insideOrOn && side >= 0;
                }
                const int pixel = screen.Pixel(x, y);
                // Yellow is accepted as well as blue, since the outline may cover pixels whose
                // centres lie inside.
                if (strictlyInside) {
                    ASSERT_NE(pixel, Black) << "gap at " << x << "," << y << " in round " << round;
                }
                // Only the fill colour is held to the exact border: outline pixels are rounded to
                // the grid and may have their centres just outside.
                if (pixel == Blue) {
                    ASSERT_TRUE(insideOrOn) << "fill outside at " << x << "," << y << " in round " << round;
                }
            }
        }
    }
}

TEST_F(GraphicsTest, FillPolyIsClippedToTheViewport) {
    g.SetViewPort(2, 2, 5, 4, true);
    g.SetFillStyle(SolidFill, Cyan);
    g.SetColor(White);
    const Point big[] = {{-1000000, -1000000}, {1000000, -1000000}, {0, 1000000}, {-1000000, -1000000}};
    // The corners are so far away that the viewport lies wholly inside the triangle: no white edge
    // crosses it. Products of such distances reach 2,000,000 * 2,000,000, far beyond 32 bits.
    g.FillPoly(big);
    EXPECT_EQ(Picture(screen, 0, 0, 8, 7),
              "........\n........\n..3333..\n..3333..\n..3333..\n........\n........\n");
}

TEST_F(GraphicsTest, DrawPolyDrawsOpenAndClosedLines) {
    g.SetColor(LightGreen);
    const Point open[] = {{0, 0}, {3, 0}, {3, 2}};
    // Unlike FillPoly, this adds no closing edge: nothing leads from (3, 2) back to (0, 0). The
    // second figure is closed because its list repeats the first point.
    g.DrawPoly(open);
    g.SetColor(LightRed);
    const Point closed[] = {{5, 0}, {7, 0}, {7, 2}, {5, 2}, {5, 0}};
    g.DrawPoly(closed);
    EXPECT_EQ(Picture(screen, 0, 0, 8, 3), "AAAA.CCC\n...A.C.C\n...A.CCC\n");
}

// A border with an island of the border colour and a pixel of another colour
// inside; outside is light grey, so a leak would show. The pattern's pixels
// are of the border colour, and its gaps are black: neither may stop the fill
// early or carry it further.
TEST_F(GraphicsTest, FloodFillStopsAtTheBorderColourOnly) {
    Paint(0, 0, 11, 8, LightGray);
    g.SetColor(Red);
    g.Rectangle(1, 1, 10, 7);
    g.PutPixel(5, 4, Red);
    // Neither black nor the border colour. The fill must pass over it, so (3, 3) ends as a black
    // gap of the pattern.
    g.PutPixel(3, 3, LightBlue);
    g.SetFillStyle(CloseDotFill, Red);
    g.FloodFill(2, 2, Red);
    EXPECT_EQ(Picture(screen, 0, 0, 12, 9),
              "777777777777\n"
              "744444444447\n"
              "74.4.4.4.447\n"
              "74........47\n"
              "744.444.4.47\n"
              "74........47\n"
              "74.4.4.4.447\n"
              "744444444447\n"
              "777777777777\n");
    g.SetFillStyle(SolidFill, Yellow);
    // Filled again, the pattern's red dots are now border pixels to go around.
    g.FloodFill(3, 3, Red);
    // In row 4 the island at column 5 joins the dots at 4 and 6 into 444. The yellow still gets
    // into each gap from the rows above and below, which hold no dots.
    EXPECT_EQ(Picture(screen, 2, 2, 8, 3), "E4E4E4E4\nEEEEEEEE\n4E444E4E\n");
}

TEST_F(GraphicsTest, FloodFillDoesNotSlipThroughDiagonalBorders) {
    Paint(0, 0, 12, 12, LightGray);
    // The border is colour 0 on grey ground, so black has to work as a border colour like any
    // other.
    g.SetColor(Black);
    const Point diamond[] = {{6, 0}, {12, 6}, {6, 12}, {0, 6}, {6, 0}};
    g.DrawPoly(diamond);
    g.SetFillStyle(SolidFill, LightCyan);
    // The diamond's edge pixels touch only at their corners. The fill may therefore spread up,
    // down, left and right but not diagonally, or it would come out into the grey.
    g.FloodFill(6, 6, Black);
    for (int y = 0; y <= 12; ++y) {
        for (int x = 0; x <= 12; ++x) {
            // Steps across plus steps down from the centre: below 6 is inside, exactly 6 is the
            // drawn border.
            const int distance = std::abs(x - 6) + std::abs(y - 6);
            const int expected = distance < 6 ? LightCyan : distance == 6 ? Black : LightGray;
            ASSERT_EQ(screen.Pixel(x, y), expected) << x << "," << y;
        }
    }
}

TEST_F(GraphicsTest, FloodFillFromTheBorderColourOrOutsideDoesNothing) {
    g.SetColor(Red);
    g.Rectangle(0, 0, 4, 4);
    const std::string before = Picture(screen, 0, 0, 6, 6);
    g.SetFillStyle(SolidFill, Yellow);
    g.FloodFill(0, 0, Red);
    g.SetViewPort(10, 10, 20, 20, true);
    // With the origin at (10, 10) this is screen (5, 5), a black pixel on the screen but outside
    // the viewport. Accepted, it would leave a yellow pixel in the compared area.
    g.FloodFill(-5, -5, Red);
    EXPECT_EQ(Picture(screen, 0, 0, 6, 6), before);
}

TEST_F(GraphicsTest, FloodFillStopsAtTheViewportEdge) {
    g.SetViewPort(2, 1, 5, 3, true);
    g.SetFillStyle(SolidFill, Green);
    // There is no white on the screen, so only the viewport's edge can stop the fill.
    g.FloodFill(1, 1, White);
    EXPECT_EQ(Picture(screen, 0, 0, 8, 5), "........\n..2222..\n..2222..\n..2222..\n........\n");
}

TEST_F(GraphicsTest, FloodFillCoversTheWholeOpenScreen) {
    const auto before = screen.generation();
    g.SetFillStyle(SolidFill, DarkGray);
    // No pixel has the border colour, so the fill runs over all 640 * 480 = 307,200 pixels. That
    // also tests how it keeps its pending work: one nested call per pixel could exhaust the stack.
    g.FloodFill(5, 5, LightGray);
    for (int y = 0; y < ScreenHeight; y += 7) {
        for (int x = 0; x < ScreenWidth; x += 3) {
            ASSERT_EQ(screen.Pixel(x, y), DarkGray);
        }
    }
    // The loop samples every seventh row and 479 isn't a multiple of 7, so the last row needs its
    // own check.
    EXPECT_EQ(screen.Pixel(639, 479), DarkGray);
    EXPECT_GT(screen.generation(), before);
}

// Glyph 'A' of the font: 38 6C C6 FE C6 C6 C6 00. Only the set pixels are drawn.
TEST_F(GraphicsTest, HorizontalTextDrawsGlyphsOverTheBackground) {
    Paint(0, 0, 17, 9, Blue);
    g.SetColor(Yellow);
    // The highest bit of a glyph row is its leftmost pixel: 0x38 sets bits 5 to 3, pixels 2 to 4
    // of the cell, which are screen columns 3 to 5. The second cell starts 8 columns further, at
    // 9.
    g.OutTextXY(1, 1, "A\xF8");
    EXPECT_EQ(Picture(screen, 0, 0, 18, 10),
              "111111111111111111\n"
              "111EEE11111EEE1111\n"
              "11EE1EE111EE1EE111\n"
              "1EE111EE11EE1EE111\n"
              "1EEEEEEE111EEE1111\n"
              "1EE111EE1111111111\n"
              "1EE111EE1111111111\n"
              "1EE111EE1111111111\n"
              "111111111111111111\n"
              "111111111111111111\n");
}

// Turned a quarter turn counter-clockwise and reading upwards: the first
// character ('A') lowest, its top facing left; the degree sign (248) above it.
// The cells take the 8 columns left of x (here 1 to 8) and the rows from y down.
TEST_F(GraphicsTest, VerticalTextReadsBottomToTop) {
    g.SetTextStyle(VertDir);
    g.SetColor(Yellow);
    // Two characters take rows 1 to 16, and 'A' has the lower cell, rows 9 to 16. Its top row 0x38
    // becomes column 1: glyph pixels 2 to 4 land in rows 14 to 12, counted up from the cell's
    // bottom.
    g.OutTextXY(9, 1, "A\xF8");
    EXPECT_EQ(Picture(screen, 0, 0, 10, 18),
              "..........\n"
              "..........\n"
              "..........\n"
              "..EE......\n"
              ".EEEE.....\n"
              ".E..E.....\n"
              ".EEEE.....\n"
              "..EE......\n"
              "..........\n"
              "..........\n"
              "...EEEEE..\n"
              "..EEEEEE..\n"
              ".EE.E.....\n"
              ".E..E.....\n"
              ".EE.E.....\n"
              "..EEEEEE..\n"
              "...EEEEE..\n"
              "..........\n");
    g.SetTextStyle(HorizDir);
    g.SetColor(Red);
    g.OutTextXY(1, 17, "\xDB");   // full block: back to horizontal
    EXPECT_EQ(Picture(screen, 1, 17, 8, 1), "44444444\n");
}

TEST_F(GraphicsTest, TextIsClippedPixelByPixel) {
    g.SetViewPort(3, 0, 8, 479, true);
    g.SetColor(White);
    g.OutTextXY(-3, 1, "\xDB\xDB");   // two full blocks, 16 pixels, cut to 6
    EXPECT_EQ(Picture(screen, 0, 1, 11, 1), "...FFFFFF..\n");
}

TEST_F(GraphicsTest, ImageRoundTripRestoresPixelForPixelAlsoOffScreen) {
    for (int y = 470; y < 480; ++y) {
        for (int x = 630; x < 640; ++x) {
            // Gives neighbouring pixels different colours, so an image put back one pixel off or
            // with its rows shifted would not match.
            screen.SetPixel(x, y, (x * 3 + y * 5) % 16);
        }
    }
    const Image image = g.GetImage(634, 474, 645, 481);   // 12 x 8, half of it off screen
    ASSERT_EQ(image.width, 12);
    ASSERT_EQ(image.height, 8);
    EXPECT_EQ(image.pixels[0], (634 * 3 + 474 * 5) % 16);
    EXPECT_EQ(image.pixels[7 * 12 + 11], 0);   // off screen reads as black
    // Wipes the corner before the image goes back, so matching pixels can't be leftovers of the
    // pattern.
    Paint(600, 440, 639, 479, White);
    g.PutImage(634, 474, image);
    for (int y = 474; y < 480; ++y) {
        for (int x = 634; x < 640; ++x) {
            ASSERT_EQ(screen.Pixel(x, y), (x * 3 + y * 5) % 16) << x << "," << y;
        }
    }
    EXPECT_EQ(screen.Pixel(633, 474), White);   // beside the image nothing changed
    EXPECT_EQ(screen.Pixel(634, 473), White);

    // Put up and to the left of the screen: the part that falls on it shows.
    g.InitGraph();
    Paint(0, 0, 20, 20, White);
    // The image covers columns -2 to 9 and rows -1 to 6. Its pixel (2, 1), read from screen (636,
    // 475), lands at (0, 0); its columns from 6 on were off screen and start at screen column 4.
    g.PutImage(-2, -1, image);
    EXPECT_EQ(screen.Pixel(0, 0), (636 * 3 + 475 * 5) % 16);
    EXPECT_EQ(screen.Pixel(3, 0), (639 * 3 + 475 * 5) % 16);
    EXPECT_EQ(screen.Pixel(4, 0), Black);    // the part that was off screen comes back black
    EXPECT_EQ(screen.Pixel(10, 0), White);   // right of the image
    EXPECT_EQ(screen.Pixel(0, 7), White);    // below it
}

TEST_F(GraphicsTest, ScreenBandsRestoreThroughTheDrawingWindow) {
    for (int y = 0; y < ScreenHeight; ++y) {
        for (int x = 0; x < ScreenWidth; ++x) {
            screen.SetPixel(x, y, (x / 7 + y / 3) % 16);
        }
    }
    // The framebuffer holds one byte a pixel, row after row, so this copies the whole picture for
    // the comparison at the end.
    std::vector<std::uint8_t> original(screen.data(), screen.data() + ScreenWidth * ScreenHeight);
    // Viewport row 0 is screen row 25. The 25 rows above it are in none of the bands and must come
    // through the clearing untouched.
    g.SetViewPort(0, 25, 639, 479, true);
    const Image band1 = g.GetImage(0, 0, 639, 160);
    const Image band2 = g.GetImage(0, 161, 639, 320);
    const Image band3 = g.GetImage(0, 321, 639, 479);   // runs 25 rows past the screen
    EXPECT_EQ(g.ImageSize(0, 0, 639, 160), 4u + 320u * 161u);
    EXPECT_LT(g.ImageSize(0, 0, 639, 160), 65536u);
    // Blackens what the bands have to bring back; without it the comparison would also pass if
    // PutImage did nothing.
    g.ClearViewPort();
    g.PutImage(0, 0, band1);
    g.PutImage(0, 161, band2);
    g.PutImage(0, 321, band3);
    EXPECT_TRUE(std::equal(original.begin(), original.end(), screen.data()));
}

TEST_F(GraphicsTest, AbsurdImageRectanglesAreRefused) {
    // The width would be 4,294,967,296, more than an int holds; the answer is an empty image, not
    // an allocation of that size.
    const Image image = g.GetImage(std::numeric_limits<int>::min(), 0, std::numeric_limits<int>::max(), 0);
    EXPECT_EQ(image.width, 0);
    EXPECT_TRUE(image.pixels.empty());
    g.PutImage(0, 0, image);
    // A 4 x 4 image needs 16 pixels and has 3. It is refused as a whole: pixel (0, 0) would have
    // become colour 1, but stays black.
    Image broken{4, 4, {1, 2, 3}};   // fewer pixels than its size says
    g.PutImage(0, 0, broken);
    EXPECT_EQ(screen.Pixel(0, 0), Black);
}

TEST_F(GraphicsTest, ImageSizeCountsTwoPixelsAByte) {
    // A 4-byte header plus one byte, since a single pixel still takes a whole one.
    EXPECT_EQ(g.ImageSize(0, 0, 0, 0), 5u);
    // Reversed corners count the same: 5 x 3 pixels, where each row of 5 is rounded up to 3 bytes
    // on its own.
    EXPECT_EQ(g.ImageSize(4, 2, 0, 0), 4u + 3u * 3u);
    EXPECT_EQ(g.ImageSize(0, 0, 639, 479), 4u + 320u * 480u);
}

TEST_F(GraphicsTest, ClearViewPortBlackensOnlyTheViewport) {
    Paint(0, 0, 5, 4, White);
    g.SetViewPort(1, 1, 3, 2, true);
    g.ClearViewPort();
    EXPECT_EQ(Picture(screen, 0, 0, 6, 5), "FFFFFF\nF...FF\nF...FF\nFFFFFF\nFFFFFF\n");
}

TEST_F(GraphicsTest, GenerationChangesOnlyWithThePicture) {
    const auto start = screen.generation();
    // Writing the colour a pixel already has isn't a change, so the counter stays as it is.
    screen.SetPixel(0, 0, Black);
    EXPECT_EQ(screen.generation(), start);
    screen.SetPixel(0, 0, Blue);
    EXPECT_GT(screen.generation(), start);
}

} // namespace
} // namespace quanvex
