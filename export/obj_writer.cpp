/*
 * Turns a solid into OBJ text and its material library, and writes the two as a pair of files.
 * Both texts are built in one pass over the materials, so the name after each "usemtl" is the name
 * of a "newmtl" entry. Writing first resolves where the output really goes, because that decides
 * whether a library can lie beside the model and what it is called.
 */
#include "export/obj_writer.h"

#include <charconv>
#include <set>

#include "platform/graphics.h"
#include "platform/output_file.h"

namespace quanvex {

namespace {

// Nine significant digits keep every 32-bit coordinate exact.
std::string Number(double value)
{
    char text[32];
    // The longest result, such as -1.23456789e-308, takes 16 characters, so the buffer suffices.
    // to_chars adds no terminating zero, hence the string is built from the range up to end.
    const auto [end, error] = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 9);
    return error == std::errc() ? std::string(text, end) : std::string("0");
}

std::string BareName(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

ObjText EncodeObj(const Solid& solid, const std::string& mtlName)
{
    ObjText text;
    text.obj = "# QUANVEX crystal: " + std::to_string(solid.vertices.size()) + " corners, " +
               std::to_string(solid.faces.size()) + " faces\n";
    if (!mtlName.empty())
        text.obj += "mtllib " + mtlName + "\n";
    text.obj += "o crystal\n";
    for (const Vec3& p : solid.vertices)
        text.obj += "v " + Number(p[0]) + " " + Number(p[1]) + " " + Number(p[2]) + "\n";
    for (const SolidFace& face : solid.faces)
        text.obj += "vn " + Number(face.normal[0]) + " " + Number(face.normal[1]) + " " + Number(face.normal[2]) + "\n";

    // Faces grouped by material: by individual, then in the order of the palette.
    std::set<std::pair<int, int>> materials;
    for (const SolidFace& face : solid.faces)
        materials.insert({face.individual, face.colour});
    for (const auto& [individual, colour] : materials) {
        text.obj += "usemtl " + MaterialName(colour, individual) + "\n";
        // Each material scans the whole face list, so f stays the face's place in solid.faces,
        // which is also the place of its "vn" line.
        for (std::size_t f = 0; f < solid.faces.size(); ++f) {
            const SolidFace& face = solid.faces[f];
            if (face.colour != colour || face.individual != individual)
                continue;
            text.obj += "f";
            // OBJ counts from 1 and the empty middle field means no texture coordinate: face 2
            // with corners 0, 4, 5 gives "f 1//3 5//3 6//3".
            for (std::uint32_t corner : face.corners)
                text.obj += " " + std::to_string(corner + 1) + "//" + std::to_string(f + 1);
            text.obj += "\n";
        }
        const std::array<double, 3> kd = ShadeOf(colour, individual);
        text.mtl += "newmtl " + MaterialName(colour, individual) + "\nKa 0 0 0\nKd " + Number(kd[0]) + " " +
                    Number(kd[1]) + " " + Number(kd[2]) + "\nKs 0 0 0\nd 1\nillum 1\n\n";
    }
    return text;
}

std::string MaterialPathFor(const std::string& objPath)
{
    const std::size_t slash = objPath.find_last_of('/');
    const std::size_t dot = objPath.find_last_of('.');
    // A dot counts only within the last path component and not as its first character after a
    // slash: "a.b/cube" gives "a.b/cube.mtl", "out/.cube" gives "out/.cube.mtl".
    const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash + 1);
    return (hasExtension ? objPath.substr(0, dot) : objPath) + ".mtl";
}

std::string WriteObjFiles(const Solid& solid, const std::string& objPath)
{
    const OutputTarget target = ResolveOutputTarget(objPath);
    if (!target.problem.empty())
        return objPath + ": " + target.problem;
    if (target.inPlace) {
        // The library text is dropped here; the "usemtl" lines stay in the model.
        if (std::string reason = WriteOutputFile(objPath, EncodeObj(solid, "").obj); !reason.empty())
            return objPath + ": " + reason;
        return {};
    }
    // Beside the file a link leads to, for the model finds its library from there.
    const std::string mtlPath = MaterialPathFor(target.hostPath);
    const ObjText text = EncodeObj(solid, BareName(mtlPath));
    // A failure here returns before the model is touched, so no new model names a library that
    // could not be written.
    if (std::string reason = WriteOutputFile(mtlPath, text.mtl); !reason.empty())
        return mtlPath + ": " + reason;
    if (std::string reason = WriteOutputFile(objPath, text.obj); !reason.empty())
        return objPath + ": " + reason;
    return {};
}

} // namespace quanvex
