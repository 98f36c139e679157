// The layer demo on the window host, for the window test and for measuring
// the window's idle processor use. It writes what happened into files of the
// directory it is given:
//   clicks.txt   "x y" of every left press, in screen coordinates
//   keys.txt     every key code read, one a line
//   shot.png     the framebuffer, written when the key 's' is read
//   closed.txt   written when the window was closed
//
//   window_demo [--scale N] DIRECTORY
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

#include "platform/platform.h"
#include "platform/png_writer.h"
#include "platform/sdl_host.h"
#include "tests/platform/layer_demo.h"

namespace {

void Append(const std::string& path, const std::string& line)
{
    std::ofstream(path, std::ios::app) << line << "\n";
}

} // namespace

int main(int argc, char** argv)
{
    int scale = 0;
    std::string directory;
    for (int i = 1; i < argc; ++i) {
        std::string argument = argv[i];
        if (argument == "--scale" && i + 1 < argc)
            scale = std::atoi(argv[++i]);
        else
            directory = argument;
    }
    if (directory.empty()) {
        std::cerr << "usage: window_demo [--scale N] DIRECTORY\n";
        return 2;
    }
    quanvex::SdlHost host(quanvex::SdlHost::Options{.scale = scale, .title = "QUANVEX window demo"});
    if (!host.ok()) {
        std::cerr << host.error() << "\n";
        return 1;
    }
    quanvex::Platform platform(host);
    try {
        quanvex::LayerDemoHooks hooks;
        hooks.pressed = [&](int x, int y) {
            Append(directory + "/clicks.txt", std::to_string(x) + " " + std::to_string(y));
        };
        hooks.keyRead = [&](int key) {
            if (key == 's')
                quanvex::WritePngFile(platform.screen, 0, 0, quanvex::ScreenWidth, quanvex::ScreenHeight,
                                      directory + "/shot.png");
            Append(directory + "/keys.txt", std::to_string(key));
        };
        quanvex::RunLayerDemo(platform, hooks);
    } catch (const quanvex::ProgramClosed&) {
        Append(directory + "/closed.txt", "closed");
    }
    return 0;
}
