/*
 * Lays out the poles of the crystal's faces in its present orientation and draws them as marks
 * with labels in a window. The drawing routine is handed to the help screen's wait function, which
 * runs the window. Marks are drawn before labels, and a shared list of occupied boxes decides
 * where a label may still go.
 */
#include "shell/stereogram_screen.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "analysis/stereogram.h"
#include "model/miller_label.h"
#include "platform/graphics.h"
#include "shell/application.h"
#include "shell/help_screen.h"

namespace quanvex {
namespace {

// The window of the help screen, and the primitive inside it.
constexpr int WindowX = 25;
constexpr int WindowY = 20;
constexpr int WindowWidth = 590;
constexpr int WindowHeight = 395;
constexpr int CentreX = WindowX + WindowWidth / 2;
// The centre is (320, 225), so the circle spans rows 55 to 395 inside a window spanning rows 20 to
// 415.
constexpr int CentreY = WindowY + 205;
constexpr int Radius = 170;
constexpr int GlyphSize = 8;

// Right and bottom lie just outside the box, so two boxes that merely touch do not overlap.
struct Box {
    int left, top, right, bottom;
    bool Overlaps(const Box& o) const { return left < o.right && o.left < right && top < o.bottom && o.top < bottom; }
};

void Disc(Graphics& graphics, int x, int y, int radius, int colour)
{
    // Adding radius to the limit rounds the disc out: for radius 2 the limit is 6, so (2, 1) with
    // 5 is drawn and the corner (2, 2) with 8 is not.
    for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx)
            if (dx * dx + dy * dy <= radius * radius + radius)
                graphics.PutPixel(x + dx, y + dy, colour);
}

void Ring(Graphics& graphics, int x, int y, int radius, int colour)
{
    graphics.SetColor(colour);
    graphics.Arc(x, y, 0, 360, radius);
}

void DrawStereogram(Application& app)
{
    Toolkit& toolkit = app.toolkit;
    Graphics& graphics = toolkit.graphics();
    toolkit.DrawWindow(WindowX, WindowY, WindowWidth, WindowHeight, LightCyan);
    toolkit.DrawShadowText(WindowX + 20, WindowY + 15, Yellow, "Stereogram of the faces' poles, as the crystal stands");
    toolkit.DrawShadowText(WindowX + 20, WindowY + WindowHeight - 20, Yellow, "A click or any key closes it");
    graphics.SetLineStyle(1);
    Ring(graphics, CentreX, CentreY, Radius, White);
    if (app.model.faceCount == 0) {
        toolkit.DrawShadowText(CentreX - 56, CentreY - 4, LightGray, "No crystal open");
        return;
    }
    // When no turned frame can be had, the standard frame is used.
    const std::optional<StereoFrame> frame = TurnedFrame(app.model, app.model);
    const Stereogram stereogram = LayOutStereogram(app.model, frame ? *frame : StandardStereoFrame(), {});
    // Sphere coordinates are in units of the circle's radius: x = 0.5 lands 85 pixels right of the
    // centre, at 405. The y term is subtracted because screen rows grow downwards.
    const auto at = [](const SpherePoint& p) {
        return std::array<int, 2>{CentreX + static_cast<int>(std::lround(p.x * Radius)),
                                  CentreY - static_cast<int>(std::lround(p.y * Radius))};
    };
    // Every pole's 9 by 9 box is entered before the first label is placed, so a label cannot cover
    // a pole that comes later in the list.
    std::vector<Box> taken;
    for (const StereoPole& pole : stereogram.poles) {
        const auto [x, y] = at(pole.at);
        taken.push_back({x - 4, y - 4, x + 5, y + 5});
    }
    for (const StereoPole& pole : stereogram.poles) {
        const auto [x, y] = at(pole.at);
        int colour = pole.present ? PaletteIndex(app.model.faceColour[pole.face]) : DarkGray;
        // A black face would not show on the window's black.
        if (colour == Black)
            colour = DarkGray;
        // A pole that is both upper and on the primitive gets the ring and the dot; a lower one
        // gets the ring alone.
        if (!pole.at.upper || pole.at.onPrimitive)
            Ring(graphics, x, y, 4, colour);
        if (pole.at.upper)
            Disc(graphics, x, y, 2, colour);
    }
    // Labels of the poles facing the viewer first, then of those below, as the
    // stereogram pictures place them; a face not on the crystal in grey.
    const bool four = UsesFourIndices(app.model.cell);
    // The order matters because earlier labels claim space first. The pointers refer into
    // stereogram.poles, which must not change while they are in use.
    std::vector<const StereoPole*> labelOrder;
    for (const bool upper : {true, false})
        for (const StereoPole& pole : stereogram.poles)
            if (pole.labelled && pole.at.upper == upper)
                labelOrder.push_back(&pole);
    for (const StereoPole* labelled : labelOrder) {
        const StereoPole& pole = *labelled;
        const std::string text = LabelText(MillerLabel(app.model.faceList[pole.face], four));
        const int width = GlyphSize * static_cast<int>(text.size());
        const auto [x, y] = at(pole.at);
        // Places are tried right, left, above, then below the pole. A two-character label is 16
        // pixels wide, so for a pole at x = 400 the left place starts at 378.
        const std::array<std::array<int, 2>, 4> corners = {
            {{x + 6, y - 4}, {x - 6 - width, y - 4}, {x - width / 2, y - 14}, {x - width / 2, y + 6}}};
        for (const auto& corner : corners) {
            const Box box{corner[0], corner[1], corner[0] + width, corner[1] + GlyphSize};
            // These margins confine labels to rows 50 to 390, between the title and the closing
            // line.
            if (box.left < WindowX + 5 || box.right > WindowX + WindowWidth - 5 || box.top < WindowY + 30 ||
                box.bottom > WindowY + WindowHeight - 25)
                continue;
            if (std::any_of(taken.begin(), taken.end(), [&](const Box& t) { return t.Overlaps(box); }))
                continue;
            // The first free place is taken and blocked for later labels; a label with no free
            // place is left out.
            taken.push_back(box);
            graphics.SetColor(pole.present ? LightGray : DarkGray);
            graphics.OutTextXY(box.left, box.top, text);
            break;
        }
    }
}

} // namespace

void ShowStereogramScreen(Application& app)
{
    ShowUntilClickOrKey(app, WindowX, WindowY, WindowWidth, WindowHeight, [&] { DrawStereogram(app); });
}

} // namespace quanvex
