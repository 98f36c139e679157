// Runs the built program headless in a working directory of its own and
// reads back what it left: the shots of a script and the files.
//
//   ProgramRun run;                                  // empty SHAPE\ and PS\, no settings file
//   run.WriteFile("SHAPE/CUBE.IND", CubeText);
//   run.Play("wait 500\nshot start.png\n");
//   Framebuffer shot = run.Shot("start.png");
//   EXPECT_EQ(shot.Pixel(23, 68), Yellow);
#pragma once

#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/graphics.h"

namespace quanvex::testing {

// A cube of edge 2 in a cubic cell: six faces, colour 12.
inline constexpr const char* CubeDescription =
    "1.0 1.0 1.0 90.0 90.0 90.0\r\n6\r\n"
    "1 0 0 1.0 12\r\n-1 0 0 1.0 12\r\n0 1 0 1.0 12\r\n"
    "0 -1 0 1.0 12\r\n0 0 1 1.0 12\r\n0 0 -1 1.0 12\r\n";

// A PNG shot as palette colours; an all-black screen when it cannot be read.
inline Framebuffer ReadShot(const std::string& path)
{
    Framebuffer screen;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    EXPECT_TRUE(png_image_begin_read_from_file(&image, path.c_str())) << "no shot " << path;
    if (image.width != ScreenWidth || image.height != ScreenHeight) {
        png_image_free(&image);
        return screen;
    }
    image.format = PNG_FORMAT_RGB;
    std::vector<png_byte> rgb(PNG_IMAGE_SIZE(image));
    png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr);
    for (int y = 0; y < ScreenHeight; ++y)
        for (int x = 0; x < ScreenWidth; ++x) {
            const png_byte* p = &rgb[static_cast<std::size_t>((y * ScreenWidth + x) * 3)];
            for (int colour = 0; colour < 16; ++colour) {
                const Rgb& c = StandardPalette[static_cast<std::size_t>(colour)];
                if (c.r == p[0] && c.g == p[1] && c.b == p[2]) {
                    screen.SetPixel(x, y, colour);
                    break;
                }
            }
        }
    return screen;
}

class ProgramRun {
public:
    explicit ProgramRun(bool withShapeDirectory = true)
    {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        directory_ = std::filesystem::temp_directory_path() /
                     (std::string("quanvex_shell_") + test->test_suite_name() + "_" + test->name() + "_" +
                      std::to_string(::getpid()));
        std::filesystem::remove_all(directory_);
        std::filesystem::create_directories(directory_);
        if (withShapeDirectory) {
            std::filesystem::create_directories(directory_ / "SHAPE");
            std::filesystem::create_directories(directory_ / "PS");
        }
    }
    ~ProgramRun() { std::filesystem::remove_all(directory_); }

    const std::filesystem::path& directory() const { return directory_; }

    void WriteFile(const std::string& relative, const std::string& text) const
    {
        std::ofstream out(directory_ / relative, std::ios::binary);
        out << text;
    }

    bool Exists(const std::string& relative) const { return std::filesystem::exists(directory_ / relative); }

    std::string ReadFile(const std::string& relative) const
    {
        std::ifstream in(directory_ / relative, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Runs "quanvex --play" with the script and, when given, a file to open at
    // start (a path from the run's directory); the exit code, and standard
    // output in out().
    int Play(const std::string& script, const std::string& file = "")
    {
        WriteFile("test.play", script);
        std::string command = "cd '" + directory_.string() + "' && '" + QUANVEX_PROGRAM + "' --play test.play" +
                              (file.empty() ? std::string() : " '" + file + "'") + " > out.txt 2>&1";
        int status = std::system(command.c_str());
        std::ifstream in(directory_ / "out.txt");
        std::stringstream text;
        text << in.rdbuf();
        out_ = text.str();
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    const std::string& out() const { return out_; }
    int Beeps() const
    {
        int count = 0;
        for (std::size_t at = out_.find("beep"); at != std::string::npos; at = out_.find("beep", at + 1))
            ++count;
        return count;
    }

    Framebuffer Shot(const std::string& name) const { return ReadShot((directory_ / name).string()); }

private:
    std::filesystem::path directory_;
    std::string out_;
};

} // namespace quanvex::testing
