// The 3D model files: the solid they share, binary STL, OBJ with materials and
// binary glTF, checked by reading them back and with admesh and assimp.
#include <gtest/gtest.h>
#include <tiny_gltf.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "export/glb_writer.h"
#include "export/obj_writer.h"
#include "export/publication_picture.h"
#include "export/solid.h"
#include "export/stl_writer.h"
#include "model/crystal_builder.h"
#include "model/shape_file.h"
#include "platform/graphics.h"
#include "tests/export/run_tool.h"
#include "tests/model/scratch_directory.h"
#include "view/view.h"
#include "view/view_choice.h"

namespace quanvex {
namespace {

using testing::RunTool;
using testing::ScratchDirectory;

// Starts from the source folder and not from the current one, because the tests work inside a
// ScratchDirectory.
std::string ExamplePath(const std::string& name)
{
    return (std::filesystem::path(QUANVEX_SOURCE_DIR) / "examples/SHAPE" / name).string();
}

std::vector<std::string> Examples()
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(QUANVEX_SOURCE_DIR) / "examples/SHAPE"))
        names.push_back(entry.path().filename().string());
    // The order in which a directory is listed is unspecified; sorting makes the tests run through
    // the examples in the same order everywhere.
    std::sort(names.begin(), names.end());
    return names;
}

std::unique_ptr<CrystalModel> Built(const std::string& example)
{
    ScratchDirectory here;
    auto model = std::make_unique<CrystalModel>();
    const LoadResult result = BuildCrystalAt(*model, ExamplePath(example));
    // ASSERT_TRUE can only be used in a function that returns void, so a failed build is recorded
    // here and the model is returned all the same.
    EXPECT_TRUE(result.ok()) << result.error.Message();
    return model;
}

// The crystal of a description the test gives.
std::unique_ptr<CrystalModel> BuiltFrom(const std::string& description)
{
    ScratchDirectory here;
    here.Write("crystal.ind", description);
    auto model = std::make_unique<CrystalModel>();
    const LoadResult result = BuildCrystalAt(*model, "crystal.ind");
    EXPECT_TRUE(result.ok()) << result.error.Message();
    return model;
}

// The volume of the polyhedron from its planes: a pyramid from the centre
// over each face, area times distance over 3.
double VolumeFromPlanes(const CrystalModel& model)
{
    double volume = 0;
    // Faces are numbered from 1 in the model's tables, while the corners of a face are counted
    // from 0.
    for (int f = 1; f <= model.faceCount; ++f) {
        // A face that others cut away entirely has no corners and adds no volume.
        const std::vector<int> corners = OutwardCorners(model, f);
        if (corners.empty())
            continue;
        // Newell's sums: over a closed polygon they give a vector along its normal, twice as long
        // as its area. For the square (0,0), (1,0), (1,1), (0,1) in the plane z = 0 only az is not
        // zero; the edge from (1,1) to (0,1) gives (1 - 0) * (1 + 1) = 2, hence an area of 1.
        double ax = 0, ay = 0, az = 0;
        for (std::size_t k = 0; k < corners.size(); ++k) {
            const Vertex& a = model.vertexTable[corners[k]];
            const Vertex& b = model.vertexTable[corners[(k + 1) % corners.size()]];
            ax += (double(a.y) - b.y) * (double(a.z) + b.z);
            ay += (double(a.z) - b.z) * (double(a.x) + b.x);
            az += (double(a.x) - b.x) * (double(a.y) + b.y);
        }
        const FacePlane& p = model.planeList[f];
        const double area = std::sqrt(ax * ax + ay * ay + az * az) / 2.0;
        // For a cube of edge 2 about the origin each face gives 4 * 1 / 3, and the six together 8.
        volume += area * p.distance / 3.0;
    }
    return volume;
}

// Laid out as a record of a binary STL begins: twelve floats, 48 bytes, with no padding between
// them. The file follows them with two more bytes, so its records are 50 bytes apart and the
// struct must not be used as the stride.
struct StlTriangle {
    float normal[3];
    float corner[3][3];
};

std::vector<StlTriangle> ReadStl(const std::string& bytes)
{
    std::vector<StlTriangle> triangles;
    // 80 bytes of header and 4 for the number of triangles come before the first record. Shorter
    // input gives an empty list, which the callers notice by its size.
    if (bytes.size() < 84)
        return triangles;
    std::uint32_t count = 0;
    std::memcpy(&count, bytes.data() + 80, 4);
    // Twelve triangles, for instance, need 84 + 50 * 12 = 684 bytes. A mismatch is recorded but
    // does not end the reading.
    EXPECT_EQ(bytes.size(), 84u + 50u * count);
    // The second condition keeps the reading within the bytes there are, even when the count
    // promises more.
    for (std::uint32_t t = 0; t < count && 84 + 50 * (t + 1) <= bytes.size(); ++t) {
        StlTriangle triangle{};
        std::memcpy(&triangle, bytes.data() + 84 + 50 * t, 48);
        triangles.push_back(triangle);
    }
    return triangles;
}

