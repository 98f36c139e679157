/*
 * Turns a solid's faces into a glTF model in memory and serialises it as one binary blob, which
 * can then be written to a path. Faces are first gathered by individual and colour, so that each
 * group becomes one primitive with its own material. The groups' bytes are then laid end to end in
 * a single buffer, and views and accessors describe the ranges by offset and index. Because the
 * parts refer to each other by position in the model's lists, each is appended before its index is
 * used. Failure travels as an empty byte string from the encoder and becomes a message in the file
 * writer.
 */
#include "export/glb_writer.h"

#include <tiny_gltf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <sstream>

#include "platform/graphics.h"
#include "platform/output_file.h"

namespace quanvex {

namespace {

// The palette is sRGB; glTF's base colour is linear.
double Linear(double c)
{
    // The sRGB curve is a straight line near black and a power above it: 0.5 becomes about 0.214.
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// Copies the value's memory as it stands, so T must be a plain number; glTF buffers are
// little-endian, which the host's byte order has to match.
template <typename T>
void Append(std::vector<unsigned char>& data, const T& value)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(&value);
    data.insert(data.end(), bytes, bytes + sizeof value);
}

// Positions and normals grow together and stay equally long; indices count corners within this
// group, not within the whole solid.
struct PrimitiveData {
    std::vector<float> positions;          // x, y, z per corner
    std::vector<float> normals;            // the face's normal per corner
    std::vector<std::uint32_t> indices;    // a fan per face
};

// Returns the new view's index for an accessor to use. A stride of 0 leaves the data tightly
// packed, as glTF wants for indices.
int AddView(tinygltf::Model& gltf, std::size_t offset, std::size_t length, int target, std::size_t stride)
{
    tinygltf::BufferView view;
    view.buffer = 0;
    view.byteOffset = offset;
    view.byteLength = length;
    view.target = target;
    view.byteStride = stride;
    gltf.bufferViews.push_back(view);
    return static_cast<int>(gltf.bufferViews.size()) - 1;
}

int AddAccessor(tinygltf::Model& gltf, int view, std::size_t offset, int componentType, std::size_t count, int type)
{
    tinygltf::Accessor accessor;
    accessor.bufferView = view;
    accessor.byteOffset = offset;
    accessor.componentType = componentType;
    accessor.count = count;
    accessor.type = type;
    gltf.accessors.push_back(accessor);
    return static_cast<int>(gltf.accessors.size()) - 1;
}

} // namespace

Vec3 InGltfFrame(const Vec3& p)
{
    // A cyclic exchange of the axes: a turn, so windings stay outward.
    return {p[1], p[2], p[0]};
}

std::string EncodeGlb(const Solid& solid)
{
    // One primitive per material: by individual, then in the order of the palette.
    std::map<std::pair<int, int>, PrimitiveData> byColour;
    for (const SolidFace& face : solid.faces) {
        PrimitiveData& data = byColour[{face.individual, face.colour}];
        // Number of corners already in the group, hence the index of this face's first: after one
        // square face the group holds 12 floats and this is 4.
        const auto first = static_cast<std::uint32_t>(data.positions.size() / 3);
        for (std::uint32_t corner : face.corners) {
            for (double c : InGltfFrame(solid.vertices[corner]))
                data.positions.push_back(static_cast<float>(c));
            for (double c : InGltfFrame(face.normal))
                data.normals.push_back(static_cast<float>(c));
        }
        // The fan starts at the first corner, so it covers the face properly only if that is
        // convex. Four corners give (0, 1, 2) and (0, 2, 3); fewer than three give no triangle.
        // Writing k + 1 on the left avoids an unsigned subtraction that would wrap for an empty
        // face.
        for (std::uint32_t k = 1; k + 1 < face.corners.size(); ++k)
            data.indices.insert(data.indices.end(), {first, first + k, first + k + 1});
    }

    tinygltf::Model gltf;
    gltf.asset.version = "2.0";
    gltf.asset.generator = "QUANVEX";
    tinygltf::Buffer buffer;
    tinygltf::Mesh mesh;
    mesh.name = "crystal";
    // Per colour: positions, normals, then indices, each on a 4-byte boundary.
    for (const auto& [key, data] : byColour) {
        const auto& [individual, colour] = key;
        const std::size_t positionsAt = buffer.data.size();
        for (float f : data.positions)
            Append(buffer.data, f);
        const std::size_t normalsAt = buffer.data.size();
        for (float f : data.normals)
            Append(buffer.data, f);
        const std::size_t indicesAt = buffer.data.size();
        for (std::uint32_t i : data.indices)
            Append(buffer.data, i);
        const std::size_t corners = data.positions.size() / 3;

        // Each view's length is the distance to the next block's start, so the offsets must be
        // taken in the order the blocks are appended. The stride of 12 is three 4-byte floats.
        const int positionView = AddView(gltf, positionsAt, normalsAt - positionsAt, TINYGLTF_TARGET_ARRAY_BUFFER, 12);
        const int normalView = AddView(gltf, normalsAt, indicesAt - normalsAt, TINYGLTF_TARGET_ARRAY_BUFFER, 12);
        const int indexView = AddView(gltf, indicesAt, buffer.data.size() - indicesAt,
                                      TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER, 0);
        tinygltf::Primitive primitive;
        primitive.mode = TINYGLTF_MODE_TRIANGLES;
        primitive.attributes["POSITION"] =
            AddAccessor(gltf, positionView, 0, TINYGLTF_COMPONENT_TYPE_FLOAT, corners, TINYGLTF_TYPE_VEC3);
        // glTF requires the bounds on the position accessor. The reference points into a vector,
        // so it must be finished with before the next AddAccessor, which may move the elements.
        tinygltf::Accessor& position = gltf.accessors.back();
        position.minValues.assign(3, std::numeric_limits<double>::max());
        position.maxValues.assign(3, std::numeric_limits<double>::lowest());
        // i % 3 picks the axis. The bounds come from the stored floats, not the solid's doubles,
        // so they match the written data exactly.
        for (std::size_t i = 0; i < data.positions.size(); ++i) {
            position.minValues[i % 3] = std::min<double>(position.minValues[i % 3], data.positions[i]);
            position.maxValues[i % 3] = std::max<double>(position.maxValues[i % 3], data.positions[i]);
        }
        primitive.attributes["NORMAL"] =
            AddAccessor(gltf, normalView, 0, TINYGLTF_COMPONENT_TYPE_FLOAT, corners, TINYGLTF_TYPE_VEC3);
        primitive.indices = AddAccessor(gltf, indexView, 0, TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT,
                                        data.indices.size(), TINYGLTF_TYPE_SCALAR);

        tinygltf::Material material;
        material.name = MaterialName(colour, individual);
        const std::array<double, 3> shade = ShadeOf(colour, individual);
        material.pbrMetallicRoughness.baseColorFactor = {Linear(shade[0]), Linear(shade[1]), Linear(shade[2]), 1.0};
        material.pbrMetallicRoughness.metallicFactor = 0.0;
        material.pbrMetallicRoughness.roughnessFactor = 0.8;
        gltf.materials.push_back(material);
        // One material is added per primitive, even if two look alike, so this is the one just
        // pushed.
        primitive.material = static_cast<int>(gltf.materials.size()) - 1;
        mesh.primitives.push_back(primitive);
    }
    // The buffer is copied here, so all groups must have been appended by now. It becomes buffer
    // 0, the index AddView gives every view.
    gltf.buffers.push_back(buffer);
    gltf.meshes.push_back(mesh);
    tinygltf::Node node;
    node.name = "crystal";
    node.mesh = 0;
    gltf.nodes.push_back(node);
    tinygltf::Scene scene;
    scene.nodes.push_back(0);
    gltf.scenes.push_back(scene);
    gltf.defaultScene = 0;

    std::ostringstream out;
    tinygltf::TinyGLTF writer;
    // The flags turn pretty printing off and the binary container on.
    if (!writer.WriteGltfSceneToStream(&gltf, out, false, true))
        return {};
    return out.str();
}

std::string WriteGlbFile(const Solid& solid, const std::string& path)
{
    const std::string bytes = EncodeGlb(solid);
    // A GLB that was written has at least its header, so no bytes can only mean failure; returning
    // here leaves WriteOutputFile uncalled.
    if (bytes.empty())
        return path + ": the glTF model could not be put together";
    const std::string reason = WriteOutputFile(path, bytes);
    return reason.empty() ? reason : path + ": " + reason;
}

} // namespace quanvex
