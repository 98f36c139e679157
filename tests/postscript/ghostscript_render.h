// Pages rendered by Ghostscript for the tests: whether it read them without
// error, and whether their picture band holds anything.
#pragma once

#include <sys/wait.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace quanvex::pagetest {

inline std::string ReadWhole(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Rendering {
    int exitCode = -1;
    std::string messages;     // what Ghostscript said
    int pictureInk = 0;       // pixels not white between page heights 100 and 700
    int width = 0, height = 0;
};

// Renders a page at 50 dots per inch on a page of its own bounding box and
// counts the pixels of the picture band that are not white.
inline Rendering RenderWithGhostscript(const std::filesystem::path& page)
{
    const std::filesystem::path image = std::filesystem::path(page).replace_extension(".ppm");
    const std::string command = "gs -dSAFER -dBATCH -dNOPAUSE -q -sDEVICE=ppmraw -r50 "
                                "-dDEVICEWIDTHPOINTS=598 -dDEVICEHEIGHTPOINTS=840 -dFIXEDMEDIA "
                                "-sOutputFile='" + image.string() + "' '" + page.string() + "' 2>&1";
    Rendering result;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr)
        return result;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr)
        result.messages += buffer;
    const int status = ::pclose(pipe);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;

    // Binary PPM: "P6", width, height, maximum value, one blank, then RGB bytes.
    const std::string ppm = ReadWhole(image);
    std::size_t position = 0;
    auto nextNumber = [&]() {
        // Blanks and comment lines may stand between the numbers of the head.
        while (position < ppm.size()) {
            if (ppm[position] == '#')
                position = ppm.find('\n', position);
            else if (std::isspace(static_cast<unsigned char>(ppm[position])))
                ++position;
            else
                break;
        }
        std::size_t end = position;
        while (end < ppm.size() && std::isdigit(static_cast<unsigned char>(ppm[end])))
            ++end;
        const int value = end > position ? std::stoi(ppm.substr(position, end - position)) : 0;
        position = end;
        return value;
    };
    if (ppm.rfind("P6", 0) != 0)
        return result;
    position = 2;
    result.width = nextNumber();
    result.height = nextNumber();
    nextNumber();   // maximum value, 255
    ++position;     // the one blank before the pixels
    const int top = (840 - 700) * 50 / 72;
    const int bottom = (840 - 100) * 50 / 72;
    for (int row = top; row < bottom && row < result.height; ++row) {
        for (int column = 0; column < result.width; ++column) {
            const std::size_t at = position + 3 * (static_cast<std::size_t>(row) * result.width + column);
            if (at + 2 >= ppm.size())
                return result;
            if (static_cast<unsigned char>(ppm[at]) < 200 || static_cast<unsigned char>(ppm[at + 1]) < 200 ||
                static_cast<unsigned char>(ppm[at + 2]) < 200)
                ++result.pictureInk;
        }
    }
    return result;
}

} // namespace quanvex::pagetest
