// Seeded random crystal descriptions of all seven crystal systems, of any
// size, with the awkward features real habits have: short edges, small
// faces, planes through a corner or along an edge, nearly parallel planes,
// Donnay-Harker distances and more than a hundred faces.
//
//   RandomCrystal crystal = MakeRandomCrystal({.seed = 7, .kind = CrystalKind::ThroughCorner, .size = 1e-3});
//   here.Write("SHAPE/R.IND", crystal.description);   // a description the reader takes
//
// The same seed gives the same text on every machine: the numbers come from
// splitmix64 and plain arithmetic, not from the standard distributions. Kinds
// that place a plane on a corner or an edge find it with the reference
// intersection (qhull) on the crystal's own 32-bit planes.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "model/crystal_closure.h"
#include "model/crystal_file.h"
#include "model/crystal_model.h"
#include "model/text_stream.h"
#include "tests/construction/halfspace_reference.h"

namespace quanvex::testing {

enum class CrystalKind {
    Plain,          // a few forms at similar distances
    ShortEdges,     // distances close together: many short edges and small faces
    SmallFace,      // one plane cutting a corner just inside it
    ThroughCorner,  // planes through corners of the crystal
    AlongEdge,      // planes through edges of the crystal
    NearParallel,   // faces whose normals differ by a thousandth
    DonnayHarker,   // distances as the reciprocal of the lattice spacings
    ManyFaces,      // more than a hundred faces
};

inline const char* KindName(CrystalKind kind)
{
    static const char* const names[] = {"plain",         "short-edges",   "small-face",    "through-corner",
                                        "along-edge",    "near-parallel", "donnay-harker", "many-faces"};
    return names[static_cast<int>(kind)];
}

struct CrystalRecipe {
    std::uint64_t seed = 1;
    CrystalKind kind = CrystalKind::Plain;
    double size = 1;   // every central distance is multiplied by this
};

struct RandomCrystal {
    std::string name;          // kind, system, seed and size, for messages
    std::string description;   // the text of the description file
    int faces = 0;
};

class SplitMix {
public:
    explicit SplitMix(std::uint64_t seed) : state_(seed) {}
    std::uint64_t Next()
    {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15u);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
        return z ^ (z >> 31);
    }
    double Uniform(double low, double high) { return low + (high - low) * double(Next() >> 11) * 0x1p-53; }
    int Whole(int low, int high) { return low + int(Next() % std::uint64_t(high - low + 1)); }

private:
    std::uint64_t state_;
};

namespace random_detail {

struct Face {
    double h, k, l, distance;
    int colour;
};

struct Cell {
    double a, b, c, alpha, beta, gamma;
    const char* system;
};

inline Cell RandomCell(SplitMix& random)
{
    const double a = random.Uniform(0.5, 2), b = random.Uniform(0.5, 2), c = random.Uniform(0.5, 2);
    switch (random.Whole(0, 6)) {
    case 0: return {a, a, a, 90, 90, 90, "cubic"};
    case 1: return {a, a, c, 90, 90, 90, "tetragonal"};
    case 2: return {a, b, c, 90, 90, 90, "orthorhombic"};
    case 3: return {a, a, c, 90, 90, 120, "hexagonal"};
    case 4: {
        const double angle = random.Uniform(50, 110);
        return {a, a, a, angle, angle, angle, "trigonal"};
    }
    case 5: return {a, b, c, 90, random.Uniform(95, 125), 90, "monoclinic"};
    default:
        return {a, b, c, random.Uniform(75, 110), random.Uniform(75, 110), random.Uniform(75, 110), "triclinic"};
    }
}

// Two decimals, as people write cells; distances with every digit a float keeps.
inline std::string Text(const Cell& cell, const std::vector<Face>& faces)
{
    char line[160];
    std::snprintf(line, sizeof line, "%.4f %.4f %.4f %.3f %.3f %.3f\r\n", cell.a, cell.b, cell.c, cell.alpha,
                  cell.beta, cell.gamma);
    std::string text = line;
    text += std::to_string(faces.size()) + "\r\n";
    for (const Face& f : faces) {
        std::snprintf(line, sizeof line, "%g %g %g %.9g %d\r\n", f.h, f.k, f.l, f.distance, f.colour);
        text += line;
    }
    return text;
}

inline std::unique_ptr<CrystalModel> Read(const std::string& text)
{
    auto model = std::make_unique<CrystalModel>();
    TextStream in = TextStream::FromMemory(text);
    if (!ReadCrystalDescription(*model, in, "random").ok())
        return nullptr;
    return model;
}

inline std::array<int, 3> RandomIndices(SplitMix& random, int largest)
{
    for (;;) {
        const std::array<int, 3> hkl{random.Whole(-largest, largest), random.Whole(-largest, largest),
                                     random.Whole(-largest, largest)};
        if (hkl != std::array<int, 3>{0, 0, 0})
            return hkl;
    }
}

// The length of the reciprocal-lattice vector of (h k l), from the model's axes.
inline double ReciprocalLength(const CrystalModel& model, double h, double k, double l)
{
    double length = 0;
    for (int r = 0; r < 3; ++r) {
        const double c = model.reciprocalAxes[r][0] * h + model.reciprocalAxes[r][1] * k + model.reciprocalAxes[r][2] * l;
        length += c * c;
    }
    return std::sqrt(length);
}

} // namespace random_detail

