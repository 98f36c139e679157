#include "export/picture_module_loader.h"

namespace quanvex {

ModuleTable<PictureWriters> OpenPictureModule()
{
    return OpenModuleTable<PictureWriters>({PictureModuleName, "picture module", PictureModuleEntry});
}

} // namespace quanvex
