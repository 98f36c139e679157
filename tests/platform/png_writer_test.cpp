/*
 * Round-trips pictures through EncodePng and WritePngFile: a framebuffer with a known pattern is
 * written as PNG, decoded with libpng and compared pixel by pixel with the palette colours of its
 * source region. File output is read into memory first and then takes the same path. The other
 * tests cover failure: regions that do not fit the screen, a missing directory, and a device that
 * refuses writes.
 */
#include "platform/png_writer.h"

#include <gtest/gtest.h>
#include <png.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "tests/platform/special_files.h"

namespace quanvex {
namespace {

// ok turns true only once the pixels are read. The size may already be filled in while it is
// false, so check ok first.
struct DecodedPng {
    bool ok = false;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;   // three bytes a pixel
};

DecodedPng Decode(const std::vector<std::uint8_t>& bytes) {
    DecodedPng decoded;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        return decoded;
    }
    // The format must be set before the buffer is sized, because PNG_IMAGE_SIZE depends on it: 17
    // x 9 in RGB takes 17 * 9 * 3 = 459 bytes.
    image.format = PNG_FORMAT_RGB;
    decoded.width = static_cast<int>(image.width);
    decoded.height = static_cast<int>(image.height);
    decoded.rgb.resize(PNG_IMAGE_SIZE(image));
    // A row stride of 0 packs the rows without gaps, which the index in ExpectPaletteColours
    // relies on.
    decoded.ok = png_image_finish_read(&image, nullptr, decoded.rgb.data(), 0, nullptr) != 0;
    return decoded;
}

// A file that cannot be opened gives an empty vector, which Decode reports as not ok.
std::vector<std::uint8_t> ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every colour in its own pixel, on an odd width so that the last pixel of a
// row shares no byte with the next row.
Framebuffer ColourfulScreen() {
    Framebuffer screen;
    for (int y = 0; y < ScreenHeight; ++y) {
        for (int x = 0; x < ScreenWidth; ++x) {
            // Steps of 1 across and 3 down make a picture shifted by one column or one row show
            // up: (5, 7) holds 26 % 16 = 10.
            screen.SetPixel(x, y, (x + 3 * y) % 16);
        }
    }
    return screen;
}

void ExpectPaletteColours(const Framebuffer& screen, int x, int y, const DecodedPng& png) {
    ASSERT_TRUE(png.ok);
    for (int row = 0; row < png.height; ++row) {
        for (int column = 0; column < png.width; ++column) {
            const Rgb& expected = StandardPalette[screen.Pixel(x + column, y + row)];
            const std::size_t at = 3 * (static_cast<std::size_t>(row) * static_cast<std::size_t>(png.width) +
                                        static_cast<std::size_t>(column));
            ASSERT_EQ(png.rgb[at], expected.r) << column << "," << row;
            ASSERT_EQ(png.rgb[at + 1], expected.g) << column << "," << row;
            ASSERT_EQ(png.rgb[at + 2], expected.b) << column << "," << row;
        }
    }
}

TEST(PngWriterTest, RegionRoundTripsInThePaletteColours) {
    const Framebuffer screen = ColourfulScreen();
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(EncodePng(screen, 5, 7, 17, 9, bytes));
    const DecodedPng png = Decode(bytes);
    ASSERT_TRUE(png.ok);
    EXPECT_EQ(png.width, 17);
    EXPECT_EQ(png.height, 9);
    ExpectPaletteColours(screen, 5, 7, png);
}

TEST(PngWriterTest, WholeScreenToFile) {
    const Framebuffer screen = ColourfulScreen();
    const auto path = std::filesystem::path(::testing::TempDir()) / "quanvex_png_writer_test.png";
    ASSERT_TRUE(WritePngFile(screen, 0, 0, ScreenWidth, ScreenHeight, path.string()));
    const DecodedPng png = Decode(ReadFile(path));
    // The bytes are in memory by now, so removing the file before the checks leaves nothing behind
    // when one fails.
    std::filesystem::remove(path);
    ASSERT_TRUE(png.ok);
    EXPECT_EQ(png.width, 640);
    EXPECT_EQ(png.height, 480);
    ExpectPaletteColours(screen, 0, 0, png);
}

TEST(PngWriterTest, RefusesRegionsOutsideTheScreen) {
    const Framebuffer screen;
    // Filled beforehand, so that finding it empty proves a refused call clears the buffer.
    std::vector<std::uint8_t> bytes{1, 2, 3};
    EXPECT_FALSE(EncodePng(screen, 0, 0, 0, 10, bytes));
    EXPECT_TRUE(bytes.empty());
    EXPECT_FALSE(EncodePng(screen, -1, 0, 10, 10, bytes));
    // Each region is one pixel too far: 600 + 41 = 641 columns, and below 479 + 2 = 481 rows. The
    // last pixel, (639, 479), is still accepted.
    EXPECT_FALSE(EncodePng(screen, 600, 0, 41, 10, bytes));
    EXPECT_FALSE(EncodePng(screen, 0, 479, 1, 2, bytes));
    EXPECT_TRUE(EncodePng(screen, 639, 479, 1, 1, bytes));
}

TEST(PngWriterTest, UnwritablePathFailsAndLeavesNoFile) {
    const Framebuffer screen;
    const auto directory = std::filesystem::path(::testing::TempDir()) / "quanvex_png_missing_directory";
    std::filesystem::remove_all(directory);
    const auto path = directory / "shot.png";
    EXPECT_FALSE(WritePngFile(screen, 0, 0, 10, 10, path.string()));
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(PngWriterTest, FailedWriteIsReported) {
    const auto directory = std::filesystem::path(::testing::TempDir()) / "quanvex_png_full_device";
    std::filesystem::remove_all(directory);
    std::filesystem::create_directory(directory);
    const auto full = directory / "full";
    if (!quanvex::testing::MakeCharacterDevice(full, quanvex::testing::FullDevice)) {
        std::filesystem::remove_all(directory);
        GTEST_SKIP() << "device nodes cannot be made here";
    }
    // The full device accepts the open and fails every write; being no plain
    // file, it is left where it is.
    const Framebuffer screen;
    EXPECT_FALSE(WritePngFile(screen, 0, 0, 640, 480, full.string()));
    EXPECT_TRUE(quanvex::testing::IsCharacterDevice(full));
    std::filesystem::remove_all(directory);
}

} // namespace
} // namespace quanvex
