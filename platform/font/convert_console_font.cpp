// Builds the code page 437 screen font from two Debian console fonts and writes
// it as a C++ table.
//
//   convert_console_font RAW_8x8.psf.gz UNICODE_VGA8.psf.gz OUTPUT.cpp
//
// The first font is the raw VGA font, in code page 437 order except for three
// places where its code page puts other letters; those three glyphs are taken
// from the second font, found through its unicode table. Both fonts are PSF
// version 1 files with 8 x 8 glyphs, gzip-compressed.
#include <zlib.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr int GlyphHeight = 8;
constexpr std::uint8_t Psf1Magic0 = 0x36;
constexpr std::uint8_t Psf1Magic1 = 0x04;
constexpr std::uint8_t Psf1Mode512 = 0x01;
constexpr std::uint8_t Psf1ModeHasTable = 0x02;
constexpr std::uint16_t Psf1Separator = 0xFFFF;
constexpr std::uint16_t Psf1StartSequence = 0xFFFE;

using Glyph = std::array<std::uint8_t, GlyphHeight>;

struct ConsoleFont {
    std::vector<Glyph> glyphs;
    std::map<std::uint16_t, std::size_t> glyphOfCodePoint;   // first glyph that shows a code point
};

std::optional<std::vector<std::uint8_t>> ReadGzipFile(const std::string& path) {
    gzFile file = gzopen(path.c_str(), "rb");
    if (file == nullptr) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes;
    std::array<std::uint8_t, 4096> buffer{};
    for (;;) {
        const int count = gzread(file, buffer.data(), static_cast<unsigned>(buffer.size()));
        if (count < 0) {
            gzclose(file);
            return std::nullopt;
        }
        if (count == 0) {
            break;
        }
        bytes.insert(bytes.end(), buffer.begin(), buffer.begin() + count);
    }
    if (gzclose(file) != Z_OK) {
        return std::nullopt;
    }
    return bytes;
}

std::optional<ConsoleFont> ParsePsf1(const std::vector<std::uint8_t>& bytes, std::string& error) {
    if (bytes.size() < 4 || bytes[0] != Psf1Magic0 || bytes[1] != Psf1Magic1) {
        error = "not a PSF version 1 font";
        return std::nullopt;
    }
    const std::uint8_t mode = bytes[2];
    if (bytes[3] != GlyphHeight) {
        error = "glyphs are not 8 pixels high";
        return std::nullopt;
    }
    const std::size_t glyphCount = (mode & Psf1Mode512) != 0 ? 512 : 256;
    const std::size_t tableStart = 4 + glyphCount * GlyphHeight;
    if (bytes.size() < tableStart) {
        error = "font file is cut short";
        return std::nullopt;
    }
    ConsoleFont font;
    font.glyphs.resize(glyphCount);
    for (std::size_t g = 0; g < glyphCount; ++g) {
        for (int row = 0; row < GlyphHeight; ++row) {
            font.glyphs[g][row] = bytes[4 + g * GlyphHeight + row];
        }
    }
    if ((mode & Psf1ModeHasTable) == 0) {
        return font;
    }
    // The table lists, glyph after glyph, the code points it shows, each list
    // ending in FFFF; sequences of combining characters after FFFE are skipped.
    std::size_t glyph = 0;
    bool inSequence = false;
    for (std::size_t at = tableStart; at + 1 < bytes.size() && glyph < glyphCount; at += 2) {
        const auto value = static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8));
        if (value == Psf1Separator) {
            ++glyph;
            inSequence = false;
        } else if (value == Psf1StartSequence) {
            inSequence = true;
        } else if (!inSequence) {
            font.glyphOfCodePoint.emplace(value, glyph);
        }
    }
    return font;
}

std::optional<ConsoleFont> LoadFont(const std::string& path) {
    const auto bytes = ReadGzipFile(path);
    if (!bytes) {
        std::fprintf(stderr, "convert_console_font: cannot read %s\n", path.c_str());
        return std::nullopt;
    }
    std::string error;
    auto font = ParsePsf1(*bytes, error);
    if (!font) {
        std::fprintf(stderr, "convert_console_font: %s: %s\n", path.c_str(), error.c_str());
    }
    return font;
}

// Code page 437 characters that the raw font's own code page replaces.
struct Replacement {
    int character;
    std::uint16_t codePoint;
};
constexpr std::array<Replacement, 3> Replacements{{
    {0x9B, 0x00A2},   // cent sign
    {0x9D, 0x00A5},   // yen sign
    {0xAF, 0x00BB},   // right-pointing double angle quotation mark
}};

bool WriteTable(const std::vector<Glyph>& glyphs, const std::string& path) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << "// Generated at build time by convert_console_font from Debian's console fonts.\n"
           "#include \"platform/font8x8.h\"\n\n"
           "namespace quanvex {\n\n"
           "const std::array<Glyph8x8, 256> Cp437Font = {{\n";
    char line[96];
    for (std::size_t c = 0; c < glyphs.size(); ++c) {
        const Glyph& g = glyphs[c];
        std::snprintf(line, sizeof line,
                      "    {{0x%02X, 0x%02X, 0x%02X, 0x%02X, 0x%02X, 0x%02X, 0x%02X, 0x%02X}},   // %zu\n",
                      g[0], g[1], g[2], g[3], g[4], g[5], g[6], g[7], c);
        out << line;
    }
    out << "}};\n\n} // namespace quanvex\n";
    out.close();
    if (!out) {
        std::fprintf(stderr, "convert_console_font: cannot write %s\n", path.c_str());
        std::remove(path.c_str());
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: convert_console_font RAW_8x8.psf.gz UNICODE_VGA8.psf.gz OUTPUT.cpp\n");
        return 2;
    }
    const auto raw = LoadFont(argv[1]);
    const auto unicode = LoadFont(argv[2]);
    if (!raw || !unicode) {
        return 1;
    }
    std::vector<Glyph> glyphs(raw->glyphs.begin(), raw->glyphs.begin() + 256);
    for (const Replacement& r : Replacements) {
        const auto found = unicode->glyphOfCodePoint.find(r.codePoint);
        if (found == unicode->glyphOfCodePoint.end()) {
            std::fprintf(stderr, "convert_console_font: %s has no glyph for U+%04X\n", argv[2],
                         static_cast<unsigned>(r.codePoint));
            return 1;
        }
        glyphs[static_cast<std::size_t>(r.character)] = unicode->glyphs[found->second];
    }
    return WriteTable(glyphs, argv[3]) ? 0 : 1;
}
