// Planes close together and crystals far from the origin, against qhull's
// half-space intersection of the same planes taken about the crystal's own
// middle: a plane given twice, or within the construction's tolerance of
// another, is one plane to the construction and the measures alike, and the
// tolerances follow the crystal's own size wherever it lies. A crystal too
// small for 32-bit coordinates where it lies is refused.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "analysis/crystal_measures.h"
#include "analysis/exact_planes.h"
#include "analysis/face_forms.h"
#include "model/crystal_builder.h"
#include "tests/construction/qhull_comparison.h"
#include "tests/construction/random_crystals.h"
#include "tests/model/scratch_directory.h"

namespace quanvex {
namespace {

using testing::CrystalKind;
using testing::Distance;
using testing::ReferenceCrystal;
using testing::ReferencePlane;
using testing::RefPoint;
using testing::ScratchDirectory;

struct Built {
    std::unique_ptr<CrystalModel> model = std::make_unique<CrystalModel>();
    LoadResult result;
};

Built Build(const std::string& description)
{
    ScratchDirectory here;
    here.Write("SHAPE/R.IND", description);
    Built built;
    built.result = BuildCrystalAt(*built.model, "SHAPE/R.IND");
    return built;
}

// The middle of the built corners: inside the crystal, where qhull starts.
RefPoint Middle(const CrystalModel& model)
{
    RefPoint middle{0, 0, 0};
    for (int v = 1; v <= model.vertexCount; ++v) {
        middle[0] += double(model.vertexTable[v].x) / model.vertexCount;
        middle[1] += double(model.vertexTable[v].y) / model.vertexCount;
        middle[2] += double(model.vertexTable[v].z) / model.vertexCount;
    }
    return middle;
}

// Planes as seen from a point: the distances less n.point, so that qhull's
// tolerances, relative to the corners' distance from its origin, are
// relative to the crystal's own size.
std::vector<ReferencePlane> About(std::vector<ReferencePlane> planes, const RefPoint& point)
{
    for (ReferencePlane& p : planes)
        p.distance -= p.normal[0] * point[0] + p.normal[1] * point[1] + p.normal[2] * point[2];
    return planes;
}

std::vector<ReferencePlane> ExactPlanesOf(const CrystalModel& model)
{
    const ExactPlanes exact = ComputeExactPlanes(model);
    std::vector<ReferencePlane> planes;
    for (int f = 1; f <= model.faceCount; ++f)
        planes.push_back({exact.faces[static_cast<std::size_t>(f)].normal, exact.faces[static_cast<std::size_t>(f)].distance});
    return planes;
}

// The rounding of 32-bit coordinates and normals where the crystal lies.
double RoundingAt(const CrystalModel& model)
{
    double reach = 0, largest = 0;
    for (int v = 1; v <= model.vertexCount; ++v) {
        const Vertex& p = model.vertexTable[v];
        reach = std::max(reach, std::sqrt(double(p.x) * p.x + double(p.y) * p.y + double(p.z) * p.z));
    }
    for (int f = 1; f <= model.faceCount; ++f)
        largest = std::max(largest, std::fabs(double(model.planeList[f].distance)));
    return 0x1p-22 * (reach + largest);
}

struct Agreement {
    bool compared = false;
    std::string difference;   // empty when they agree
};

// The construction and the measures of a built crystal against qhull, unless
// qhull's crystal is doubtful at the construction's resolution. Faces on the
// plane of an earlier face count once.
Agreement AgainstQhull(const CrystalModel& model)
{
    Agreement agreement;
    const RefPoint middle = Middle(model);
    const std::vector<ReferencePlane> planes = About(testing::ModelPlanes(model), middle);
    const ReferenceCrystal reference = testing::ReferenceIntersection(planes, 1e-6);
    if (!reference.ok) {
        agreement.difference = "qhull: " + reference.problem;
        return agreement;
    }
    // Within the construction's resolution of another crystal: its
    // tolerance far out is the rounding of 32-bit numbers there.
    const double blur = std::max(1e-4 * reference.size, 8 * RoundingAt(model));
    if (testing::Doubtful(reference, planes, blur))
        return agreement;
    agreement.compared = true;
    auto differ = [&agreement](const std::string& what) {
        agreement.difference = what;
        return agreement;
    };
    if (model.vertexCount != int(reference.vertices.size()))
        return differ(std::to_string(model.vertexCount) + " corners, qhull " + std::to_string(reference.vertices.size()));
    for (int f = 1; f <= model.faceCount; ++f) {
        const testing::ReferenceFace& face = reference.faces[static_cast<std::size_t>(f - 1)];
        if (model.faceVisible[f] != face.present || model.cornerLists[f].count != face.corners.size())
            return differ("face " + std::to_string(f) + (model.faceVisible[f] ? " present" : " absent") + " with " +
                          std::to_string(model.cornerLists[f].count) + " corners, qhull " +
                          (face.present ? "present" : "absent") + " with " + std::to_string(face.corners.size()));
    }
    for (int v = 1; v <= model.vertexCount; ++v) {
        const Vertex& p = model.vertexTable[v];
        double nearest = INFINITY;
        for (const RefPoint& q : reference.vertices)
            nearest = std::min(nearest, Distance({p.x - middle[0], p.y - middle[1], p.z - middle[2]}, q));
        if (nearest > 1e-5 * reference.size + 4 * RoundingAt(model))
            return differ("corner " + std::to_string(v) + " lies " + testing::Number(nearest / reference.size) +
                          " of the size from qhull's nearest");
    }
    // The measures, from the description's own numbers.
    const std::vector<ReferencePlane> exactPlanes = About(ExactPlanesOf(model), middle);
    const ReferenceCrystal exact = testing::ReferenceIntersection(exactPlanes, 1e-6);
    if (!exact.ok)
        return differ("qhull on the exact planes: " + exact.problem);
    const MeasureResult measured = MeasureCrystal(model, FormsByDistanceAndColour(model));
    if (!measured.ok())
        return differ("measure: " + measured.problem);
    const CrystalMeasures& m = measured.measures;
    const double volumeError = std::fabs(m.volume - exact.volume) / exact.volume;
    if (volumeError > 1e-8)
        return differ("volume " + testing::Number(m.volume) + ", qhull " + testing::Number(exact.volume));
    double surface = 0;
    for (int f = 1; f <= model.faceCount; ++f)
        if (m.faces[static_cast<std::size_t>(f - 1)].samePlaneAs == 0)
            surface += exact.faces[static_cast<std::size_t>(f - 1)].area;
    if (std::fabs(m.surfaceArea - surface) > 1e-6 * surface)
        return differ("surface " + testing::Number(m.surfaceArea) + ", qhull " + testing::Number(surface));
    return agreement;
}

// A description of a cubic cell with the given face lines.
std::string Described(const std::string& faces)
{
    const auto count = std::count(faces.begin(), faces.end(), '\n');
    return "1 1 1 90 90 90\r\n" + std::to_string(count) + "\r\n" + faces;
}

const std::string Cube = "1 0 0 1 10\r\n-1 0 0 1 10\r\n0 1 0 1 10\r\n0 -1 0 1 10\r\n0 0 1 1 10\r\n0 0 -1 1 10\r\n";

struct Case {
    const char* name;
    std::string description;
    int vertices, present, edges;
    double volume;   // 0: qhull's alone
};

// A square pyramid on z = 2, its apex h above.
std::string FarPyramid(double h)
{
    char text[400];
    const double side = (2 + h) / std::sqrt(2.0);
    std::snprintf(text, sizeof text, "1 0 1 %.9g 10\r\n-1 0 1 %.9g 10\r\n0 1 1 %.9g 10\r\n0 -1 1 %.9g 10\r\n0 0 -1 -2 11\r\n",
                  side, side, side, side);
    return Described(text);
}

// A plate of width 2 and the given thickness, at z = 9.
std::string FarPlate(double thickness)
{
    char text[400];
    std::snprintf(text, sizeof text,
                  "1 0 0 1 10\r\n-1 0 0 1 10\r\n0 1 0 1 10\r\n0 -1 0 1 10\r\n0 0 1 %.9g 10\r\n0 0 -1 -9 10\r\n",
                  9 + thickness);
    return Described(text);
}

const std::string NearlyParallelFaces = "1.1340 1.1340 1.5027 90.000 90.000 90.000\n27\n"
                                       "1 0 0 0.92382567 14\n-1 0 0 1.02930302 7\n0 1 0 1.00736855 9\n"
                                       "0 -1 0 0.905344136 11\n0 0 1 0.932076896 8\n0 0 -1 0.895776564 9\n"
                                       "2 -3 1 1.71032364 14\n-3 -1 -3 1.73627566 11\n2 2 -2 1.16786442 15\n"
                                       "-2 3 1 1.33965192 14\n-3 -2 1 1.28674659 0\n-2.99913 -2 1 1.28679384 12\n"
                                       "-1 -3 -2 1.18583266 1\n-3 -3 3 1.75935792 5\n-2.99949 -3 3 1.7591882 9\n"
                                       "0 2 -3 1.49190883 15\n0.00053356 2 -3 1.49103482 3\n2 2 1 1.01900229 9\n"
                                       "2.00001 2 1 1.01941168 5\n2 1 3 1.55807598 7\n-3 -1 3 1.24831809 3\n"
                                       "-2.99957 -1 3 1.24885979 1\n-1 3 -2 1.09477377 8\n-2 0 -3 1.27368892 1\n"
                                       "0 2 -1 1.06855679 7\n1 3 -3 1.26287758 2\n2 -2 1 1.47341189 7\n";

TEST(ClosePlanes, TableOfThinAndFarCrystalsIsQhulls)
{
    const Case cases[] = {
        {"a face given twice", Described(Cube + "1 0 0 1 12\r\n"), 8, 7, 12, 8},
        {"a face again at 1.0000001", Described(Cube + "1 0 0 1.0000001 12\r\n"), 8, 7, 12, 8},
        {"(2 0 0) at 1.000001", Described(Cube + "2 0 0 1.000001 12\r\n"), 8, 7, 12, 8},
        {"(1 0 0) first at 0.9999999", Described("1 0 0 0.9999999 12\r\n" + Cube), 8, 7, 12, 0},
        {"a vicinal face at a grazing angle", Described(Cube + "100 1 0 1.009149 12\r\n"), 10, 7, 15, 0},
        // A strip 4.6e-4 of the size wide at a sine of 0.01: its corners lie
        // farther apart than the tolerance, though the plane passes within it
        // of the cube's corners.
        {"a vicinal strip 4.6e-4 of the size wide", Described(Cube + "100 1 0 1.009940304 12\r\n"), 10, 7, 15, 0},
        // Faces 11 and 12 a 7000th of a radian apart: their corners lie
        // 0.02 to 0.13 of the size apart, and each is a corner of its own.
        {"two faces nearly parallel", NearlyParallelFaces, 30, 17, 45, 0},
        {"a pyramid 3e-5 across, 2 out", FarPyramid(1.5e-5), 5, 5, 8, 0},
        {"a pyramid 3e-3 across, 2 out", FarPyramid(1.5e-3), 5, 5, 8, 0},
        {"a plate 2.5e-5 of its width thick, 9 out", FarPlate(5e-5), 8, 6, 12, 0},
        {"a plate 1e-3 of its width thick, 9 out", FarPlate(2e-3), 8, 6, 12, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Built built = Build(c.description);
        ASSERT_TRUE(built.result.ok()) << built.result.error.Message();
        const CrystalModel& model = *built.model;
        int present = 0;
        for (int f = 1; f <= model.faceCount; ++f)
            present += model.faceVisible[f] ? 1 : 0;
        EXPECT_EQ(model.vertexCount, c.vertices);
        EXPECT_EQ(present, c.present);
        const MeasureResult measured = MeasureCrystal(model, FormsByDistanceAndColour(model));
        ASSERT_TRUE(measured.ok()) << measured.problem;
        EXPECT_EQ(measured.measures.edges.size(), static_cast<std::size_t>(c.edges));
        if (c.volume > 0) {
            EXPECT_NEAR(measured.measures.volume, c.volume, 1e-12 * c.volume);
            EXPECT_NEAR(measured.measures.surfaceArea, 24, 1e-12);
        }
        // Against qhull, however close its features lie.
        const RefPoint middle = Middle(model);
        const ReferenceCrystal exact = testing::ReferenceIntersection(About(ExactPlanesOf(model), middle), 1e-6);
        ASSERT_TRUE(exact.ok) << exact.problem;
        EXPECT_NEAR(measured.measures.volume, exact.volume, 1e-9 * exact.volume);
        double surface = 0;
        for (int f = 1; f <= model.faceCount; ++f) {
            const FaceMeasures& face = measured.measures.faces[static_cast<std::size_t>(f - 1)];
            EXPECT_EQ(face.present, model.faceVisible[f]) << "face " << f;
            EXPECT_FALSE(face.present && face.area == 0) << "face " << f << " present without an area";
            if (face.samePlaneAs == 0)
                surface += exact.faces[static_cast<std::size_t>(f - 1)].area;
        }
        EXPECT_NEAR(measured.measures.surfaceArea, surface, 1e-7 * surface);
    }
}

// Vicinal strips narrower than qhull's own tolerance resolves: a (100 1 0)
// face cutting the cube's edge, w wide on (100) and w/100 on (010), is a face
// of area 2w sqrt(1.0001) with four corners of its own, down to where it
// passes within the rounding of 32-bit numbers of the cube's corners (a
// strip about 3e-5 of the size wide).
TEST(ClosePlanes, NarrowVicinalStripsKeepTheirCorners)
{
    for (double width : {1e-3, 2e-4, 1e-4}) {
        SCOPED_TRACE(width);
        const double distance = (101 - width) / std::sqrt(10001.0);
        char face[80];
        std::snprintf(face, sizeof face, "100 1 0 %.12f 12\r\n", distance);
        const Built built = Build(Described(Cube + face));
        ASSERT_TRUE(built.result.ok()) << built.result.error.Message();
        const CrystalModel& model = *built.model;
        EXPECT_EQ(model.vertexCount, 10);
        const MeasureResult measured = MeasureCrystal(model, FormsByDistanceAndColour(model));
        ASSERT_TRUE(measured.ok()) << measured.problem;
        EXPECT_EQ(measured.measures.edges.size(), 15u);
        // Measures come from the description's numbers in double; the 32-bit
        // corners they are cut to lie within 1e-7 of the size of them.
        const double w = width;
        const std::vector<FaceMeasures>& faces = measured.measures.faces;
        EXPECT_TRUE(faces[6].present);
        EXPECT_NEAR(faces[6].area, 2 * w * std::sqrt(1.0001), 0.02 * w);
        EXPECT_NEAR(faces[0].area, 2 * (2 - w), 0.02 * w);
        EXPECT_NEAR(faces[2].area, 2 * (2 - w / 100), 0.02 * w);
        EXPECT_NEAR(measured.measures.volume, 8 - w * w / 100, 1e-9);
    }
}

// Random crystals of several kinds, shrunk and moved away from the origin:
// each is built as qhull builds it (unless it lies within the construction's
// resolution of another), or refused as too small for where it lies.
struct Placement {
    double size;      // every central distance multiplied by this
    double away;      // then the crystal moved this far
    bool resolved;    // whether 32-bit coordinates there resolve it
};

std::string Moved(const std::string& description, const Placement& placement)
{
    const Built at = Build(description);
    if (!at.result.ok())
        return "";
    const std::array<double, 3> towards{0.6, -0.48, 0.64};
    std::istringstream lines(description);
    std::string cell, count, line;
    std::getline(lines, cell);
    std::getline(lines, count);
    std::string text = cell + "\n" + count + "\n";
    for (int f = 1; std::getline(lines, line); ++f) {
        double h, k, l, distance;
        int colour;
        if (std::sscanf(line.c_str(), "%lf %lf %lf %lf %d", &h, &k, &l, &distance, &colour) != 5)
            continue;
        const FacePlane& p = at.model->planeList[f];
        const double shift = placement.away * (p.nx * towards[0] + p.ny * towards[1] + p.nz * towards[2]);
        char moved[160];
        std::snprintf(moved, sizeof moved, "%g %g %g %.9g %d\r\n", h, k, l, distance * placement.size + shift, colour);
        text += moved;
    }
    return text;
}

TEST(ClosePlanes, RandomCrystalsMovedAwayAreQhullsOrRefused)
{
    const Placement placements[] = {{1e-2, 2, true}, {1, 40, true}, {1e-3, 0.5, true}, {1e-7, 2, false}};
    // (Planes through a corner or an edge are moved off it by the rounding of
    // their moved distances: such crystals lie within rounding of another.)
    const CrystalKind kinds[] = {CrystalKind::Plain, CrystalKind::ShortEdges, CrystalKind::SmallFace,
                                 CrystalKind::NearParallel, CrystalKind::DonnayHarker};
    int compared = 0, doubtful = 0, refused = 0, failures = 0;
    for (const Placement& placement : placements)
        for (CrystalKind kind : kinds)
            for (std::uint64_t seed = 1; seed <= 12 && failures < 5; ++seed) {
                const testing::RandomCrystal crystal = testing::MakeRandomCrystal({seed, kind, 1});
                const std::string text = Moved(crystal.description, placement);
                ASSERT_FALSE(text.empty()) << crystal.name;
                const Built built = Build(text);
                if (!placement.resolved) {
                    EXPECT_FALSE(built.result.ok()) << crystal.name << " at " << placement.size;
                    EXPECT_NE(built.result.error.reason.find("too small for its distance from the origin"),
                              std::string::npos)
                        << built.result.error.reason;
                    refused += built.result.ok() ? 0 : 1;
                    continue;
                }
                ASSERT_TRUE(built.result.ok()) << crystal.name << ": " << built.result.error.Message();
                const Agreement agreement = AgainstQhull(*built.model);
                if (!agreement.difference.empty()) {
                    ++failures;
                    ADD_FAILURE() << crystal.name << " shrunk by " << placement.size << " and moved " << placement.away
                                  << ": " << agreement.difference << "\n"
                                  << text;
                }
                (agreement.compared ? compared : doubtful) += 1;
            }
    std::printf("compared %d moved crystals, %d within the construction's resolution of another, %d refused\n",
                compared, doubtful, refused);
    EXPECT_GT(compared, 3 * doubtful) << doubtful << " doubtful of " << compared;
}

} // namespace
} // namespace quanvex
