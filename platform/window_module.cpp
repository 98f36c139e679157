// The entry point of the window module: the program opens this shared module
// only when it shows a window, so batch runs never load the windowing
// libraries. See platform/window_host_loader.h.
#include <memory>
#include <string>

#include "platform/sdl_host.h"
#include "platform/window_host_loader.h"

extern "C" __attribute__((visibility("default"))) quanvex::Host* quanvex_open_window_host(
    const quanvex::SdlHost::Options* options, std::string* error)
{
    auto host = std::make_unique<quanvex::SdlHost>(*options);
    if (!host->ok()) {
        *error = host->error();
        return nullptr;
    }
    return host.release();
}