// Distances are written with nine significant digits; the reader keeps them as
// 32-bit floats. Faces of a plane that must meet a corner or an edge are
// given the distance that puts the 32-bit plane there as closely as a float can.
inline RandomCrystal MakeRandomCrystal(const CrystalRecipe& recipe)
{
    using namespace random_detail;
    SplitMix random(recipe.seed * 0x2545F4914F6CDD1Du + static_cast<std::uint64_t>(recipe.kind));
    for (int attempt = 0;; ++attempt) {
        const Cell cell = RandomCell(random);
        std::vector<Face> faces;
        const int largest = recipe.kind == CrystalKind::ManyFaces ? 4 : 3;
        const int wanted = recipe.kind == CrystalKind::ManyFaces ? random.Whole(101, 160) : random.Whole(6, 30);
        const double spread = recipe.kind == CrystalKind::ShortEdges ? 0.02 : 0.25;
        // The six pinacoid faces keep most crystals closed; the rest are random.
        for (int axis = 0; axis < 3; ++axis)
            for (int sign : {1, -1}) {
                std::array<int, 3> hkl{0, 0, 0};
                hkl[axis] = sign;
                faces.push_back({double(hkl[0]), double(hkl[1]), double(hkl[2]), 1 + random.Uniform(-spread, spread),
                                 random.Whole(0, 15)});
            }
        while (int(faces.size()) < wanted) {
            const std::array<int, 3> hkl = RandomIndices(random, largest);
            faces.push_back({double(hkl[0]), double(hkl[1]), double(hkl[2]), 1 + random.Uniform(-spread, spread),
                             random.Whole(0, 15)});
            if (recipe.kind == CrystalKind::NearParallel && random.Whole(0, 2) == 0)
                faces.push_back({hkl[0] + random.Uniform(-1e-3, 1e-3), double(hkl[1]), double(hkl[2]),
                                 faces.back().distance * (1 + random.Uniform(-1e-3, 1e-3)), random.Whole(0, 15)});
        }
        std::unique_ptr<CrystalModel> model = Read(Text(cell, faces));
        if (!model)
            continue;
        // Distances that put every face at its place in the lattice's own
        // proportions: the same crystal shape for every size.
        for (std::size_t f = 0; f < faces.size(); ++f) {
            Face& face = faces[f];
            const double spacing = ReciprocalLength(*model, face.h, face.k, face.l);
            face.distance = recipe.size * (recipe.kind == CrystalKind::DonnayHarker
                                               ? spacing
                                               : face.distance * std::pow(spacing, 0.3));
        }
        model = Read(Text(cell, faces));
        if (!model || OpenDirection(*model))
            continue;

        const bool onCorner = recipe.kind == CrystalKind::ThroughCorner || recipe.kind == CrystalKind::SmallFace;
        if (onCorner || recipe.kind == CrystalKind::AlongEdge) {
            const ReferenceCrystal built = ReferenceIntersection(ModelPlanes(*model));
            if (!built.ok || built.vertices.size() < 4)
                continue;
            const int extra = random.Whole(1, 4);
            for (int e = 0; e < extra && int(faces.size()) < MaxFaces; ++e) {
                // A corner, or the middle of two corners of one face (an edge or a diagonal).
                const RefPoint& first = built.vertices[random.Next() % built.vertices.size()];
                RefPoint point = first;
                if (recipe.kind == CrystalKind::AlongEdge) {
                    const RefPoint& second = built.vertices[random.Next() % built.vertices.size()];
                    for (int q = 0; q < 3; ++q)
                        point[q] = (first[q] + second[q]) / 2;
                }
                const std::array<int, 3> hkl = RandomIndices(random, 3);
                faces.push_back({double(hkl[0]), double(hkl[1]), double(hkl[2]), 1, random.Whole(0, 15)});
                std::unique_ptr<CrystalModel> with = Read(Text(cell, faces));
                if (!with) {
                    faces.pop_back();
                    continue;
                }
                const FacePlane& plane = with->planeList[static_cast<int>(faces.size())];
                double reach = plane.nx * point[0] + plane.ny * point[1] + plane.nz * point[2];
                if (recipe.kind == CrystalKind::SmallFace)
                    reach -= random.Uniform(1e-4, 3e-2) * built.size;
                if (!(reach > 0)) {
                    faces.pop_back();
                    continue;
                }
                faces.back().distance = float(reach);
            }
            model = Read(Text(cell, faces));
            if (!model || OpenDirection(*model))
                continue;
        }
        if (int(faces.size()) > 1000)
            continue;
        char name[128];
        std::snprintf(name, sizeof name, "%s %s seed %llu size %g", KindName(recipe.kind), cell.system,
                      static_cast<unsigned long long>(recipe.seed), recipe.size);
        return {name, Text(cell, faces), static_cast<int>(faces.size())};
    }
}

} // namespace quanvex::testing
