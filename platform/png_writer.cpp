#include "platform/png_writer.h"

#include <png.h>

#include <csetjmp>
#include <new>
#include <string_view>

#include "platform/output_file.h"

namespace quanvex {

namespace {

// The picture is written as an indexed PNG: the 16 palette colours, four bits a pixel.
constexpr int BitsPerPixel = 4;

void AppendToVector(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    try {
        out->insert(out->end(), data, data + length);
    } catch (const std::bad_alloc&) {
        png_error(png, "out of memory");
    }
}

void FlushNothing(png_structp) {}

// Errors leave through longjmp back into Encode; warnings are not failures.
void IgnoreWarning(png_structp, png_const_charp) {}

// Every libpng call happens inside this function, after setjmp, with no C++
// object created between setjmp and a possible longjmp. The caller owns the
// row buffer and the output vector.
bool Encode(const std::vector<png_byte>& pixelRows, int width, int height, std::vector<std::uint8_t>& out) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, IgnoreWarning);
    if (png == nullptr) {
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &out, AppendToVector, FlushNothing);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), BitsPerPixel,
                 PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_color palette[16];
    for (std::size_t i = 0; i < StandardPalette.size(); ++i) {
        palette[i].red = StandardPalette[i].r;
        palette[i].green = StandardPalette[i].g;
        palette[i].blue = StandardPalette[i].b;
    }
    png_set_PLTE(png, info, palette, static_cast<int>(StandardPalette.size()));
    png_write_info(png, info);
    const std::size_t rowBytes = (static_cast<std::size_t>(width) + 1) / 2;
    for (int y = 0; y < height; ++y) {
        png_write_row(png, pixelRows.data() + static_cast<std::size_t>(y) * rowBytes);
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace

bool EncodePng(const Framebuffer& screen, int x, int y, int width, int height, std::vector<std::uint8_t>& out) {
    out.clear();
    // Only rectangles inside the screen are pictures of it.
    if (width <= 0 || height <= 0 || x < 0 || y < 0 || x > ScreenWidth - width || y > ScreenHeight - height) {
        return false;
    }
    const std::size_t rowBytes = (static_cast<std::size_t>(width) + 1) / 2;
    std::vector<png_byte> pixelRows(rowBytes * static_cast<std::size_t>(height), 0);
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column) {
            const int colour = screen.Pixel(x + column, y + row) & 0x0F;
            png_byte& packed = pixelRows[static_cast<std::size_t>(row) * rowBytes + static_cast<std::size_t>(column / 2)];
            packed = static_cast<png_byte>(packed | (column % 2 == 0 ? colour << 4 : colour));
        }
    }
    if (!Encode(pixelRows, width, height, out)) {
        out.clear();
        return false;
    }
    return true;
}

bool WritePngFile(const Framebuffer& screen, int x, int y, int width, int height, const std::string& path) {
    std::vector<std::uint8_t> bytes;
    if (!EncodePng(screen, x, y, width, height, bytes)) {
        return false;
    }
    return WriteOutputFile(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())).empty();
}

} // namespace quanvex
