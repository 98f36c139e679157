// Opens the window host from its shared module, so that only a program that
// shows a window maps the windowing, audio and display libraries.
//
//   WindowHostResult opened = OpenWindowHost(SdlHost::Options{.scale = 2});
//   if (!opened.host) { std::cerr << "quanvex: " << opened.error << "\n"; return 1; }
//   Platform platform(*opened.host);
//
// The module is looked for (platform/program_module.h) beside the program
// first, then in ../lib/quanvex/ relative to it (where an installation puts it).
#pragma once

#include <memory>
#include <string>

#include "platform/platform.h"
#include "platform/sdl_host.h"

namespace quanvex {

inline constexpr const char* WindowModuleName = "libquanvex_window.so";
// The module's one entry point, extern "C":
//   quanvex::Host* quanvex_open_window_host(const SdlHost::Options*, std::string* error);
// It gives a host that ok() or nullptr with the reason in *error.
inline constexpr const char* WindowModuleEntry = "quanvex_open_window_host";

struct WindowHostResult {
    // The host keeps the module loaded: it is closed after the host is destroyed.
    std::shared_ptr<Host> host;
    std::string error;   // when host is empty: what went wrong, in one line
};

WindowHostResult OpenWindowHost(const SdlHost::Options& options);

} // namespace quanvex
