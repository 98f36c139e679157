#include "model/crystal_closure.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <vector>

#include "model/geometry.h"
#include "model/text_stream.h"

namespace quanvex {
namespace {

// Normals are unit vectors from 32-bit floats; products below this are zero.
constexpr double Tiny = 1e-6;

bool LeavesOpen(const std::vector<Vec3>& normals, const Vec3& u)
{
    for (const Vec3& n : normals)
        if (Dot(n, u) > Tiny)
            return false;
    return true;
}

// A quick proof that no direction is open, from a few of the normals: those
// farthest along the axes and the cube diagonals, kept at least 0.01 apart
// (unit vectors that far apart span triangles whose planes are computed
// safely). When the origin lies at least ClosedMargin inside every plane that
// supports their convex hull, each unit direction u has some normal with
// n.u >= ClosedMargin, far above Tiny: the search below would find nothing.
// False says only that this proof did not succeed.
constexpr double ClosedMargin = 1e-3;

bool SurelyClosed(const std::vector<Vec3>& normals)
{
    static constexpr double Directions[14][3] = {{1, 0, 0},  {-1, 0, 0}, {0, 1, 0},  {0, -1, 0},  {0, 0, 1},
                                                 {0, 0, -1}, {1, 1, 1},  {1, 1, -1}, {1, -1, 1},  {1, -1, -1},
                                                 {-1, 1, 1}, {-1, 1, -1}, {-1, -1, 1}, {-1, -1, -1}};
    std::vector<Vec3> few;
    for (const auto& direction : Directions) {
        const Vec3 d{direction[0], direction[1], direction[2]};
        const Vec3* farthest = &normals.front();
        for (const Vec3& n : normals)
            if (Dot(n, d) > Dot(*farthest, d))
                farthest = &n;
        bool apart = true;
        for (const Vec3& kept : few) {
            const Vec3 gap{kept[0] - (*farthest)[0], kept[1] - (*farthest)[1], kept[2] - (*farthest)[2]};
            apart = apart && Dot(gap, gap) >= 1e-4;
        }
        if (apart)
            few.push_back(*farthest);
    }
    constexpr double OnPlane = 1e-12;   // roundings of the products below
    bool supported = false;
    for (std::size_t a = 0; a < few.size(); ++a)
        for (std::size_t b = a + 1; b < few.size(); ++b)
            for (std::size_t c = b + 1; c < few.size(); ++c) {
                const Vec3& pa = few[a];
                const Vec3 ab{few[b][0] - pa[0], few[b][1] - pa[1], few[b][2] - pa[2]};
                const Vec3 ac{few[c][0] - pa[0], few[c][1] - pa[1], few[c][2] - pa[2]};
                const Vec3 w = Cross(ab, ac);
                const double length = Length(w);
                bool below = true, above = true;   // every point on one side of the plane
                for (const Vec3& p : few) {
                    const double side = Dot(w, p) - Dot(w, pa);
                    below = below && side <= OnPlane * length;
                    above = above && side >= -OnPlane * length;
                }
                if (below && above)
                    return false;   // all in one plane: no room about the origin
                if (!below && !above)
                    continue;
                supported = true;
                // The origin's distance inside this supporting plane.
                const double inside = (below ? Dot(w, pa) : -Dot(w, pa)) / length;
                if (!(inside >= ClosedMargin))
                    return false;
            }
    return supported;
}

enum class QuickProof { Try, Skip };

std::optional<Vec3> FindOpenDirection(const std::vector<Vec3>& normals, QuickProof quick)
{
    if (normals.empty())
        return Vec3{1, 0, 0};
    if (quick == QuickProof::Try && SurelyClosed(normals))
        return std::nullopt;
    // Normals that span less than space leave a whole line open: any direction
    // across all of them.
    std::optional<Vec3> across;
    for (std::size_t i = 0; i < normals.size() && !across; ++i)
        for (std::size_t j = i + 1; j < normals.size() && !across; ++j)
            if (Length(Cross(normals[i], normals[j])) > Tiny)
                across = Normalized(Cross(normals[i], normals[j]));
    if (!across) {
        const Vec3& n = normals.front();
        return Normalized(Cross(n, LeastAlignedAxis(n)));
    }
    bool spanning = false;
    for (const Vec3& n : normals)
        spanning = spanning || std::fabs(Dot(n, *across)) > Tiny;
    if (!spanning)
        return across;
    // Otherwise the open directions form a pointed cone; if there is one, an
    // edge of that cone lies along the line shared by two face planes.
    for (std::size_t i = 0; i < normals.size(); ++i)
        for (std::size_t j = i + 1; j < normals.size(); ++j) {
            const Vec3 line = Cross(normals[i], normals[j]);
            if (Length(line) <= Tiny)
                continue;
            const Vec3 u = Normalized(line);
            if (LeavesOpen(normals, u))
                return u;
            const Vec3 back{-u[0], -u[1], -u[2]};
            if (LeavesOpen(normals, back))
                return back;
        }
    return std::nullopt;
}

// [u v w] with u a + v b + w c along the direction (model frame).
std::string LatticeDirectionText(const CrystalModel& model, const Vec3& direction)
{
    // The model frame is the cell frame turned half a turn about y.
    const Vec3 cellFrame{-direction[0], direction[1], -direction[2]};
    Vec3 uvw{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            uvw[i] += double(model.reciprocalAxes[j][i]) * cellFrame[j];
    double largest = 0;
    for (double c : uvw)
        largest = std::max(largest, std::fabs(c));
    if (!(largest > 0))
        return "[0 0 0]";
    char text[96];
    for (int multiple = 1; multiple <= 12; ++multiple) {
        std::array<long, 3> whole{};
        bool fits = true;
        for (int i = 0; i < 3; ++i) {
            const double scaled = uvw[i] / largest * multiple;
            whole[i] = std::lround(scaled);
            fits = fits && std::fabs(scaled - double(whole[i])) < 1e-3 * multiple;
        }
        if (fits) {
            std::snprintf(text, sizeof text, "[%ld %ld %ld]", whole[0], whole[1], whole[2]);
            return text;
        }
    }
    return "[" + FixedNumber(uvw[0] / largest, 2) + " " + FixedNumber(uvw[1] / largest, 2) + " " +
           FixedNumber(uvw[2] / largest, 2) + "]";
}

std::optional<std::string> OpenDirectionFound(const CrystalModel& model, QuickProof quick)
{
    std::vector<Vec3> normals;
    for (int f = 1; f <= model.faceCount; ++f) {
        const FacePlane& p = model.planeList[f];
        const Vec3 n{p.nx, p.ny, p.nz};
        if (Length(n) > Tiny)
            normals.push_back(Normalized(n));
    }
    const std::optional<Vec3> open = FindOpenDirection(normals, quick);
    if (!open)
        return std::nullopt;
    return LatticeDirectionText(model, *open);
}

} // namespace

std::optional<std::string> OpenDirection(const CrystalModel& model)
{
    return OpenDirectionFound(model, QuickProof::Try);
}

std::optional<std::string> OpenDirectionBySearchAlone(const CrystalModel& model)
{
    return OpenDirectionFound(model, QuickProof::Skip);
}

std::optional<std::string> OpenCrystalWarning(const CrystalModel& model)
{
    if (model.faceCount <= 0)
        return "the crystal has no faces";
    if (std::optional<std::string> open = OpenDirection(model))
        return "the faces do not close the crystal towards " + *open;
    if (model.vertexCount == 0)
        return "the face planes enclose no crystal";
    return std::nullopt;
}

} // namespace quanvex
