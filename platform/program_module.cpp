#include "platform/program_module.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>
#include <vector>

namespace quanvex {
namespace {

std::filesystem::path ProgramFolder()
{
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : program.parent_path();
}

std::vector<std::filesystem::path> ModuleCandidates(const char* fileName)
{
    const std::filesystem::path folder = ProgramFolder();
    if (folder.empty())
        return {};
    return {folder / fileName, folder.parent_path() / "lib" / "quanvex" / fileName};
}

} // namespace

OpenedModule OpenProgramModule(const ProgramModule& wanted)
{
    const std::vector<std::filesystem::path> candidates = ModuleCandidates(wanted.fileName);
    void* module = nullptr;
    std::string loadError = "the program's own folder cannot be found";
    for (const std::filesystem::path& candidate : candidates) {
        std::error_code error;
        if (!std::filesystem::exists(candidate, error))
            continue;
        // A closed module stays mapped: the libraries it brings in (fontconfig,
        // OpenMP, the display's) keep state and threads that outlive a close,
        // and a leak checker still sees what their data points to.
        module = ::dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
        if (module != nullptr)
            break;
        const char* reason = ::dlerror();
        loadError = candidate.string() + " cannot be loaded: " + (reason != nullptr ? reason : "unknown reason");
    }
    if (module == nullptr) {
        if (loadError.find("cannot be loaded") == std::string::npos && !candidates.empty())
            loadError = std::string("the ") + wanted.kind + " " + wanted.fileName + " is missing (looked in " +
                        candidates.front().parent_path().string() + " and " +
                        candidates.back().parent_path().string() + ")";
        return {nullptr, nullptr, loadError};
    }
    OpenedModule opened;
    opened.module = std::shared_ptr<void>(module, [](void* loaded) { ::dlclose(loaded); });
    opened.entry = ::dlsym(module, wanted.entry);
    if (opened.entry == nullptr) {
        opened.module.reset();
        opened.error = std::string(wanted.fileName) + " is not a " + wanted.kind + " of this program";
    }
    return opened;
}

} // namespace quanvex