TEST(Solid, EveryExampleGivesAClosedCorrectlyWoundStl)
{
    for (const std::string& example : Examples()) {
        SCOPED_TRACE(example);
        auto model = Built(example);
        const SolidResult made = MakeSolid(*model, false, 0.0);
        ASSERT_TRUE(made.ok()) << made.problem;
        std::size_t expectedTriangles = 0;
        // A convex polygon of n corners is cut into n - 2 triangles, so the six squares of a cube
        // make 12.
        for (const SolidFace& face : made.solid.faces)
            expectedTriangles += face.corners.size() - 2;
        const std::vector<StlTriangle> triangles = ReadStl(EncodeBinaryStl(made.solid));
        ASSERT_EQ(triangles.size(), expectedTriangles);

        // Signed volume by the divergence theorem; each directed edge once, its reverse once.
        double volume = 0;
        // Corners are compared as exact floats, without a tolerance. Two triangles that share a
        // corner must therefore have written the very same numbers for it, or their common edge is
        // not recognised.
        std::map<std::pair<std::vector<float>, std::vector<float>>, int> edges;
        for (const StlTriangle& t : triangles) {
            const auto& a = t.corner[0];
            const auto& b = t.corner[1];
            const auto& c = t.corner[2];
            // A sixth of a . (b x c) is the signed volume of the tetrahedron from the origin to
            // the triangle. Triangles wound outward add up to the volume of the solid; with all of
            // them wound inward the sum would be negative and miss the expected value.
            volume += (double(a[0]) * (double(b[1]) * c[2] - double(b[2]) * c[1]) -
                       double(a[1]) * (double(b[0]) * c[2] - double(b[2]) * c[0]) +
                       double(a[2]) * (double(b[0]) * c[1] - double(b[1]) * c[0])) / 6.0;
            for (int k = 0; k < 3; ++k) {
                const auto& p = t.corner[k];
                const auto& q = t.corner[(k + 1) % 3];
                ++edges[{{p[0], p[1], p[2]}, {q[0], q[1], q[2]}}];
            }
            // The stored normal agrees with the winding.
            const double ux = b[0] - a[0], uy = b[1] - a[1], uz = b[2] - a[2];
            const double vx = c[0] - a[0], vy = c[1] - a[1], vz = c[2] - a[2];
            // The cross product of two sides points to where the winding says the outside is; a
            // negative product with the stored normal would mean that the two disagree.
            const double nx = uy * vz - uz * vy, ny = uz * vx - ux * vz, nz = ux * vy - uy * vx;
            EXPECT_GE(nx * t.normal[0] + ny * t.normal[1] + nz * t.normal[2], 0.0);
        }
        const double expected = VolumeFromPlanes(*model);
        EXPECT_NEAR(volume, expected, 1e-4 * expected);
        // An edge run through twice in one direction means neighbours wound against each other or
        // a triangle given twice, and an edge without its reverse means a hole.
        for (const auto& [edge, count] : edges) {
            EXPECT_EQ(count, 1);
            const auto reverse = edges.find({edge.second, edge.first});
            EXPECT_TRUE(reverse != edges.end() && reverse->second == 1);
        }
    }
}

TEST(Solid, IsInTheDescriptionsUnitAndScaledByTheModelSize)
{
    auto model = Built("CUBE.IND");   // faces at distance 1: a cube of edge 2
    // Copied before the scaling, which changes the vertex table in place, so that both the plain
    // and the scaled model can be turned into solids below.
    auto magnified = std::make_unique<CrystalModel>(*model);
    ViewSettings view;
    // With its second argument true MakeSolid has to undo this scaling: the expected edge is 2
    // again, as for the plain model.
    ScaleVertexTableOnce(*magnified, view);
    // At a model size the cube's diagonal, from corner to opposite corner, is the size.
    for (const auto& [solid, size, edge] :
         {std::tuple{MakeSolid(*model, false, 0.0), 0.0, 2.0}, std::tuple{MakeSolid(*magnified, true, 0.0), 0.0, 2.0},
          std::tuple{MakeSolid(*model, false, 50.0), 50.0, 50.0 / std::sqrt(3.0)}}) {
        // A cube's diagonal is its edge times the square root of 3, so a model size of 50 means an
        // edge of about 28.87.
        ASSERT_TRUE(solid.ok());
        EXPECT_EQ(solid.solid.vertices.size(), 8u);
        EXPECT_EQ(solid.solid.faces.size(), 6u);
        // One range serves all three axes, because the cube lies evenly about the origin and spans
        // the same numbers along each.
        double low = 1e9, high = -1e9;
        for (const Vec3& p : solid.solid.vertices)
            for (double c : p) {
                low = std::min(low, c);
                high = std::max(high, c);
            }
        EXPECT_NEAR(high - low, edge, 1e-5) << size;
    }
}

