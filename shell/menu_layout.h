// Where the three pop-up menus stand and how a click picks an entry.
//
//   const MenuLayout& menu = OptionsMenuLayout;
//   int top = menu.ButtonTop(0);           // 318, drawing-window y of "line col"
//   int entry = menu.EntryAt(click.y);     // screen y: 343..357 give 1, 448 gives 8
//
// Buttons are drawn in drawing-window coordinates (screen y minus 25); the
// mouse window and the entry use screen coordinates. Neighbouring buttons
// share their border row, and a click on a shared row selects the lower entry.
#pragma once

#include <array>
#include <span>
#include <string_view>

namespace quanvex {

inline constexpr int MenuButtonWidth = 105;
inline constexpr int MenuButtonHeight = 15;
inline constexpr int MenuButtonStep = 15;

struct MenuLayout {
    int saveX1, saveY1, saveX2, saveY2;   // the rectangle kept in the menus' save slot
    int buttonX;                          // left edge of the buttons
    int firstTop;                         // top of the first button
    int labelDrop;                        // label y below the button's top
    int mouseX1, mouseX2, mouseY1, mouseY2; // the cursor is held here (screen)
    int entryBaseY;                       // entry = (screen y - entryBaseY) div 15
    std::span<const std::string_view> labels;

    constexpr int ButtonTop(std::size_t index) const
    {
        return firstTop + MenuButtonStep * static_cast<int>(index);
    }
    constexpr int EntryAt(int screenY) const { return (screenY - entryBaseY) / MenuButtonStep; }
};

inline constexpr std::array<std::string_view, 4> RenderMenuLabels = {
    "transparent", "solid", "shading", "user colors"};
inline constexpr std::array<std::string_view, 7> OptionsMenuLabels = {
    "line col", "perspective", "label all", "write *.shp", "- EDITOR -", "-  NEW   -", "okay"};
inline constexpr std::array<std::string_view, 4> PostScriptMenuLabels = {
    "titel", "black/white", "color", "cancel"};

inline constexpr MenuLayout RenderMenuLayout{
    180, 340, 300, 440, 181, 363, 4, 181, 285, 388, 447, 373, RenderMenuLabels};
inline constexpr MenuLayout OptionsMenuLayout{
    290, 290, 410, 440, 292, 318, 5, 292, 396, 343, 448, 328, OptionsMenuLabels};
inline constexpr MenuLayout PostScriptMenuLayout{
    400, 340, 520, 440, 403, 363, 4, 403, 508, 388, 447, 373, PostScriptMenuLabels};

} // namespace quanvex
