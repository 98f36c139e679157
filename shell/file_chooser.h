// The pop-up list of the files that match a mask, from which the user picks
// one with a click. The whole working area is kept in the band files "v_1",
// "v_2" and "v_3" while the list is up and drawn back afterwards.
//
//   std::string name = model.currentFileName;
//   ChooseFile(toolkit, "SHAPE\\*.ind", name);   // name := "QUARTZ.IND", or unchanged
//
// The list holds up to 100 names in four columns, filled column by column; the
// count line says how many files match even when there are more. A name too
// long for its column is shown cut; choosing it gives the whole name. A click
// beside the names, or Escape, chooses nothing and leaves the name as it was.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quanvex {

class Toolkit;

inline constexpr int ChooserCapacity = 100;
inline constexpr int ChooserColumns = 4;
inline constexpr std::size_t ChooserColumnCharacters = 18;
inline constexpr std::string_view ChooserBandFiles = "v";

// Lines per column for n listed names: n / 4 rounded (halves to even), plus 1.
int ChooserRows(int listed);

// Entry (1-based) under a screen position for the given rows; may lie outside 1..listed.
int ChooserEntryAt(int x, int y, int rows);

// The text of the count line: "7 files", or "250 files, the first 100 shown".
std::string ChooserCountText(int found);

void ChooseFile(Toolkit& toolkit, std::string_view mask, std::string& name);

} // namespace quanvex