TEST(Solid, AnOpenCrystalGivesNoSolidAndNamesTheDirection)
{
    // The description holds the cell, the number of faces and then a line for each face: three
    // indices, the distance and the colour. These three faces all lie on the positive side, so
    // nothing bounds the crystal towards the negative axes.
    const auto model = BuiltFrom("1 1 1 90 90 90\r\n3\r\n1 0 0 1 1\r\n0 1 0 1 2\r\n0 0 1 1 3\r\n");
    const SolidResult made = MakeSolid(*model, false, 0.0);
    EXPECT_FALSE(made.ok());
    EXPECT_EQ(made.problem, "the faces do not close the crystal towards [0 0 -1]");
}

TEST(ObjFile, HasSharedCornersOnePolygonPerFaceAndPaletteMaterials)
{
    auto model = Built("QUARTZ.IND");
    const SolidResult made = MakeSolid(*model, false, 0.0);
    ASSERT_TRUE(made.ok());
    // The second argument is only the name that goes into the mtllib line; nothing is written to
    // disk here, both texts come back in memory.
    const ObjText text = EncodeObj(made.solid, "quartz.mtl");
    std::istringstream obj(text.obj);
    std::string line;
    int vertices = 0, polygons = 0, corners = 0;
    std::set<std::string> used;
    while (std::getline(obj, line)) {
        if (line.rfind("v ", 0) == 0)
            ++vertices;
        if (line.rfind("usemtl ", 0) == 0)
            used.insert(line.substr(7));
        if (line.rfind("f ", 0) == 0) {
            ++polygons;
            // A face line has one blank before each corner, so "f 1 2 3 4" has four blanks and
            // four corners.
            corners += static_cast<int>(std::count(line.begin(), line.end(), ' '));
        }
    }
    EXPECT_NE(text.obj.find("\nmtllib quartz.mtl\n"), std::string::npos);
    EXPECT_EQ(vertices, model->vertexCount);      // every corner once
    EXPECT_EQ(polygons, 18);
    int expectedCorners = 0;
    for (int f = 1; f <= model->faceCount; ++f)
        expectedCorners += model->cornerLists[f].count;
    // The total over the model's own lists shows that the faces are written as whole polygons; cut
    // into triangles they would have more corners.
    EXPECT_EQ(corners, expectedCorners);
    // Quartz uses colours 3, 7 and 11; light grey is AAAAAA and light cyan 55FFFF.
    EXPECT_EQ(used, (std::set<std::string>{"colour_3", "colour_7", "colour_11"}));
    // AA is 170, and 170 / 255 is 0.666666667; 55 is 85, which gives 0.333333333. Unlike in the
    // glTF, the values are not turned into linear light.
    EXPECT_NE(text.mtl.find("newmtl colour_7\nKa 0 0 0\nKd 0.666666667 0.666666667 0.666666667\n"), std::string::npos)
        << text.mtl;
    EXPECT_NE(text.mtl.find("newmtl colour_11\nKa 0 0 0\nKd 0.333333333 1 1\n"), std::string::npos) << text.mtl;
    EXPECT_EQ(MaterialPathFor("out/quartz.obj"), "out/quartz.mtl");
    // Only an extension of the file name is replaced. The dot in the folder's name is not one, so
    // here .mtl is added at the end.
    EXPECT_EQ(MaterialPathFor("out.d/quartz"), "out.d/quartz.mtl");
}

