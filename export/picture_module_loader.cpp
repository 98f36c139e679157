/*
 * Opens the picture module and releases its fonts, both through one description of it.
 */
#include "export/picture_module_loader.h"

namespace quanvex {

namespace {

constexpr ProgramModule PictureModule{PictureModuleName, "picture module", PictureModuleEntry};

} // namespace

ModuleTable<PictureWriters> OpenPictureModule()
{
    return OpenModuleTable<PictureWriters>(PictureModule);
}

void ReleasePictureFonts()
{
    const ModuleTable<PictureWriters> opened = OpenModuleTable<PictureWriters>(PictureModule, ModuleLoading::IfOpened);
    // Without an opened module the table is null and nothing is called.
    if (opened.table)
        opened.table->releaseFonts();
}

} // namespace quanvex
