#include "platform/program_module.h"

#include <dlfcn.h>
#include <link.h>

#include <filesystem>
#include <system_error>
#include <vector>

namespace quanvex {
namespace {

// The shared object that holds this code, or nothing when it is the program
// itself (whose link map entry has no name).
std::filesystem::path SharedObjectOfThisCode()
{
    Dl_info info{};
    link_map* map = nullptr;
    if (::dladdr1(reinterpret_cast<void*>(&SharedObjectOfThisCode), &info, reinterpret_cast<void**>(&map),
                  RTLD_DL_LINKMAP) == 0 ||
        map == nullptr || map->l_name == nullptr || map->l_name[0] == '\0')
        return {};
    std::error_code error;
    const std::filesystem::path object = std::filesystem::canonical(map->l_name, error);
    return error ? std::filesystem::path() : object;
}

std::vector<std::filesystem::path> ModuleCandidates(const char* fileName)
{
    const std::filesystem::path object = SharedObjectOfThisCode();
    if (!object.empty()) {
        const std::filesystem::path folder = object.parent_path();
        return {folder / fileName, folder.parent_path() / "lib" / "quanvex" / fileName,
                folder.parent_path().parent_path() / "quanvex" / fileName};
    }
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return {};
    const std::filesystem::path folder = program.parent_path();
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
        {
            std::string folders;
            for (std::size_t c = 0; c < candidates.size(); ++c)
                folders += (c == 0 ? "" : c + 1 == candidates.size() ? " and " : ", ") +
                           candidates[c].parent_path().string();
            loadError = std::string("the ") + wanted.kind + " " + wanted.fileName + " is missing (looked in " +
                        folders + ")";
        }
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
