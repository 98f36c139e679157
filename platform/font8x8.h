// The 8 x 8 glyphs of code page 437, the screen font of the program.
//
//   const Glyph8x8& glyph = Cp437Font[static_cast<unsigned char>('A')];
//   bool ink = (glyph[row] >> (7 - column)) & 1;   // row 0 on top, column 0 on the left
//
// The table is converted at build time from Debian's console fonts
// (platform/font/convert_console_font.cpp); the degree sign is character 248.
#pragma once

#include <array>
#include <cstdint>

namespace quanvex {

using Glyph8x8 = std::array<std::uint8_t, 8>;   // rows top to bottom, bit 7 is the leftmost pixel
extern const std::array<Glyph8x8, 256> Cp437Font;

} // namespace quanvex
