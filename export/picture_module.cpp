// The entry point of the picture module: the program opens this shared module
// only when it writes a publication picture, a stereogram, a paper net or a glTF model, so other runs
// never load cairo, fontconfig or tinygltf. See export/picture_module_loader.h.
#include "export/cairo_document.h"
#include "export/glb_writer.h"
#include "export/net_picture.h"
#include "export/picture_module_loader.h"
#include "export/publication_picture.h"
#include "export/stereogram_picture.h"
#include "export/twin_picture.h"

extern "C" __attribute__((visibility("default"))) const quanvex::PictureWriters* quanvex_picture_writers()
{
    static constexpr quanvex::PictureWriters writers{quanvex::WritePublicationPicture, quanvex::WriteGlbFile,
                                                     quanvex::WriteStereogramPicture, quanvex::WriteTwinPicture,
                                                     quanvex::WriteNetPicture, quanvex::ReleaseFontCaches};
    return &writers;
}