TEST(GlbFile, ReadsBackWithOnePrimitivePerColourAndAllTriangles)
{
    auto model = Built("QUARTZ.IND");
    const SolidResult made = MakeSolid(*model, false, 0.0);
    ASSERT_TRUE(made.ok());
    const std::string bytes = EncodeGlb(made.solid);
    ASSERT_FALSE(bytes.empty());
    tinygltf::TinyGLTF loader;
    tinygltf::Model gltf;
    std::string error, warning;
    ASSERT_TRUE(loader.LoadBinaryFromMemory(&gltf, &error, &warning,
                                            reinterpret_cast<const unsigned char*>(bytes.data()),
                                            static_cast<unsigned int>(bytes.size())))
        << error;
    EXPECT_EQ(error, "");
    ASSERT_EQ(gltf.meshes.size(), 1u);
    ASSERT_EQ(gltf.meshes[0].primitives.size(), 3u);   // colours 3, 7 and 11
    // Each polygon of n corners becomes n - 2 triangles with three indices each, whichever
    // primitive it lands in.
    std::size_t indices = 0, expected = 0;
    for (const SolidFace& face : made.solid.faces)
        expected += 3 * (face.corners.size() - 2);
    for (const tinygltf::Primitive& primitive : gltf.meshes[0].primitives) {
        EXPECT_EQ(primitive.mode, TINYGLTF_MODE_TRIANGLES);
        indices += gltf.accessors[static_cast<std::size_t>(primitive.indices)].count;
        EXPECT_EQ(primitive.attributes.count("NORMAL"), 1u);
        const tinygltf::Accessor& position = gltf.accessors[static_cast<std::size_t>(primitive.attributes.at("POSITION"))];
        // glTF requires the bounds of the positions to be stated, one number for each of x, y and
        // z.
        EXPECT_EQ(position.minValues.size(), 3u);
    }
    EXPECT_EQ(indices, expected);
    ASSERT_EQ(gltf.materials.size(), 3u);
    // Counts on the materials coming in the order of their colour numbers, 3, 7 and 11, so that
    // the middle one is the light grey.
    EXPECT_EQ(gltf.materials[1].name, "colour_7");
    const std::vector<double>& grey = gltf.materials[1].pbrMetallicRoughness.baseColorFactor;
    // glTF wants colour factors in linear light: 170 / 255 = 0.6667 goes through the sRGB curve,
    // ((0.6667 + 0.055) / 1.055) to the power 2.4, about 0.402.
    EXPECT_NEAR(grey[0], 0.4019, 1e-3);   // AA in linear light
    ASSERT_EQ(gltf.nodes.size(), 1u);
    // The coordinates are turned to glTF's frame themselves: the node turns nothing.
    EXPECT_TRUE(gltf.nodes[0].rotation.empty());
    EXPECT_TRUE(gltf.nodes[0].matrix.empty());
}

// STEM.stl, STEM.obj with STEM.mtl and STEM.glb in the current folder.
void WriteEveryModel(const Solid& solid, const std::string& stem)
{
    // The writers return the problem as text, and an empty string means success. WriteObjFiles
    // makes two files from the one path it is given.
    EXPECT_EQ(WriteStlFile(solid, stem + ".stl"), "");
    EXPECT_EQ(WriteObjFiles(solid, stem + ".obj"), "");
    EXPECT_EQ(WriteGlbFile(solid, stem + ".glb"), "");
}

// The box a model's corners span, axis by axis.
struct Box {
    // Starts inside out, so that the first corner taken sets both ends on all axes. A box that has
    // taken no corner stays inside out and fails any comparison with real bounds.
    Vec3 low{1e30, 1e30, 1e30};
    Vec3 high{-1e30, -1e30, -1e30};
    void Take(const Vec3& p)
    {
        for (std::size_t i = 0; i < 3; ++i) {
            low[i] = std::min(low[i], p[i]);
            high[i] = std::max(high[i], p[i]);
        }
    }
};

Box StlBox(const std::string& bytes)
{
    Box box;
    for (const StlTriangle& t : ReadStl(bytes))
        for (const auto& c : t.corner)
            box.Take({c[0], c[1], c[2]});
    return box;
}

Box ObjBox(const std::string& obj)
{
    Box box;
    std::istringstream lines(obj);
    std::string line;
    while (std::getline(lines, line))
        if (line.rfind("v ", 0) == 0) {
            std::istringstream words(line.substr(2));
            Vec3 p{};
            words >> p[0] >> p[1] >> p[2];
            box.Take(p);
        }
    return box;
}

// The corners of a binary glTF's primitives, as tinygltf reads them.
std::vector<Vec3> GlbCorners(const std::string& bytes)
{
    std::vector<Vec3> corners;
    tinygltf::TinyGLTF loader;
    tinygltf::Model gltf;
    std::string error, warning;
    EXPECT_TRUE(loader.LoadBinaryFromMemory(&gltf, &error, &warning, reinterpret_cast<const unsigned char*>(bytes.data()),
                                            static_cast<unsigned int>(bytes.size())))
        << error;
    for (const tinygltf::Primitive& primitive : gltf.meshes.at(0).primitives) {
        const tinygltf::Accessor& accessor = gltf.accessors.at(static_cast<std::size_t>(primitive.attributes.at("POSITION")));
        const tinygltf::BufferView& view = gltf.bufferViews.at(static_cast<std::size_t>(accessor.bufferView));
        // An accessor's offset counts from its buffer view, and the view's from the buffer, so
        // both must be added to reach the first position.
        const unsigned char* data = gltf.buffers.at(0).data.data() + view.byteOffset + accessor.byteOffset;
        for (std::size_t i = 0; i < accessor.count; ++i) {
            float xyz[3];
            // Takes the positions as three floats packed 12 bytes apart, and copies them out
            // because the bytes need not be aligned for a float.
            std::memcpy(xyz, data + 12 * i, sizeof xyz);
            corners.push_back({xyz[0], xyz[1], xyz[2]});
        }
    }
    return corners;
}

