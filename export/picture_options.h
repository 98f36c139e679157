// How a publication picture is asked for, and its format by the file's name:
// what the program knows of pictures without drawing one (the drawing is in
// export/publication_picture.h, inside the picture module).
//
//   PictureFormat format;
//   if (!PictureFormatFor("quartz.SVG", format)) ...   // format == PictureFormat::Svg
//   double side = PictureSize(options, format);          // 340.157 points unless options.size says
#pragma once

#include <optional>
#include <string>

namespace quanvex {

enum class PictureBackground { White, Black, None };
enum class PictureFormat { Svg, Pdf, Png };

struct PictureOptions {
    // Longest side: pixels of a PNG, points of SVG and PDF; none for the format's default.
    std::optional<double> size;
    PictureBackground background = PictureBackground::White;
    bool scaleBar = false;                  // a bar in the description's length unit
    float shadeHue = 0.0f;                  // 0..1, the hue of the shaded mode
};

// The format named by a path's extension (.svg, .pdf, .png in any case), or
// false when it names none of them.
bool PictureFormatFor(const std::string& path, PictureFormat& format);

// The longest side a picture of the format has unless asked otherwise: 1600
// pixels for a PNG, sharp on a screen; for SVG and PDF 120 mm (340.157
// points), the width of a figure on a printed page.
double DefaultPictureSize(PictureFormat format);

// The longest side asked for, else the format's default.
double PictureSize(const PictureOptions& options, PictureFormat format);

} // namespace quanvex
