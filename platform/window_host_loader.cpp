/*
 * Gets a window host from the module's entry point and wraps it in a shared pointer whose deleter
 * holds the module; a failure at either step gives an empty host and the error text.
 */
#include "platform/window_host_loader.h"

#include "platform/program_module.h"

namespace quanvex {

WindowHostResult OpenWindowHost(const SdlHost::Options& options)
{
    using OpenWindow = Host* (*)(const SdlHost::Options*, std::string*);
    const OpenedModule opened = OpenProgramModule({WindowModuleName, "window module", WindowModuleEntry});
    if (opened.entry == nullptr)
        return {nullptr, opened.error};
    std::string error;
    // The cast checks nothing, so OpenWindow must match the signature of the module's exported
    // function.
    Host* host = reinterpret_cast<OpenWindow>(opened.entry)(&options, &error);
    if (host == nullptr)
        return {nullptr, error};
    // The host's code lives in the module: destroy the host, then let the module go.
    return {std::shared_ptr<Host>(host,
                                  [module = opened.module](Host* shown) mutable {
                                      delete shown;
                                      module.reset();
                                  }),
            ""};
}

} // namespace quanvex
