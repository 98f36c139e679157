// The one crystal the program holds at a time.
//
//   quanvex::CrystalModel model;          // owned by the program, passed by reference
//   model.Clear();                        // empty: no faces, no vertices
//   for (int i = 1; i <= model.faceCount; ++i)
//     if (model.faceVisible[i]) use(model.planeList[i], model.cornerLists[i]);
//
// Every table is indexed from 1, as the files and the corner lists count; slot 0
// of each array is never used. The stores have fixed capacities and are
// overwritten in place by every load.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace quanvex {

// Six cubic forms such as {321} {421} {211} {110} {100} {111} make 146 faces;
// a convex crystal of N faces has at most 2N - 4 corners.
inline constexpr int MaxFaces = 1000;
inline constexpr int MaxVertices = 2 * MaxFaces;
// A face keeps from 3 to 255 corners; its list holds them plus a closing copy of
// the first, so the outline can be walked from corner 1 to corner n + 1.
inline constexpr int MaxCornersPerFace = 255;   // its count is 8 bits
inline constexpr int MaxTextLength = 255;

struct Cell {
    float a = 0, b = 0, c = 0;              // edge lengths
    float alpha = 0, beta = 0, gamma = 0;   // angles in degrees: b^c, a^c, a^b
};

// Row by row: row 1 is the a edge (x, y, z), row 2 the b edge, row 3 the c edge.
// Stored 0-based as a plain 3 x 3 matrix.
using Matrix3 = std::array<std::array<float, 3>, 3>;

struct MillerFace {
    float h = 0, k = 0, l = 0;
    float distance = 0;
};

// Outward unit normal and distance: the inside is nx*x + ny*y + nz*z <= distance.
struct FacePlane {
    float nx = 0, ny = 0, nz = 0;
    float distance = 0;
};

struct Vertex {
    float x = 0, y = 0, z = 0;
};

// Corner numbers are 1-based vertex numbers. corner[1..count] walk the face's
// outline and corner[count + 1] repeats corner[1]; corner[0] is unused.
struct CornerList {
    std::uint8_t count = 0;
    std::array<std::uint16_t, MaxCornersPerFace + 2> corner{};
};

struct CrystalModel {
    Cell cell;
    Matrix3 cellAxes{};
    Matrix3 reciprocalAxes{};

    std::array<MillerFace, MaxFaces + 1> faceList{};
    std::array<std::int16_t, MaxFaces + 1> faceColour{};
    std::array<FacePlane, MaxFaces + 1> planeList{};
    std::array<bool, MaxFaces + 1> faceVisible{};
    std::int16_t faceCount = 0;

    std::array<Vertex, MaxVertices + 1> vertexTable{};
    std::array<CornerList, MaxFaces + 1> cornerLists{};
    std::int16_t vertexCount = 0;

    std::string currentFileName;   // bare name with extension, no directory
    std::string cellLengthsText;
    std::string cellAnglesText;

    // Leaves the crystal empty: no faces, no vertices, no presence flags. The
    // file name and the cell texts are kept; they belong to the shell and the editor.
    void Clear();
};

} // namespace quanvex
