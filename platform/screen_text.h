// File names on the screen. The screen's font has the 256 characters of the
// PC's code page 437; names on disk are UTF-8.
//
//   tk.DrawCentredText(0, 639, 8, LightGray, "File: " + ScreenText(name));   // "Käse.ind": K, 0x84, ...
//
// Each character of a UTF-8 text that the code page has becomes its byte
// there; any other character, and any byte that is no part of a UTF-8
// character, becomes '?', one for each. ASCII stays as it is, so a name of
// ASCII letters is drawn byte for byte as before.
#pragma once

#include <string>
#include <string_view>

namespace quanvex {

std::string ScreenText(std::string_view utf8);

} // namespace quanvex
