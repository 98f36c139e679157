// The main screen: the title strip, the file-title line, the control column
// with its icons, the picture frame, the colour legend, the stereo, paper and
// perspective panels and the menu bar; and the hit test that turns a click
// into a command code.
//
//   DrawTitleStrip(app);                  // screen rows 0..24, then the drawing window (0, 25)-(639, 479)
//   DrawMainScreen(app);
//   ShowFileTitle(app, "QUARTZ.IND");
//   int code = HitTest(click.x, click.y); // screen coordinates; 0 for no command
//
// Drawing coordinates are those of the drawing window (screen y minus 25).
#pragma once

#include <cstdint>
#include <string_view>

namespace quanvex {

struct Application;

// Command codes of the main screen.
namespace Command {
inline constexpr int None = 0;
inline constexpr int TurnAboutY = 1;
inline constexpr int TurnAboutZ = 2;
inline constexpr int TurnAboutX = 3;
inline constexpr int SetAngle = 4;
inline constexpr int PanUp = 5;
inline constexpr int PanDown = 6;
inline constexpr int PanRight = 7;
inline constexpr int PanLeft = 8;
inline constexpr int Perspective = 9;
inline constexpr int ZoomOut = 10;
inline constexpr int ZoomIn = 11;
inline constexpr int NarrowStereo = 12;
inline constexpr int WidenStereo = 13;
inline constexpr int Stereo = 14;
inline constexpr int Paper = 15;
inline constexpr int OpenShape = 20;
inline constexpr int RenderMenu = 21;
inline constexpr int OptionsMenu = 22;
inline constexpr int PostScriptMenu = 23;
inline constexpr int Exit = 24;
inline constexpr int OpenDescription = 25;
inline constexpr int ZoomFactor = 26;
inline constexpr int TitleStrip = 222;
} // namespace Command

inline constexpr std::string_view FileTitleText = "Viewing Crystal Shape of File: ";
inline constexpr std::string_view NoFileTitle = "- please open *.ind or *.shp -";

void DrawTitleStrip(Application& app);
void DrawMainScreen(Application& app);
void DrawControlColumn(Application& app);
void DrawControlIcons(Application& app);
void DrawColourLegend(Application& app);
void DrawPictureFrame(Application& app, int paperColour);
void DrawStereoPanel(Application& app);
void DrawPaperPanel(Application& app, int paperColour);
void DrawPerspectiveLabel(Application& app);
void DrawMenuBar(Application& app);
void ShowFileTitle(Application& app, std::string_view name);

std::int16_t HitTest(int x, int y);

} // namespace quanvex
