#include "crystallography/space_group_module_loader.h"

#include "platform/program_module.h"

namespace quanvex {

SpaceGroupModuleResult OpenSpaceGroupModule()
{
    using Entry = const SpaceGroupDatabase* (*)();
    const OpenedModule opened = OpenProgramModule({SpaceGroupModuleName, "space-group module", SpaceGroupModuleEntry});
    if (opened.entry == nullptr)
        return {nullptr, opened.error};
    const SpaceGroupDatabase* database = reinterpret_cast<Entry>(opened.entry)();
    // The table is the module's own data: it shares the module's lifetime.
    return {std::shared_ptr<const SpaceGroupDatabase>(opened.module, database), ""};
}

} // namespace quanvex
