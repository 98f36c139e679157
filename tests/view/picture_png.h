// The picture area a --png file holds, as the palette colours of its pixels
// row by row (-1 for a colour outside the palette), for comparing with the
// viewer's screen.
//
//   const std::vector<int> picture = testing::ReadPictureAreaPng(dir / "quartz.png");
//   ASSERT_FALSE(picture.empty());   // empty when unreadable or not the picture area's size
#pragma once

#include <png.h>

#include <filesystem>
#include <vector>

#include "platform/graphics.h"
#include "view/screen_renderer.h"

namespace quanvex::testing {

inline std::vector<int> ReadPictureAreaPng(const std::filesystem::path& path)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return {};
    if (image.width != static_cast<png_uint_32>(PictureWidth) || image.height != static_cast<png_uint_32>(PictureHeight)) {
        png_image_free(&image);
        return {};
    }
    image.format = PNG_FORMAT_RGB;
    std::vector<png_byte> rgb(PNG_IMAGE_SIZE(image));
    png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr);
    std::vector<int> colours;
    for (std::size_t i = 0; i + 2 < rgb.size(); i += 3) {
        int found = -1;
        for (int c = 0; c < 16; ++c) {
            const Rgb& p = StandardPalette[static_cast<std::size_t>(c)];
            if (p.r == rgb[i] && p.g == rgb[i + 1] && p.b == rgb[i + 2])
                found = c;
        }
        colours.push_back(found);
    }
    return colours;
}

} // namespace quanvex::testing
