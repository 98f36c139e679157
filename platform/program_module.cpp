#include "platform/program_module.h"

#include <dlfcn.h>
#include <link.h>

#include <cstring>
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

// Whether the process has the module at path mapped, by the loader's own
// list of what it loaded. dlopen with RTLD_NOLOAD would tell too, but it
// looks for the file of a module not open first, which LD_DEBUG reports as
// if the module were loaded.
bool Mapped(const std::filesystem::path& path)
{
    struct Search {
        const char* path;
        bool found = false;
    } search{path.c_str()};
    ::dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* data) {
            Search& search = *static_cast<Search*>(data);
            search.found = info->dlpi_name != nullptr && std::strcmp(info->dlpi_name, search.path) == 0;
            return search.found ? 1 : 0;
        },
        &search);
    return search.found;
}

} // namespace

OpenedModule OpenProgramModule(const ProgramModule& wanted, ModuleLoading loading)
{
    const std::vector<std::filesystem::path> candidates = ModuleCandidates(wanted.fileName);
    void* module = nullptr;
    std::string loadError = "the program's own folder cannot be found";
    for (const std::filesystem::path& candidate : candidates) {
        std::error_code error;
        if (!std::filesystem::exists(candidate, error))
            continue;
        if (loading == ModuleLoading::IfOpened && !Mapped(candidate))
            continue;
        // A closed module stays mapped: the libraries it brings in (fontconfig,
        // OpenMP, the display's) keep state and threads that outlive a close,
        // and a leak checker still sees what their data points to.
        const int onlyIfOpen = loading == ModuleLoading::IfOpened ? RTLD_NOLOAD : 0;
        module = ::dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE | onlyIfOpen);
        if (module != nullptr)
            break;
        const char* reason = ::dlerror();
        loadError = candidate.string() + " cannot be loaded: " + (reason != nullptr ? reason : "unknown reason");
    }
    if (module == nullptr && loading == ModuleLoading::IfOpened)
        return {nullptr, nullptr, std::string("the ") + wanted.kind + " is not open"};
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