Box GlbBox(const std::string& bytes)
{
    Box box;
    // Uses the stored corners rather than the bounds stated in the accessor, so that it tests the
    // data itself.
    for (const Vec3& corner : GlbCorners(bytes))
        box.Take(corner);
    return box;
}

// "Minimum point      (-0.5 -1 -3)" of `assimp info`.
Vec3 AssimpPoint(const std::string& info, const std::string& name)
{
    // Stays at zero when the name is not in the output; the comparisons with corners that are not
    // zero then fail and print what the tool said.
    Vec3 p{};
    const std::size_t at = info.find(name);
    if (at == std::string::npos)
        return p;
    // Skips from the name to the bracket after it, as the number of blanks between them is of no
    // interest.
    std::istringstream words(info.substr(info.find('(', at) + 1));
    words >> p[0] >> p[1] >> p[2];
    return p;
}

TEST(ModelFiles, ATallCrystalStandsOnItsCAxisInEveryFormat)
{
    // c four times a; each face pair off centre, so that the box tells the
    // axes' directions too: a from -0.5 to 1, b from -1 to 2, c from -3 to 5.
    const auto model = BuiltFrom("4 4 16 90 90 90\r\n6\r\n1 0 0 1 1\r\n-1 0 0 0.5 1\r\n0 1 0 2 2\r\n"
                                 "0 -1 0 1 2\r\n0 0 1 5 3\r\n0 0 -1 3 3\r\n");
    const SolidResult made = MakeSolid(*model, false, 0.0);
    ASSERT_TRUE(made.ok()) << made.problem;
    // Only the first two numbers of each are used, the low and the high end; the third is left at
    // zero.
    const Vec3 a{-0.5, 1}, b{-1, 2}, c{-3, 5};   // low and high along each axis
    // STL and OBJ are z-up: a, b, c along x, y, z. glTF is y-up: b, c, a along X, Y, Z.
    const struct {
        const char* format;
        Box box;
        std::array<Vec3, 3> axes;
    } cases[] = {{"stl", StlBox(EncodeBinaryStl(made.solid)), {a, b, c}},
                 {"obj", ObjBox(EncodeObj(made.solid, "").obj), {a, b, c}},
                 {"glb", GlbBox(EncodeGlb(made.solid)), {b, c, a}}};
    // For axis 1 of the glTF, its Y, the expected range is that of c, from -3 to 5. As the three
    // ranges all differ and none is symmetric, a swapped or a reversed axis shows.
    for (const auto& [format, box, axes] : cases)
        for (std::size_t i = 0; i < 3; ++i) {
            SCOPED_TRACE(std::string(format) + " axis " + std::to_string(i));
            EXPECT_NEAR(box.low[i], axes[i][0], 1e-5);
            EXPECT_NEAR(box.high[i], axes[i][1], 1e-5);
        }

    // The tools people open them with see the same.
    ScratchDirectory here;
    WriteEveryModel(made.solid, "tall");
    const auto [admeshCode, admesh] = RunTool("admesh tall.stl");
    EXPECT_EQ(admeshCode, 0) << admesh;
    EXPECT_NE(admesh.find("Min Z = -3.000000, Max Z =  5.000000"), std::string::npos) << admesh;
    // The same turn in the tools' words: the low corner (-0.5, -1, -3) of the OBJ becomes (-1, -3,
    // -0.5) in the glTF.
    for (const auto& [file, low, high] : {std::tuple{"tall.obj", Vec3{-0.5, -1, -3}, Vec3{1, 2, 5}},
                                          std::tuple{"tall.glb", Vec3{-1, -3, -0.5}, Vec3{2, 5, 1}}}) {
        const auto [code, info] = RunTool(std::string("assimp info ") + file);
        EXPECT_EQ(code, 0) << info;
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_NEAR(AssimpPoint(info, "Minimum point")[i], low[i], 1e-5) << file << "\n" << info;
            EXPECT_NEAR(AssimpPoint(info, "Maximum point")[i], high[i], 1e-5) << file << "\n" << info;
        }
    }
}

