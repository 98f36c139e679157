// The publication pictures (cairo) and the binary glTF models (tinygltf) live
// in a shared module that the program opens only when it writes one, so that
// other runs map none of cairo's and tinygltf's libraries.
//
//   ModuleTable<PictureWriters> opened = OpenPictureModule();
//   if (!opened.table) return path + ": " + opened.error;
//   std::string reason = opened.table->writePicture(model, view, options, path);
//
//   int main(...) { int code = Run(...); ReleasePictureFonts(); return code; }
//
// The module is looked for as platform/program_module.h says: beside the
// program, then in ../lib/quanvex/.
#pragma once

#include <string>

#include "analysis/stereogram.h"
#include "export/net_layout.h"
#include "export/net_picture.h"
#include "export/picture_options.h"
#include "export/solid.h"
#include "export/twin_picture.h"
#include "model/crystal_model.h"
#include "platform/program_module.h"
#include "view/view_settings.h"

namespace quanvex {

inline constexpr const char* PictureModuleName = "libquanvex_pictures.so";
// The module's one entry point, extern "C":
//   const quanvex::PictureWriters* quanvex_picture_writers();
inline constexpr const char* PictureModuleEntry = "quanvex_picture_writers";

// The writers of the module, as WritePublicationPicture and WriteGlbFile:
// each gives "" when written, otherwise "PATH: why not".
struct PictureWriters {
    std::string (*writePicture)(const CrystalModel& model, const ViewSettings& view, const PictureOptions& options,
                                const std::string& path);
    std::string (*writeGlb)(const Solid& solid, const std::string& path);
    // As WriteStereogramPicture (export/stereogram_picture.h).
    std::string (*writeStereogram)(const CrystalModel& model, const Stereogram& stereogram,
                                   const PictureOptions& options, bool forms, const std::string& path);
    // As WriteTwinPicture (export/twin_picture.h).
    std::string (*writeTwinPicture)(const TwinSolid& twin, const CrystalModel& model, const TwinView& view,
                                    const PictureOptions& options, const std::string& path);
    // As WriteNetPicture (export/net_picture.h).
    std::string (*writeNet)(const CrystalModel& model, const LaidOutNet& net, const NetPictureOptions& options,
                            const std::string& path);
    // As ReleaseFontCaches (export/cairo_document.h).
    void (*releaseFonts)();
};

ModuleTable<PictureWriters> OpenPictureModule();

// For a program's last step, when no thread draws any more: gives back the
// fonts the picture module's pictures found, so that a leak checker sees
// nothing of them. Does nothing, and loads nothing, when this run opened no
// picture module. Never for a library such as the Python module, whose host
// may still be drawing.
void ReleasePictureFonts();

} // namespace quanvex
