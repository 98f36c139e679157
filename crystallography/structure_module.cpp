// The entry point of the structure module: the program opens this shared
// module only when it reads a structure file, so other runs never load
// gemmi's reader. See crystallography/structure_file.h.
#include "crystallography/structure_file.h"

extern "C" __attribute__((visibility("default"))) const quanvex::StructureReader* quanvex_structure_reader()
{
    return &quanvex::LinkedStructureReader();
}