// The corners of a text file's lines that start with word ("vertex" in an
// ASCII STL, "v" in an OBJ), each once.
std::vector<Vec3> CornersOnLines(const std::string& text, const std::string& word)
{
    // Corners count as one only if their numbers are exactly equal as read, which merges the
    // copies that an ASCII STL repeats for each triangle.
    std::set<std::array<double, 3>> seen;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string first;
        std::array<double, 3> p{};
        // The whole first word is compared, so "vn" is not taken for "v", and a line without three
        // numbers after the word is passed over.
        if (words >> first && first == word && words >> p[0] >> p[1] >> p[2])
            seen.insert(p);
    }
    std::vector<Vec3> corners;
    for (const auto& p : seen)
        corners.push_back({p[0], p[1], p[2]});
    return corners;
}

double LargestDistance(const std::vector<Vec3>& corners)
{
    double largest = 0;
    // Tries each pair once, 120 pairs for 16 corners. With fewer than two corners there is no pair
    // and the result is 0.
    for (std::size_t i = 0; i < corners.size(); ++i)
        for (std::size_t j = i + 1; j < corners.size(); ++j)
            largest = std::max(largest, Length(Sub(corners[i], corners[j])));
    return largest;
}

// --model-size is the crystal's largest extent in any direction: on a
// triclinic crystal, whose widest corners lie along none of the model's axes,
// the two corners farthest apart are the size apart, as admesh, assimp and
// tinygltf read the files; its box along x, y and z is smaller.
TEST(ModelFiles, TheModelSizeIsTheLargestDistanceBetweenTwoCorners)
{
    // An albite-like cell: no right angle between the axes.
    const auto model = BuiltFrom("8.1 12.8 7.2 94.3 116.6 87.7\r\n10\r\n0 1 0 0.6 1\r\n0 -1 0 0.6 1\r\n"
                                 "0 0 1 0.9 2\r\n0 0 -1 0.9 2\r\n1 1 0 1 3\r\n-1 -1 0 1 3\r\n1 -1 0 1 4\r\n"
                                 "-1 1 0 1 4\r\n-1 0 1 1 5\r\n1 0 -1 1 5\r\n");
    constexpr double Size = 60;
    const SolidResult made = MakeSolid(*model, false, Size);
    ASSERT_TRUE(made.ok()) << made.problem;
    EXPECT_NEAR(Diameter(made.solid), Size, 1e-9);
    // Makes sure that this crystal can tell the two measures apart. If its box were as wide as its
    // diameter, a solid scaled by the box would pass as well.
    EXPECT_LT(LargestWidth(made.solid), Size - 3) << "the fixture's widest corners lie along an axis";

    ScratchDirectory here;
    WriteEveryModel(made.solid, "triclinic");
    // The tools write what they read back as text, so the corners compared below have been through
    // their own readers.
    const auto [admeshCode, admeshSaid] = RunTool("admesh --write-ascii-stl=admesh.stl triclinic.stl");
    ASSERT_EQ(admeshCode, 0) << admeshSaid;
    const auto [objCode, objSaid] = RunTool("assimp export triclinic.obj from-obj.obj");
    ASSERT_EQ(objCode, 0) << objSaid;
    const auto [glbCode, glbSaid] = RunTool("assimp export triclinic.glb from-glb.obj");
    ASSERT_EQ(glbCode, 0) << glbSaid;
    const struct {
        const char* read;
        std::vector<Vec3> corners;
    } cases[] = {{"admesh's STL", CornersOnLines(here.Read("admesh.stl"), "vertex")},
                 {"assimp's OBJ of the OBJ", CornersOnLines(here.Read("from-obj.obj"), "v")},
                 {"assimp's OBJ of the glTF", CornersOnLines(here.Read("from-glb.obj"), "v")},
                 {"tinygltf", GlbCorners(here.Read("triclinic.glb"))}};
    for (const auto& [read, corners] : cases) {
        // A lower bound and not an exact number, because GlbCorners keeps a corner as often as the
        // file repeats it, while CornersOnLines merges equal ones.
        EXPECT_GE(corners.size(), 16u) << read;
        // The files hold single-precision numbers (admesh writes 6 figures).
        EXPECT_NEAR(LargestDistance(corners), Size, 1e-4 * Size) << read;
    }
}

