#include "export/picture_module_loader.h"

#include "platform/program_module.h"

namespace quanvex {

PictureModuleResult OpenPictureModule()
{
    using Entry = const PictureWriters* (*)();
    const OpenedModule opened = OpenProgramModule({PictureModuleName, "picture module", PictureModuleEntry});
    if (opened.entry == nullptr)
        return {nullptr, opened.error};
    const PictureWriters* writers = reinterpret_cast<Entry>(opened.entry)();
    // The writers are the module's own data: they share its lifetime.
    return {std::shared_ptr<const PictureWriters>(opened.module, writers), ""};
}

} // namespace quanvex
