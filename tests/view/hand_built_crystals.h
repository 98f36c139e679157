// Small crystals built by hand for the view tests and benchmarks: vertices,
// planes and corner lists written directly, without the construction.
//
//   HandBuiltCrystal crystal;
//   int a = crystal.AddVertex(0, -1, -1);  ...
//   int f = crystal.AddFace({a, b, c, d}, -1, 0, 0);   // explicit outward normal
//   CrystalModel& model = crystal.model();
#pragma once

#include <cmath>
#include <initializer_list>
#include <memory>
#include <vector>

#include "model/crystal_model.h"

namespace quanvex::testing {

class HandBuiltCrystal {
public:
    HandBuiltCrystal() : model_(std::make_unique<CrystalModel>()) {}

    CrystalModel& model() { return *model_; }

    int AddVertex(float x, float y, float z)
    {
        const int v = ++model_->vertexCount;
        model_->vertexTable[v] = {x, y, z};
        return v;
    }

    // A present face with the given corners in outline order and the given
    // outward normal; Miller indices and colour as given.
    int AddFace(const std::vector<int>& corners, float nx, float ny, float nz,
                MillerFace miller = {1, 0, 0, 1}, int colour = 14)
    {
        const int f = ++model_->faceCount;
        model_->faceList[f] = miller;
        model_->faceColour[f] = static_cast<std::int16_t>(colour);
        model_->planeList[f] = {nx, ny, nz, 1.0f};
        model_->faceVisible[f] = true;
        CornerList& list = model_->cornerLists[f];
        list.count = static_cast<std::uint8_t>(corners.size());
        for (std::size_t k = 0; k < corners.size(); ++k)
            list.corner[k + 1] = static_cast<std::uint16_t>(corners[k]);
        list.corner[corners.size() + 1] = static_cast<std::uint16_t>(corners[0]);
        return f;
    }

    // A face whose outward normal follows from its corners (the side away
    // from the origin), for convex shapes around the origin.
    int AddOutwardFace(const std::vector<int>& corners, MillerFace miller = {1, 1, 1, 1})
    {
        const Vertex& a = model_->vertexTable[corners[0]];
        const Vertex& b = model_->vertexTable[corners[1]];
        const Vertex& c = model_->vertexTable[corners[2]];
        const double ux = b.x - a.x, uy = b.y - a.y, uz = b.z - a.z;
        const double vx = c.x - a.x, vy = c.y - a.y, vz = c.z - a.z;
        double nx = uy * vz - uz * vy, ny = uz * vx - ux * vz, nz = ux * vy - uy * vx;
        const double length = std::sqrt(nx * nx + ny * ny + nz * nz);
        nx /= length;
        ny /= length;
        nz /= length;
        if (nx * a.x + ny * a.y + nz * a.z < 0) {
            nx = -nx;
            ny = -ny;
            nz = -nz;
        }
        return AddFace(corners, static_cast<float>(nx), static_cast<float>(ny),
                       static_cast<float>(nz), miller);
    }

private:
    std::unique_ptr<CrystalModel> model_;
};

// The cube of half-edge h about the origin, faces (100), (-100), (010),
// (0-10), (001), (00-1) in that order.
inline HandBuiltCrystal MakeCube(float h)
{
    HandBuiltCrystal cube;
    int v[2][2][2];
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j)
            for (int k = 0; k < 2; ++k)
                v[i][j][k] = cube.AddVertex(i ? h : -h, j ? h : -h, k ? h : -h);
    cube.AddFace({v[1][0][0], v[1][1][0], v[1][1][1], v[1][0][1]}, 1, 0, 0, {1, 0, 0, h});
    cube.AddFace({v[0][0][0], v[0][0][1], v[0][1][1], v[0][1][0]}, -1, 0, 0, {-1, 0, 0, h});
    cube.AddFace({v[0][1][0], v[0][1][1], v[1][1][1], v[1][1][0]}, 0, 1, 0, {0, 1, 0, h});
    cube.AddFace({v[0][0][0], v[1][0][0], v[1][0][1], v[0][0][1]}, 0, -1, 0, {0, -1, 0, h});
    cube.AddFace({v[0][0][1], v[1][0][1], v[1][1][1], v[0][1][1]}, 0, 0, 1, {0, 0, 1, h});
    cube.AddFace({v[0][0][0], v[0][1][0], v[1][1][0], v[1][0][0]}, 0, 0, -1, {0, 0, -1, h});
    return cube;
}

// A closed spindle of exactly 100 faces: three rings of 25 corners (radius
// 0.7, 1, 0.7 at z = -1, 0, 1) between two apices, two bands of 25 four-corner
// faces and two caps of 25 triangles; 77 vertices.
inline HandBuiltCrystal MakeHundredFaceSpindle()
{
    constexpr int Sides = 25;
    const double pi = std::acos(-1.0);
    HandBuiltCrystal spindle;
    const double radius[3] = {0.7, 1.0, 0.7};
    const double height[3] = {-1.0, 0.0, 1.0};
    int ring[3][Sides];
    for (int r = 0; r < 3; ++r)
        for (int s = 0; s < Sides; ++s) {
            const double a = 2 * pi * s / Sides;
            ring[r][s] = spindle.AddVertex(static_cast<float>(radius[r] * std::cos(a)),
                                           static_cast<float>(radius[r] * std::sin(a)),
                                           static_cast<float>(height[r]));
        }
    const int top = spindle.AddVertex(0, 0, -1.6f);
    const int bottom = spindle.AddVertex(0, 0, 1.6f);
    for (int s = 0; s < Sides; ++s) {
        const int t = (s + 1) % Sides;
        const float h = static_cast<float>(s % 3), k = static_cast<float>(s % 2);
        spindle.AddOutwardFace({top, ring[0][s], ring[0][t]}, {h, k, -1, 1});
        spindle.AddOutwardFace({ring[0][s], ring[1][s], ring[1][t], ring[0][t]}, {h, k, 0, 1});
        spindle.AddOutwardFace({ring[1][s], ring[2][s], ring[2][t], ring[1][t]}, {h, k, 1, 1});
        spindle.AddOutwardFace({ring[2][s], bottom, ring[2][t]}, {h, k, 2, 1});
    }
    return spindle;
}

} // namespace quanvex::testing