TEST(ModelFiles, AdmeshAndAssimpReadThem)
{
    auto model = Built("GARNET.IND");
    const SolidResult made = MakeSolid(*model, false, 0.0);
    ASSERT_TRUE(made.ok());
    ScratchDirectory here;
    WriteEveryModel(made.solid, "garnet");

    const auto [admeshCode, admesh] = RunTool("admesh garnet.stl");
    EXPECT_EQ(admeshCode, 0) << admesh;
    // admesh mends a faulty mesh and still reports success, so the exit code is not enough: these
    // lines show that it found one body and nothing to repair. The blanks are part of the match.
    for (const char* line : {"Number of parts       :     1", "Degenerate facets     :     0", "Edges fixed           :     0",
                             "Facets removed        :     0", "Facets added          :     0", "Facets reversed       :     0",
                             "Backwards edges       :     0"})
        EXPECT_NE(admesh.find(line), std::string::npos) << line << "\n" << admesh;

    for (const char* file : {"garnet.obj", "garnet.glb"}) {
        const auto [assimpCode, info] = RunTool(std::string("assimp info ") + file);
        EXPECT_EQ(assimpCode, 0) << info;
        EXPECT_NE(info.find("Importing file ...                   OK"), std::string::npos) << info;
        EXPECT_NE(info.find("Primitive Types:    triangles"), std::string::npos) << info;
    }
}

// The palette colour the viewer fills a face of this colour number with.
int ViewersFill(int colour)
{
    // Asks the viewer's own drawing code by filling a small bar and reading back a pixel inside
    // it, so the test needs no rule of its own for colour numbers outside the palette.
    Framebuffer screen;
    Graphics graphics(screen);
    graphics.InitGraph();
    graphics.SetFillStyle(SolidFill, colour);
    graphics.Bar(0, 0, 1, 1);
    return screen.Pixel(0, 0);
}

TEST(ModelFiles, AColourOutsideThePaletteIsTheOneTheViewerFillsTheFaceWith)
{
    // The faces (100), (010) and (001) are the ones a clinographic view shows.
    const int colours[6] = {-3, 16, 20, 255, 32767, -32768};
    const auto model = BuiltFrom("1 1 1 90 90 90\r\n6\r\n1 0 0 1 -3\r\n-1 0 0 1 16\r\n0 1 0 1 20\r\n"
                                 "0 -1 0 1 255\r\n0 0 1 1 32767\r\n0 0 -1 1 -32768\r\n");
    const SolidResult made = MakeSolid(*model, false, 0.0);
    ASSERT_TRUE(made.ok());
    std::map<std::string, int> facesOfMaterial;
    for (std::size_t f = 0; f < 6; ++f) {
        EXPECT_EQ(made.solid.faces[f].colour, ViewersFill(colours[f])) << colours[f];
        // Counted and not just collected, since different colour numbers can come out as the same
        // palette colour and then share a material.
        ++facesOfMaterial["colour_" + std::to_string(ViewersFill(colours[f]))];
    }

    // OBJ: each face under the material of the viewer's colour.
    std::istringstream obj(EncodeObj(made.solid, "colours.mtl").obj);
    std::map<std::string, int> objFaces;
    std::string line, material;
    while (std::getline(obj, line)) {
        // A usemtl line holds for the face lines after it until the next one, so the last name
        // read is the material of each face.
        if (line.rfind("usemtl ", 0) == 0)
            material = line.substr(7);
        if (line.rfind("f ", 0) == 0)
            ++objFaces[material];
    }
    EXPECT_EQ(objFaces, facesOfMaterial);

    // glTF: a primitive of as many triangles, whose material has the palette colour in linear light.
    const std::string glb = EncodeGlb(made.solid);
    tinygltf::TinyGLTF loader;
    tinygltf::Model gltf;
    std::string error, warning;
    ASSERT_TRUE(loader.LoadBinaryFromMemory(&gltf, &error, &warning, reinterpret_cast<const unsigned char*>(glb.data()),
                                            static_cast<unsigned int>(glb.size())));
    std::map<std::string, int> glbFaces;
    for (const tinygltf::Primitive& primitive : gltf.meshes.at(0).primitives) {
        const tinygltf::Material& used = gltf.materials.at(static_cast<std::size_t>(primitive.material));
        // The faces of this cube are squares, two triangles or six indices each, so the count
        // divided by 6 is the number of faces.
        glbFaces[used.name] = static_cast<int>(gltf.accessors.at(static_cast<std::size_t>(primitive.indices)).count / 6);
        // The palette number is what follows the seven characters of "colour_" in the material's
        // name.
        const Rgb& rgb = StandardPalette.at(static_cast<std::size_t>(std::stoi(used.name.substr(7))));
        const double red = rgb.r / 255.0;
        EXPECT_NEAR(used.pbrMetallicRoughness.baseColorFactor[0],
                    red <= 0.04045 ? red / 12.92 : std::pow((red + 0.055) / 1.055, 2.4), 1e-9);
    }
    EXPECT_EQ(glbFaces, facesOfMaterial);

    // The picture in the colours mode fills the three faces seen as the viewer does.
    ViewChoice choice;
    choice.clinographic = true;
    choice.mode = RenderMode::UserColours;
    const ViewSettings view = ApplyViewChoice(*model, ViewSettings{}, choice);
    const std::string svg = EncodePublicationPicture(*model, view, PictureOptions{}, PictureFormat::Svg);
    std::set<std::array<long, 3>> fills;
    // Goes through the picture from one fill to the next; starting the search one character
    // further on keeps it from finding the same fill again.
    for (std::size_t at = svg.find("fill:rgb("); at != std::string::npos; at = svg.find("fill:rgb(", at + 1)) {
        std::array<double, 3> percent{};
        std::sscanf(svg.c_str() + at, "fill:rgb(%lf%%,%lf%%,%lf%%)", &percent[0], &percent[1], &percent[2]);
        // The SVG gives its colours in percent of full light: 66.67 times 2.55 is rounded to 170,
        // a value that can be compared with the palette.
        fills.insert({std::lround(percent[0] * 2.55), std::lround(percent[1] * 2.55), std::lround(percent[2] * 2.55)});
    }
    // The colour numbers of (100), (010) and (001), the first, third and fifth of the list. The
    // other three faces are turned away, so their fills are not asked for.
    for (const int colour : {-3, 20, 32767}) {
        const Rgb& rgb = StandardPalette.at(static_cast<std::size_t>(ViewersFill(colour)));
        EXPECT_EQ(fills.count({rgb.r, rgb.g, rgb.b}), 1u) << colour;
    }
}

