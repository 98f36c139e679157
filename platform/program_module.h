// Opens one of the program's shared modules, so that the libraries only some
// runs need (the window's, the pictures', spglib) are mapped only by those runs.
//
//   OpenedModule opened = OpenProgramModule({"libquanvex_window.so", "window module",
//                                            "quanvex_open_window_host"});
//   if (!opened.entry) { std::cerr << "quanvex: " << opened.error << "\n"; return 1; }
//   auto open = reinterpret_cast<Host* (*)(...)>(opened.entry);
//   // keep opened.module as long as anything of the module's code is in use
//
//   // A module whose entry point gives a table of functions, const Table* entry():
//   ModuleTable<PictureWriters> writers = OpenModuleTable<PictureWriters>({...});
//   if (writers.table) writers.table->writeGlb(solid, path);
//
//   // Only if this process has opened it already: a run that never loaded
//   // the module does not load it now (to tidy up at the end of a run, say).
//   auto opened = OpenModuleTable<PictureWriters>({...}, ModuleLoading::IfOpened);
//
// A module is looked for beside the program first, then in ../lib/quanvex/
// relative to it (where an installation puts it). Where this code is linked
// into a shared object rather than the program (the Python module), the
// shared object's own folder stands for the program's, and lib/quanvex/ is
// also looked for two levels up, as from lib/python3/dist-packages/.
#pragma once

#include <memory>
#include <string>

namespace quanvex {

struct ProgramModule {
    const char* fileName;   // "libquanvex_window.so"
    const char* kind;       // "window module": how messages name it
    const char* entry;      // the extern "C" symbol the program calls
};

struct OpenedModule {
    // Closed when the last copy is let go; its code stays mapped until the
    // program ends.
    std::shared_ptr<void> module;
    void* entry = nullptr;   // the entry point; nullptr when the module cannot be used
    std::string error;       // when entry is nullptr: what went wrong, in one line
};

enum class ModuleLoading {
    Load,       // opened now if it is not open yet
    IfOpened,   // only a module this process has opened already: loads nothing
};

OpenedModule OpenProgramModule(const ProgramModule& wanted, ModuleLoading loading = ModuleLoading::Load);

template <typename Table>
struct ModuleTable {
    // The module's own table, usable while some copy is held.
    std::shared_ptr<const Table> table;
    std::string error;   // when table is empty: what went wrong, in one line
};

template <typename Table>
ModuleTable<Table> OpenModuleTable(const ProgramModule& wanted, ModuleLoading loading = ModuleLoading::Load)
{
    const OpenedModule opened = OpenProgramModule(wanted, loading);
    if (opened.entry == nullptr)
        return {nullptr, opened.error};
    const Table* table = reinterpret_cast<const Table* (*)()>(opened.entry)();
    return {std::shared_ptr<const Table>(opened.module, table), ""};
}

} // namespace quanvex
