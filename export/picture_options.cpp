/*
 * Maps a path's extension to a picture format, and a format to its longest side when the options
 * give none.
 */
#include "export/picture_options.h"

#include <cctype>

namespace quanvex {
namespace {

std::string LowerExtension(const std::string& path)
{
    // A dot before the last slash belongs to a directory: "out.d/quartz" has no extension.
    const std::size_t slash = path.find_last_of('/');
    const std::size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return {};
    std::string extension = path.substr(dot);
    // std::tolower is undefined for negative char values, hence the cast to unsigned char.
    for (char& c : extension)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return extension;
}

} // namespace

bool PictureFormatFor(const std::string& path, PictureFormat& format)
{
    // When no extension matches, format keeps the caller's value.
    const std::string extension = LowerExtension(path);
    if (extension == ".svg")
        format = PictureFormat::Svg;
    else if (extension == ".pdf")
        format = PictureFormat::Pdf;
    else if (extension == ".png")
        format = PictureFormat::Png;
    else
        return false;
    return true;
}

double DefaultPictureSize(PictureFormat format)
{
    constexpr double PixelsOfAScreenPicture = 1600;
    constexpr double MillimetresOfAPageFigure = 120;
    // An inch is 72 points or 25.4 mm, so a millimetre is about 2.835 points.
    constexpr double PointsPerMillimetre = 72.0 / 25.4;
    return format == PictureFormat::Png ? PixelsOfAScreenPicture : MillimetresOfAPageFigure * PointsPerMillimetre;
}

double PictureSize(const PictureOptions& options, PictureFormat format)
{
    return options.size.value_or(DefaultPictureSize(format));
}

} // namespace quanvex
