/*
 * Opens the space-group module by its file name, description and entry point name.
 */
#include "crystallography/space_group_module_loader.h"

namespace quanvex {

ModuleTable<SpaceGroupDatabase> OpenSpaceGroupModule()
{
    return OpenModuleTable<SpaceGroupDatabase>({SpaceGroupModuleName, "space-group module", SpaceGroupModuleEntry});
}

} // namespace quanvex
