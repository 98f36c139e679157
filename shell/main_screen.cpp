/*
 * Paints the fixed parts of the main screen and maps a click back to the command of the element
 * under it. DrawTitleStrip has to come first: it leaves the main viewport set, and the other
 * painters draw in that viewport without setting it. DrawMainScreen then wipes the area and calls
 * the painters of the parts, several of which erase their own ground first and so can be repeated
 * when a mode or colour changes. HitTest takes screen coordinates, whose y is 25 more than in the
 * drawing calls, so an element that moves needs its region there moved too.
 */
#include "shell/main_screen.h"

#include <array>
#include <initializer_list>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "platform/screen_text.h"
#include "shell/application.h"

namespace quanvex {

namespace {

constexpr int TitleStripBottom = 24;
constexpr int TitleDotCount = 500;
// The dots of the title strip come from a generator with a fixed seed, so the
// strip looks the same at every start.
constexpr unsigned TitleDotSeed = 1996;

constexpr int ControlButtonCount = 9;

// A closed outline in black, filled from a point inside it.
void DrawFilledOutline(Graphics& g, std::initializer_list<Point> corners, Point seed, int fillColour)
{
    std::vector<Point> outline(corners);
    // The fill spreads until it meets black, so the outline must be closed and the seed must lie
    // inside it. At least one corner is needed, as front() is read here.
    outline.push_back(outline.front());
    g.SetLineStyle(NormWidth);
    g.SetColor(Black);
    g.DrawPoly(outline);
    g.SetFillStyle(SolidFill, fillColour);
    g.FloodFill(seed.x, seed.y, Black);
}

// A path of relative steps from a start point in the current colour.
void DrawSteps(Graphics& g, Point start, std::initializer_list<Point> steps)
{
    g.MoveTo(start.x, start.y);
    for (Point step : steps)
        g.LineRel(step.x, step.y);
}

void FloodLightCyan(Graphics& g, std::initializer_list<Point> seeds)
{
    g.SetFillStyle(SolidFill, LightCyan);
    for (Point seed : seeds)
        g.FloodFill(seed.x, seed.y, Black);
}

// Buttons 1 and 2: a band turning about a screen axis, drawn as two elliptic
// arcs with an arrow head, the band filled, and the axis marked.
struct BandIcon {
    // Both arcs share their angles and radii; the 4 pixels between the centres make the width of
    // the band.
    std::array<Point, 2> centres;
    int startAngle, endAngle, xRadius, yRadius;
    // The arrow head joins the ends of the two arcs, so its steps add up to the shift between the
    // centres: VerticalAxisIcon goes from (43, 65) to (43, 69).
    Point arrowStart;
    std::array<Point, 4> arrowSteps;
    // The arcs cross, which parts the band into two areas with a seed for each. In
    // HorizontalAxisIcon (47, 40) lies between the right edges of the arcs at x 46 and 50.
    std::array<Point, 2> fillSeeds;
    // The gap between the lines is where the band passes in front of the axis: the horizontal one
    // stops at x 45 and goes on at 51, around the band's right edge.
    std::array<Point, 4> axisLines;   // two lines, from and to
};

constexpr BandIcon HorizontalAxisIcon{{{{40, 40}, {44, 40}}}, 270, 190, 6, 10,
                                      {34, 43}, {{{-4, 0}, {6, 5}, {6, -5}, {-4, 0}}},
                                      {{{47, 40}, {35, 42}}},
                                      {{{30, 40}, {45, 40}, {51, 40}, {53, 40}}}};
constexpr BandIcon VerticalAxisIcon{{{{40, 71}, {40, 75}}}, 80, 360, 10, 6,
                                    {43, 65}, {{{0, -4}, {5, 6}, {-5, 6}, {0, -4}}},
                                    {{{42, 68}, {40, 79}}},
                                    {{{40, 62}, {40, 76}, {40, 82}, {40, 84}}}};

void DrawBandIcon(Graphics& g, const BandIcon& icon, bool rearEdge)
{
    // The black lines come before the fill because they bound it, and the axis comes after it
    // because the fill would paint over magenta.
    g.SetColor(Black);
    for (Point centre : icon.centres)
        g.Ellipse(centre.x, centre.y, icon.startAngle, icon.endAngle, icon.xRadius, icon.yRadius);
    g.MoveTo(icon.arrowStart.x, icon.arrowStart.y);
    for (Point step : icon.arrowSteps)
        g.LineRel(step.x, step.y);
    // The vertical band shows its right edge between the two arcs.
    if (rearEdge) {
        // These numbers fit VerticalAxisIcon alone: its first centre (40, 71) plus the x radius of
        // 10 gives (50, 71), and 4 down is the end of the second arc.
        g.MoveTo(50, 71);
        g.LineRel(0, 4);
    }
    FloodLightCyan(g, {icon.fillSeeds[0], icon.fillSeeds[1]});
    g.SetColor(LightMagenta);
    g.Line(icon.axisLines[0].x, icon.axisLines[0].y, icon.axisLines[1].x, icon.axisLines[1].y);
    g.Line(icon.axisLines[2].x, icon.axisLines[2].y, icon.axisLines[3].x, icon.axisLines[3].y);
}

// Button 3: turn about the axis towards the viewer.
void DrawViewingAxisIcon(Graphics& g)
{
    g.SetColor(Black);
    // Two arcs about one centre, with radii 6 and 10, run from the bottom round to the left. The
    // short line closes the band at the left and the arrow head at the bottom, from (40, 110) to
    // (40, 114). The seed (47, 104) is 7 from the centre and so lies between the arcs.
    g.Arc(40, 104, 270, 180, 6);
    g.Arc(40, 104, 270, 180, 10);
    g.Line(34, 104, 30, 104);
    DrawSteps(g, {40, 110}, {{0, -4}, {-5, 6}, {5, 6}, {0, -4}});
    FloodLightCyan(g, {{47, 104}});
    // Five dots in a small cross stand for the axis seen end on.
    for (Point p : {Point{40, 104}, Point{39, 104}, Point{41, 104}, Point{40, 103}, Point{40, 105}})
        g.PutPixel(p.x, p.y, LightMagenta);
}

} // namespace

void DrawTitleStrip(Application& app)
{
    Graphics& g = app.toolkit.graphics();
    // The whole screen dark grey: a flood fill over the cleared screen, which
    // holds no light grey to stop it.
    g.SetViewPort(0, 0, 639, 479, true);
    g.SetFillStyle(SolidFill, DarkGray);
    g.FloodFill(5, 5, LightGray);

    // A viewport of its own limits the clear to the strip, so the grey below it stays.
    g.SetViewPort(0, 0, 639, TitleStripBottom, true);
    g.ClearViewPort();
    std::minstd_rand generator(TitleDotSeed);
    for (int i = 0; i < TitleDotCount; ++i) {
        // Each dot takes three numbers in the order x, y, colour; changing that order or adding a
        // draw changes the whole pattern. Colours run from 1 to 14, so no dot is black or white.
        int x = static_cast<int>(generator() % 639);
        int y = static_cast<int>(generator() % 20);
        int colour = 1 + static_cast<int>(generator() % 14);
        g.PutPixel(x, y, colour);
    }

    g.SetViewPort(0, 0, 639, 479, true);
    app.toolkit.DrawFrame(2, 2, 635, 18, Green);
    g.SetColor(Green);
    g.OutTextXY(25, 7, "K.Pradl '96");
    g.SetColor(Red);
    // The two red copies, one pixel off to either side, must be drawn before the white one, which
    // covers their middle and leaves a red edge.
    g.OutTextXY(276, 8, "QUANVEX");
    g.OutTextXY(274, 6, "QUANVEX");
    g.SetColor(White);
    g.OutTextXY(275, 7, "QUANVEX");
    g.SetColor(Green);
    g.OutTextXY(530, 7, "version 1.0");

    // The painters below rely on this viewport being current.
    g.SetViewPort(MainViewLeft, MainViewTop, MainViewRight, MainViewBottom, true);
    app.toolkit.mouse().ShowMouse();
}

void DrawMainScreen(Application& app)
{
    Toolkit& tk = app.toolkit;
    // The wipe comes first, and the column's buttons come before the icons, as drawing a button
    // later would cover its icon.
    tk.FillBackground(0, 1, 639, 451);
    tk.DrawSunkenBevel(25, 5, 597, 13, 1);
    // This is the title while no file is open; ShowFileTitle replaces it with a name.
    tk.DrawCentredText(0, 639, 8, LightGray, std::string(FileTitleText) + std::string(NoFileTitle));
    DrawControlColumn(app);
    DrawPictureFrame(app, app.view.paperColour);
    DrawControlIcons(app);
    DrawColourLegend(app);
    DrawStereoPanel(app);
    DrawPaperPanel(app, app.view.paperColour);
    DrawMenuBar(app);
}

void DrawControlColumn(Application& app)
{
    Toolkit& tk = app.toolkit;
    // The buttons are 33 apart and 30 high, so the last one ends at 25 + 33 * 8 + 30 = 319.
    for (int i = 0; i < ControlButtonCount; ++i)
        tk.DrawButton(25, 25 + 33 * i, 30, 30, 1, LightGray, DarkGray);
    // The three strips line up with groups of buttons: the first ends at 121 with button 3, the
    // second at 253 with button 7 and the third at 319 with button 9.
    tk.DrawButton(5, 25, 15, 96, 1, LightGray, DarkGray);
    tk.DrawButton(5, 124, 15, 129, 1, LightGray, DarkGray);
    tk.DrawButton(5, 256, 15, 63, 1, LightGray, DarkGray);
    tk.DrawVerticalText(17, 28, Cyan, "Set Angle ");
    tk.DrawVerticalText(17, 127, Cyan, " Perspective  ");
    tk.DrawVerticalText(17, 259, Cyan, "zoom  ");
}

void DrawControlIcons(Application& app)
{
    CursorHidden hidden(app.toolkit.mouse());
    Graphics& g = app.toolkit.graphics();
    // The band and viewing axis icons set no line style themselves, so it is set here for them.
    g.SetLineStyle(NormWidth);
    DrawBandIcon(g, HorizontalAxisIcon, false);
    DrawBandIcon(g, VerticalAxisIcon, true);
    DrawViewingAxisIcon(g);
    DrawFilledOutline(g, {{40, 129}, {49, 135}, {44, 135}, {44, 147}, {36, 147}, {36, 135}, {31, 135}},
                      {40, 131}, LightCyan);
    DrawFilledOutline(g, {{40, 181}, {49, 175}, {44, 175}, {44, 163}, {36, 163}, {36, 175}, {31, 175}},
                      {40, 179}, LightCyan);
    DrawFilledOutline(g, {{33, 201}, {43, 201}, {43, 195}, {49, 205}, {43, 215}, {43, 209}, {33, 209}},
                      {43, 202}, LightCyan);
    DrawFilledOutline(g, {{48, 234}, {38, 234}, {38, 228}, {32, 238}, {38, 248}, {38, 242}, {48, 242}},
                      {42, 236}, LightCyan);
    DrawFilledOutline(g, {{30, 268}, {34, 264}, {44, 268}, {40, 268}, {48, 276}, {36, 276}, {34, 268}},
                      {32, 267}, LightCyan);
    DrawFilledOutline(g, {{32, 298}, {36, 298}, {44, 306}, {48, 306}, {44, 310}, {32, 306}, {36, 306}},
                      {34, 300}, LightCyan);
}

void DrawColourLegend(Application& app)
{
    CursorHidden hidden(app.toolkit.mouse());
    Graphics& g = app.toolkit.graphics();
    g.SetLineStyle(NormWidth);
    for (int i = 0; i < 16; ++i) {
        g.SetColor(Black);
        // Neighbouring swatches share an edge, as 55 + 24 * i is the top of the next one.
        // ColourAtStripY relies on this spacing: swatch 3 starts at 103, which is screen y 128,
        // and (128 - 56) / 24 = 3.
        g.Rectangle(628, 31 + 24 * i, 633, 55 + 24 * i);
        g.SetFillStyle(SolidFill, i);
        g.FloodFill(630, 33 + 24 * i, Black);
    }
}

void DrawPictureFrame(Application& app, int paperColour)
{
    CursorHidden hidden(app.toolkit.mouse());
    app.toolkit.DrawFrame(70, 28, 550, 395, Cyan);
    // The box leaves 4 pixels of the frame on each side: 70 + 4 = 74 and 70 + 550 - 4 = 616. The
    // colour comes from the caller, so DrawPaperPanel needs the same one for the paper button to
    // match.
    app.toolkit.FillBox(74, 32, 616, 419, paperColour);
}

void DrawStereoPanel(Application& app)
{
    Toolkit& tk = app.toolkit;
    CursorHidden hidden(tk.mouse());
    // The label names the mode a click switches to; the arrows are grey while
    // the two stereo buttons do nothing.
    const bool on = app.view.stereoOn;
    const char* label = on ? "Mono  " : "Stereo ";
    const int arrowColour = on ? LightCyan : LightGray;
    // Clears the old label as well as the buttons, since the text changes with the mode.
    tk.FillBackground(5, 322, 55, 385);
    tk.DrawButton(25, 322, 30, 29, 1, LightGray, DarkGray);
    tk.DrawButton(25, 354, 30, 29, 1, LightGray, DarkGray);
    tk.DrawButton(5, 322, 15, 61, 1, LightGray, DarkGray);
    tk.DrawVerticalText(17, 320, Cyan, label);
    Graphics& g = tk.graphics();
    // The first button gets two arrows that point at each other, the second one arrow with two
    // heads; HitTest reports them as NarrowStereo and WidenStereo.
    DrawFilledOutline(g, {{30, 333}, {33, 333}, {33, 327}, {39, 337}, {33, 347}, {33, 341}, {30, 341}},
                      {33, 334}, arrowColour);
    DrawFilledOutline(g, {{50, 333}, {47, 333}, {47, 327}, {41, 337}, {47, 347}, {47, 341}, {50, 341}},
                      {48, 334}, arrowColour);
    DrawFilledOutline(g,
                      {{34, 366}, {47, 366}, {47, 360}, {53, 370}, {47, 380}, {47, 374}, {34, 374},
                       {34, 380}, {28, 370}, {34, 360}},
                      {39, 367}, arrowColour);
}

void DrawPaperPanel(Application& app, int paperColour)
{
    Toolkit& tk = app.toolkit;
    CursorHidden hidden(tk.mouse());
    tk.FillBackground(5, 388, 55, 448);
    tk.DrawButton(5, 388, 15, 55, 1, LightGray, DarkGray);
    // The button's fill shows the current paper colour.
    tk.DrawButton(25, 388, 30, 55, 1, LightGray, paperColour);
    tk.DrawVerticalText(17, 388, Cyan, "paper ");
}

void DrawPerspectiveLabel(Application& app)
{
    Toolkit& tk = app.toolkit;
    // As with stereo, the label names the mode a click switches to. Both texts are 14 characters
    // long, so they take the same room in the strip.
    const char* label = app.view.perspectiveOn ? "    Normal    " : " Perspective  ";
    // The erased area stays inside the strip's frame, which therefore needs no redrawing.
    tk.FillBackground(6, 125, 17, 250);
    tk.DrawVerticalText(17, 127, Cyan, label);
}

void DrawMenuBar(Application& app)
{
    Toolkit& tk = app.toolkit;
    CursorHidden hidden(tk.mouse());
    tk.DrawButton(70, 430, 50, 15, 1, LightCyan, Cyan);
    tk.DrawButton(125, 430, 50, 15, 1, LightCyan, Cyan);
    // One text serves both buttons: it is centred on x 122, in the gap between them, so that each
    // pattern falls on its own button.
    tk.DrawCentredText(67, 177, 434, LightCyan, "*.shp  *.ind");
    const std::array<const char*, 4> labels{"Mode", "Options", "PostScript", "Exit"};
    for (int i = 1; i <= 4; ++i) {
        // i starts at 1 because 70 + 111 * i then gives 181 for the first menu button, right of
        // the two file buttons; the label index is one less.
        tk.DrawButton(70 + 111 * i, 430, 105, 15, 1, LightCyan, Cyan);
        tk.DrawCentredText(70 + 111 * i, 180 + 111 * i, 434, LightCyan, labels[static_cast<std::size_t>(i - 1)]);
    }
}

void ShowFileTitle(Application& app, std::string_view name)
{
    Toolkit& tk = app.toolkit;
    tk.FillBackground(25, 5, 622, 18);
    // The wipe above takes the bevel with it, so the bevel is drawn again before the text.
    tk.DrawSunkenBevel(25, 5, 597, 13, 1);
    // The drawn title goes through ScreenText, while the host gets the name as it came.
    tk.DrawCentredText(0, 639, 8, LightGray, std::string(FileTitleText) + ScreenText(name));
    app.platform.host().NameOpenFile(name);
}

// Gives the command for a point in screen coordinates. It knows nothing of the view's state:
// NarrowStereo comes back with stereo off too, and the caller has to decide whether it applies.
std::int16_t HitTest(int x, int y)
{
    struct Region {
        // Bounds are inclusive. The button drawn from y 58 to 88 is at 83 to 113 on the screen,
        // and its region runs from 84 to 112.
        int code, x1, x2, y1, y2;
    };
    // Each region is the inside of an element as drawn, its frame excluded.
    static constexpr std::array<Region, 23> regions{{
        {Command::TitleStrip, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), 1, 24},
        {Command::TurnAboutY, 26, 54, 51, 79},
        {Command::TurnAboutZ, 26, 54, 84, 112},
        {Command::TurnAboutX, 26, 54, 117, 145},
        {Command::PanUp, 26, 54, 151, 179},
        {Command::PanDown, 26, 54, 183, 211},
        {Command::PanRight, 26, 54, 217, 245},
        {Command::PanLeft, 26, 54, 250, 278},
        {Command::ZoomOut, 26, 54, 283, 311},
        {Command::ZoomIn, 26, 54, 316, 344},
        {Command::NarrowStereo, 26, 54, 349, 376},
        {Command::WidenStereo, 26, 54, 381, 409},
        {Command::Paper, 26, 54, 415, 467},
        {Command::SetAngle, 6, 19, 51, 145},
        {Command::Perspective, 6, 19, 150, 278},
        {Command::ZoomFactor, 6, 19, 281, 344},
        {Command::Stereo, 6, 19, 349, 409},
        {Command::OpenShape, 71, 119, 456, 467},
        {Command::OpenDescription, 126, 174, 456, 467},
        {Command::RenderMenu, 181, 284, 456, 467},
        {Command::OptionsMenu, 293, 396, 456, 467},
        {Command::PostScriptMenu, 404, 507, 456, 467},
        {Command::Exit, 515, 618, 456, 467},
    }};
    // The regions do not overlap, so their order has no effect on the result. A point in a gap,
    // such as (40, 81) between the first two buttons, matches none.
    for (const Region& r : regions)
        if (x >= r.x1 && x <= r.x2 && y >= r.y1 && y <= r.y2)
            return static_cast<std::int16_t>(r.code);
    return Command::None;
}

} // namespace quanvex
