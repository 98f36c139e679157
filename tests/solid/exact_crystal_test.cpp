// The crystal's exact polyhedron (ExactCrystal: the planes of the
// description's numbers cut in double precision) held to qhull's half-space
// intersection of the same planes, on seeded random crystals of every kind
// and of sizes from a thousandth to a thousand: the same corners, the same
// faces (a plane given twice once, on its first line) and the same volume.
// Crystals within rounding of another crystal are counted, not compared
// (tests/construction/qhull_comparison.h); they must stay few.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "analysis/exact_planes.h"
#include "model/crystal_builder.h"
#include "solid/twin_solid.h"
#include "tests/construction/qhull_comparison.h"
#include "tests/construction/random_crystals.h"
#include "tests/model/scratch_directory.h"

namespace quanvex {
namespace {

using testing::CrystalKind;
using testing::ReferenceCrystal;
using testing::ReferencePlane;
using testing::ScratchDirectory;

struct Tally {
    int compared = 0;
    int doubtful = 0;
};

double NearestOf(const Vec3& p, const std::vector<Vec3>& points)
{
    double nearest = INFINITY;
    for (const Vec3& q : points)
        nearest = std::min(nearest, Length(Sub(p, q)));
    return nearest;
}

void Compare(const testing::RandomCrystal& crystal, Tally& tally)
{
    ScratchDirectory here;
    here.Write("SHAPE/R.IND", crystal.description);
    auto model = std::make_unique<CrystalModel>();
    const LoadResult built = BuildCrystalAt(*model, "SHAPE/R.IND");
    ASSERT_TRUE(built.ok()) << crystal.name << ": " << built.error.Message();
    const ExactPlanes exact = ComputeExactPlanes(*model);
    std::vector<ReferencePlane> planes;
    for (int f = 1; f <= model->faceCount; ++f)
        planes.push_back({exact.faces[static_cast<std::size_t>(f)].normal, exact.faces[static_cast<std::size_t>(f)].distance});
    const ReferenceCrystal reference = ReferenceIntersection(planes, 1e-6, testing::Interior(*model));
    ASSERT_TRUE(reference.ok) << crystal.name << ": " << reference.problem;
    if (testing::Doubtful(reference, planes)) {
        ++tally.doubtful;
        return;
    }
    ++tally.compared;
    const std::string context = crystal.name + "\n" + crystal.description;

    const ConvexPolytope polytope = ExactCrystal(*model);
    ASSERT_FALSE(polytope.Empty()) << context;
    // The polyhedron is in the crystal's frame, qhull's in the model's.
    // qhull makes corners closer than a millionth of the size one, and a
    // face narrower than that is an edge or a corner to it.
    const double near = 2e-6 * reference.size;
    std::vector<Vec3> corners;
    std::set<int> faces;
    for (const PolytopeFace& face : polytope.faces) {
        double across = 0;
        for (const Vec3& a : face.corners)
            for (const Vec3& b : face.corners)
                across = std::max(across, Length(Sub(a, b)));
        if (PolygonArea(face.corners) > 1e-6 * reference.size * across)
            faces.insert(face.plane.label.face);
        for (const Vec3& c : face.corners)
            corners.push_back(HalfTurnAboutY(c));
    }
    for (const Vec3& q : reference.vertices)
        ASSERT_LE(NearestOf(q, corners), near) << "a corner of qhull's is none of ours\n" << context;
    for (const Vec3& c : corners)
        ASSERT_LE(NearestOf(c, reference.vertices), near) << "a corner of ours is none of qhull's\n" << context;

    std::set<int> present;
    for (std::size_t f = 0; f < planes.size(); ++f) {
        if (!reference.faces[f].present)
            continue;
        bool given = false;   // the plane of an earlier line
        for (std::size_t g = 0; g < f && !given; ++g)
            given = Length(Sub(planes[g].normal, planes[f].normal)) < 1e-9 &&
                    std::fabs(planes[g].distance - planes[f].distance) < 1e-9 * reference.size;
        if (!given)
            present.insert(static_cast<int>(f + 1));
    }
    ASSERT_EQ(faces, present) << context;
    EXPECT_NEAR(PolytopeVolume(polytope), reference.volume, 1e-9 * reference.volume) << context;
}

TEST(ExactCrystal, RandomCrystalsAreQhullsIntersectionOfTheirExactPlanes)
{
    constexpr CrystalKind Kinds[] = {CrystalKind::Plain,         CrystalKind::ShortEdges,   CrystalKind::SmallFace,
                                     CrystalKind::ThroughCorner, CrystalKind::AlongEdge,    CrystalKind::NearParallel,
                                     CrystalKind::DonnayHarker,  CrystalKind::ManyFaces};
    Tally tally;
    for (CrystalKind kind : Kinds)
        for (double size : {1e-3, 1.0, 1e3})
            for (std::uint64_t seed = 1; seed <= 12; ++seed) {
                Compare(testing::MakeRandomCrystal({seed, kind, size}), tally);
                if (HasFatalFailure())
                    return;
            }
    EXPECT_GT(tally.compared, 3 * tally.doubtful) << tally.doubtful << " doubtful of " << tally.compared + tally.doubtful;
}

} // namespace
} // namespace quanvex
