// Everything a construction puts on the disk and the screen, as digests:
// CS_VTX.dat, CS_FCS0.dat, CS_FCS1.dat, the shape file, the picture the viewer
// shows after loading, and the black-and-white and colour pages.
//
//   ScratchDirectory here;                               // the construction writes into it
//   here.Write("SHAPE/X.IND", description);
//   OutputDigests now = ConstructionOutputDigests("X.IND");
//   EXPECT_EQ(now.Text(), recorded.Text());
//
// Outputs of crystals that were built right are kept byte for byte; the
// digests recorded in tests/data/recorded_outputs.txt are checked against them.
#pragma once

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "model/crystal_builder.h"
#include "model/crystal_model.h"
#include "model/shape_file.h"
#include "platform/graphics.h"
#include "postscript/postscript_settings.h"
#include "postscript/ps_picture.h"
#include "view/loaded_picture.h"
#include "view/view.h"
#include "view/view_settings.h"

namespace quanvex::testing {

inline std::string Digest(const std::string& bytes)
{
    std::uint64_t hash = 0xcbf29ce484222325u;
    for (unsigned char c : bytes)
        hash = (hash ^ c) * 0x100000001b3u;
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

inline std::string BytesOf(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

struct OutputDigests {
    std::vector<std::pair<std::string, std::string>> parts;   // name, digest or plain text

    std::string Text() const
    {
        std::string text;
        for (const auto& [name, value] : parts)
            text += "  " + name + " " + value + "\n";
        return text;
    }
};

// Builds SHAPE/<name> in the current directory and digests its outputs.
inline OutputDigests ConstructionOutputDigests(const std::string& name)
{
    OutputDigests out;
    auto model = std::make_unique<CrystalModel>();
    const std::string path = "SHAPE/" + name;
    const LoadResult built = BuildCrystalAt(*model, path);
    int present = 0;
    for (int f = 1; f <= model->faceCount; ++f)
        present += model->faceVisible[f] ? 1 : 0;
    out.parts.push_back({"counts", std::to_string(model->faceCount) + "/" + std::to_string(present) + "/" +
                                       std::to_string(model->vertexCount) + (built.ok() ? "" : "/refused")});
    for (const char* file : {"CS_VTX.dat", "CS_FCS0.dat", "CS_FCS1.dat"})
        out.parts.push_back({file, Digest(BytesOf(file))});
    if (!built.ok())
        return out;

    {
        const auto shown = std::make_unique<CrystalModel>(*model);
        ViewSettings view;
        view.vertexTableScaled = false;
        ScaleVertexTableOnce(*shown, view);
        const LoadResult written = WriteShapeFile(*shown, path, "shape.shp");
        out.parts.push_back({"shape", written.ok() ? Digest(BytesOf("shape.shp")) : "refused"});
    }
    {
        Framebuffer screen;
        DrawLoadedPicture(*model, false, screen);
        out.parts.push_back(
            {"screen", Digest(std::string(reinterpret_cast<const char*>(screen.data()), ScreenWidth * ScreenHeight))});
    }
    for (bool colour : {false, true}) {
        PostScriptSettings settings;
        settings.psColour = colour;
        PageHooks hooks;
        hooks.readClock = [] { return ClockReading{1996, 7, 3, 9, 5}; };
        const PsPageResult page = WriteLoadedPicturePs(*model, false, settings, "page.ps", hooks);
        out.parts.push_back({colour ? "colour-page" : "page", page.ok() ? Digest(BytesOf("page.ps")) : "refused"});
    }
    return out;
}

} // namespace quanvex::testing
