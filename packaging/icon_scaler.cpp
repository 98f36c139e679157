// Build-time tool: turns the picture area of "quanvex build --png" into a
// square icon. The background around the crystal becomes transparent, the crystal is cut out with a small margin, centred in a
// square and scaled down by averaging the source pixels under each target pixel.
//
//   quanvex_icon_scaler PICTURE.png SIZE ICON.png
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<png_byte> rgba;   // 4 bytes a pixel, rows top to bottom

    png_byte* At(int x, int y) { return &rgba[static_cast<std::size_t>((y * width + x) * 4)]; }
};

bool Read(const char* path, Image& image)
{
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path))
        return false;
    png.format = PNG_FORMAT_RGBA;
    image.width = static_cast<int>(png.width);
    image.height = static_cast<int>(png.height);
    image.rgba.resize(PNG_IMAGE_SIZE(png));
    return png_image_finish_read(&png, nullptr, image.rgba.data(), 0, nullptr) != 0;
}

bool Write(const char* path, const Image& image)
{
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.width);
    png.height = static_cast<png_uint_32>(image.height);
    png.format = PNG_FORMAT_RGBA;
    return png_image_write_to_file(&png, path, 0, image.rgba.data(), 0, nullptr) != 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: quanvex_icon_scaler PICTURE.png SIZE ICON.png\n");
        return 2;
    }
    Image picture;
    if (!Read(argv[1], picture) || picture.width == 0) {
        std::fprintf(stderr, "quanvex_icon_scaler: cannot read %s\n", argv[1]);
        return 2;
    }
    const int size = std::atoi(argv[2]);
    if (size < 8 || size > 1024) {
        std::fprintf(stderr, "quanvex_icon_scaler: size %s is not between 8 and 1024\n", argv[2]);
        return 2;
    }

    // The background around the crystal goes transparent: the pixels of the
    // top-left pixel's colour that reach the border without crossing a line
    // (four neighbours: the crystal's outline stops them, so the dark dots of
    // its shading stay). The crystal's bounds are what is left.
    const std::vector<png_byte> background(picture.At(0, 0), picture.At(0, 0) + 3);
    auto isBackground = [&](int x, int y) {
        png_byte* p = picture.At(x, y);
        return p[3] != 0 && std::equal(p, p + 3, background.begin());
    };
    std::vector<std::pair<int, int>> open;
    for (int x = 0; x < picture.width; ++x)
        open.insert(open.end(), {{x, 0}, {x, picture.height - 1}});
    for (int y = 0; y < picture.height; ++y)
        open.insert(open.end(), {{0, y}, {picture.width - 1, y}});
    while (!open.empty()) {
        const auto [x, y] = open.back();
        open.pop_back();
        if (x < 0 || y < 0 || x >= picture.width || y >= picture.height || !isBackground(x, y))
            continue;
        picture.At(x, y)[3] = 0;
        open.insert(open.end(), {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}});
    }
    int left = picture.width, right = -1, top = picture.height, bottom = -1;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            if (picture.At(x, y)[3] == 0)
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    if (right < 0) {
        std::fprintf(stderr, "quanvex_icon_scaler: %s shows no crystal\n", argv[1]);
        return 2;
    }
    // A square around the crystal, a twentieth of its side as margin.
    const int side = std::max(right - left + 1, bottom - top + 1) * 21 / 20 + 2;
    const int x0 = (left + right + 1) / 2 - side / 2;
    const int y0 = (top + bottom + 1) / 2 - side / 2;

    Image icon;
    icon.width = icon.height = size;
    icon.rgba.assign(static_cast<std::size_t>(size * size * 4), 0);
    for (int ty = 0; ty < size; ++ty)
        for (int tx = 0; tx < size; ++tx) {
            // Premultiplied averages, so that transparent pixels add no colour.
            long sum[4] = {0, 0, 0, 0};
            long count = 0;
            for (int sy = y0 + ty * side / size; sy < y0 + (ty + 1) * side / size; ++sy)
                for (int sx = x0 + tx * side / size; sx < x0 + (tx + 1) * side / size; ++sx) {
                    ++count;
                    if (sx < 0 || sy < 0 || sx >= picture.width || sy >= picture.height)
                        continue;
                    const png_byte* p = picture.At(sx, sy);
                    for (int c = 0; c < 3; ++c)
                        sum[c] += p[c] * p[3];
                    sum[3] += p[3];
                }
            png_byte* q = icon.At(tx, ty);
            if (count == 0 || sum[3] == 0)
                continue;
            for (int c = 0; c < 3; ++c)
                q[c] = static_cast<png_byte>(sum[c] / sum[3]);
            q[3] = static_cast<png_byte>(sum[3] / count);
        }
    if (!Write(argv[3], icon)) {
        std::fprintf(stderr, "quanvex_icon_scaler: cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
