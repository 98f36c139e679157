// The entry point of the space-group module: the program opens this shared
// module only when a crystal class or a space group is looked up, so other
// runs never load spglib. See crystallography/space_group_module_loader.h.
#include "crystallography/space_group_module_loader.h"
#include "crystallography/spglib_database.h"

extern "C" __attribute__((visibility("default"))) const quanvex::SpaceGroupDatabase* quanvex_space_group_database()
{
    return &quanvex::SpglibDatabase();
}
