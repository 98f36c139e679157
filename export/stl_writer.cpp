/*
 * Encodes a solid as binary STL in memory and writes it to a file. Each face is cut into a fan of
 * triangles that carry its normal and keep its winding.
 */
#include "export/stl_writer.h"

#include <bit>
#include <cstdint>
#include <cstring>

#include "platform/output_file.h"

namespace quanvex {

namespace {

static_assert(std::endian::native == std::endian::little, "STL numbers are written as the machine holds them");

constexpr std::size_t HeaderBytes = 80;

void Put(std::string& out, const void* bytes, std::size_t size)
{
    out.append(static_cast<const char*>(bytes), size);
}

void PutFloat(std::string& out, double value)
{
    const float f = static_cast<float>(value);
    Put(out, &f, sizeof f);
}

void PutPoint(std::string& out, const Vec3& p)
{
    for (double c : p)
        PutFloat(out, c);
}

} // namespace

std::string EncodeBinaryStl(const Solid& solid)
{
    std::uint32_t triangles = 0;
    // A face of n corners gives n - 2 triangles, which the loop below must match. Faces need at
    // least 3 corners, as the subtraction is unsigned.
    for (const SolidFace& face : solid.faces)
        triangles += static_cast<std::uint32_t>(face.corners.size() - 2);

    std::string out;
    // Each triangle takes 12 floats and a 2-byte attribute, 50 bytes; a cube's 12 make 84 + 600 =
    // 684.
    out.reserve(HeaderBytes + 4 + 50 * static_cast<std::size_t>(triangles));
    std::string header = "QUANVEX crystal";
    // Padding to exactly 80 bytes puts the count where readers expect it.
    header.resize(HeaderBytes, ' ');
    out += header;
    Put(out, &triangles, sizeof triangles);
    const std::uint16_t attributes = 0;
    for (const SolidFace& face : solid.faces) {
        // A fan from the first corner suits convex faces.
        const Vec3& first = solid.vertices[face.corners[0]];
        for (std::size_t k = 1; k + 1 < face.corners.size(); ++k) {
            PutPoint(out, face.normal);
            PutPoint(out, first);
            PutPoint(out, solid.vertices[face.corners[k]]);
            PutPoint(out, solid.vertices[face.corners[k + 1]]);
            Put(out, &attributes, sizeof attributes);
        }
    }
    return out;
}

std::string WriteStlFile(const Solid& solid, const std::string& path)
{
    const std::string reason = WriteOutputFile(path, EncodeBinaryStl(solid));
    return reason.empty() ? reason : path + ": " + reason;
}

} // namespace quanvex
