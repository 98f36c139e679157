#include "platform/window_host_loader.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>
#include <vector>

namespace quanvex {
namespace {

using OpenWindow = Host* (*)(const SdlHost::Options*, std::string*);

std::filesystem::path ProgramFolder()
{
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : program.parent_path();
}

std::vector<std::filesystem::path> ModuleCandidates()
{
    const std::filesystem::path folder = ProgramFolder();
    if (folder.empty())
        return {};
    return {folder / WindowModuleName, folder.parent_path() / "lib" / "quanvex" / WindowModuleName};
}

} // namespace

WindowHostResult OpenWindowHost(const SdlHost::Options& options)
{
    const std::vector<std::filesystem::path> candidates = ModuleCandidates();
    void* module = nullptr;
    std::string loadError = "the program's own folder cannot be found";
    for (const std::filesystem::path& candidate : candidates) {
        std::error_code error;
        if (!std::filesystem::exists(candidate, error))
            continue;
        module = ::dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (module != nullptr)
            break;
        const char* reason = ::dlerror();
        loadError = candidate.string() + " cannot be loaded: " + (reason != nullptr ? reason : "unknown reason");
    }
    if (module == nullptr) {
        if (loadError.find("cannot be loaded") == std::string::npos && !candidates.empty())
            loadError = std::string("the window module ") + WindowModuleName + " is missing (looked in " +
                        candidates.front().parent_path().string() + " and " +
                        candidates.back().parent_path().string() + ")";
        return {nullptr, loadError};
    }
    const auto open = reinterpret_cast<OpenWindow>(::dlsym(module, WindowModuleEntry));
    if (open == nullptr) {
        ::dlclose(module);
        return {nullptr, std::string(WindowModuleName) + " is not a window module of this program"};
    }
    std::string error;
    Host* host = open(&options, &error);
    if (host == nullptr) {
        ::dlclose(module);
        return {nullptr, error};
    }
    // The host's code lives in the module: destroy the host, then close it.
    return {std::shared_ptr<Host>(host, [module](Host* opened) {
                delete opened;
                ::dlclose(module);
            }),
            ""};
}

} // namespace quanvex