TEST(ModelFiles, AFileThatCannotBeWrittenNamesItselfAndLeavesNothing)
{
    auto model = Built("CUBE.IND");
    const SolidResult made = MakeSolid(*model, false, 0.0);
    ScratchDirectory here;
    // The folder does not exist, so the file cannot be made. The message has to begin with the
    // path that failed, which is what finding it at position 0 means.
    EXPECT_EQ(WriteStlFile(made.solid, "missing/cube.stl").rfind("missing/cube.stl: ", 0), 0u);
    EXPECT_EQ(WriteGlbFile(made.solid, "missing/cube.glb").rfind("missing/cube.glb: ", 0), 0u);
    // The material library is written before the OBJ, so it is the first of the two to fail and
    // the one that is named.
    EXPECT_EQ(WriteObjFiles(made.solid, "missing/cube.obj").rfind("missing/cube.mtl: ", 0), 0u);
    std::filesystem::create_directory("ro");
    std::filesystem::create_directory("ro/cube.obj");   // a folder stands where the OBJ goes
    // Here the material library can be written and only the OBJ fails, after the first file is
    // already in place.
    const std::string problem = WriteObjFiles(made.solid, "ro/cube.obj");
    EXPECT_EQ(problem.rfind("ro/cube.obj: ", 0), 0u) << problem;
    int files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("ro"))
        ++files;
    EXPECT_EQ(files, 2) << "the folder and the material library, no temporary left";
}

} // namespace
} // namespace quanvex

namespace quanvex {
namespace {

// A face line given twice builds two faces with the same corners; the solid
// has the face once and stays closed, every edge in two faces.
TEST(ModelFiles, AFaceGivenTwiceIsInTheSolidOnce)
{
    // The seventh line repeats the first, with the same indices and distance but colour 2 instead
    // of 1.
    auto model = BuiltFrom("1 1 1 90 90 90\r\n7\r\n1 0 0 1 1\r\n-1 0 0 1 1\r\n0 1 0 1 1\r\n0 -1 0 1 1\r\n"
                           "0 0 1 1 1\r\n0 0 -1 1 1\r\n1 0 0 1 2\r\n");
    const SolidResult made = MakeSolid(*model, false, 0.0);
    ASSERT_TRUE(made.ok()) << made.problem;
    EXPECT_EQ(made.solid.faces.size(), 6u);
    // Edges are kept without a direction, the smaller corner number first, so that both faces at
    // an edge count towards the same entry. The repeated face, had it stayed, would raise its four
    // edges to 3.
    std::map<std::pair<std::uint32_t, std::uint32_t>, int> edges;
    for (const SolidFace& face : made.solid.faces)
        for (std::size_t k = 0; k < face.corners.size(); ++k) {
            const std::uint32_t a = face.corners[k], b = face.corners[(k + 1) % face.corners.size()];
            ++edges[{std::min(a, b), std::max(a, b)}];
        }
    for (const auto& [edge, faces] : edges)
        EXPECT_EQ(faces, 2);
}

} // namespace
} // namespace quanvex
