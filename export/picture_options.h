// How a publication picture is asked for, and its format by the file's name:
// what the program knows of pictures without drawing one (the drawing is in
// export/publication_picture.h, inside the picture module).
//
//   PictureFormat format;
//   if (!PictureFormatFor("quartz.SVG", format)) ...   // format == PictureFormat::Svg
#pragma once

#include <string>

namespace quanvex {

enum class PictureBackground { White, Black, None };
enum class PictureFormat { Svg, Pdf, Png };

struct PictureOptions {
    int size = 1600;                        // longest side: pixels of a PNG, points of SVG and PDF
    PictureBackground background = PictureBackground::White;
    bool scaleBar = false;                  // a bar in the description's length unit
    float shadeHue = 0.0f;                  // 0..1, the hue of the shaded mode
};

// The format named by a path's extension (.svg, .pdf, .png in any case), or
// false when it names none of them.
bool PictureFormatFor(const std::string& path, PictureFormat& format);

} // namespace quanvex
