// Pictures of the screen as PNG files, in the palette's colours.
//
//   std::vector<std::uint8_t> bytes;
//   bool ok = EncodePng(screen, 0, 0, 640, 480, bytes);   // to memory
//   bool ok = WritePngFile(screen, 0, 0, 640, 480, "shot.png");
//
// The file is written as WriteOutputFile writes it (platform/output_file.h):
// false means it was not written whole, and an older file stays as it was.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/graphics.h"

namespace quanvex {

bool EncodePng(const Framebuffer& screen, int x, int y, int width, int height,
               std::vector<std::uint8_t>& out);
bool WritePngFile(const Framebuffer& screen, int x, int y, int width, int height,
                  const std::string& path);

} // namespace quanvex
