// Twins held to qhull: the union's volume against the individuals' and their
// intersections' (inclusion and exclusion, each a half-space intersection),
// a closed surface, and facets that lie outside the other individuals.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "solid/twin_measures.h"
#include "solid/twin_solid.h"
#include "tests/construction/halfspace_reference.h"
#include "tests/construction/random_crystals.h"

namespace quanvex {
namespace {

using testing::ReferencePlane;

// Hands an individual's faces to qhull as half-spaces: a point x is inside when Dot(normal, x) is
// at most the distance, which is taken unchanged from the plane's offset.
std::vector<ReferencePlane> PlanesOf(const ConvexPolytope& individual)
{
    std::vector<ReferencePlane> planes;
    for (const PolytopeFace& face : individual.faces)
        planes.push_back({face.plane.normal, face.plane.offset});
    return planes;
}

// The mean of the corners as the faces list them, so a corner shared by three faces counts three
// times. That is not the centre of mass, but every corner has a positive weight, so for a convex
// body with volume the point lies strictly inside. The individual must have at least one corner,
// since the sum is divided by their number.
Vec3 Centroid(const ConvexPolytope& individual)
{
    Vec3 sum{0, 0, 0};
    int count = 0;
    for (const PolytopeFace& face : individual.faces)
        for (const Vec3& c : face.corners) {
            sum = Add(sum, c);
            ++count;
        }
    return Scaled(sum, 1.0 / count);
}

// The volume of the intersection of the chosen individuals, by qhull: zero
// when they share no inside (the interior point is found among the corners'
// middles of each and the origin).
double ReferenceVolume(const TwinSolid& solid, const std::vector<int>& chosen)
{
    // The intersection of convex bodies is the set of points that meet all their half-spaces
    // together, so the plane lists are simply joined.
    std::vector<ReferencePlane> planes;
    for (int i : chosen)
        for (const ReferencePlane& p : PlanesOf(solid.individuals[static_cast<std::size_t>(i)]))
            planes.push_back(p);
    // Tried in this order: the origin, about which the twin law acts, then each individual's own
    // middle, then the mean of those middles.
    std::vector<Vec3> candidates{{0, 0, 0}};
    for (int i : chosen)
        candidates.push_back(Centroid(solid.individuals[static_cast<std::size_t>(i)]));
    Vec3 middle{0, 0, 0};
    for (int i : chosen)
        middle = Add(middle, Scaled(Centroid(solid.individuals[static_cast<std::size_t>(i)]), 1.0 / chosen.size()));
    candidates.push_back(middle);
    for (const Vec3& interior : candidates) {
        bool inside = true;
        // The point must clear every plane by 1e-7 of the solid's scale, because the half-space
        // intersection needs a point truly inside. Individuals that only touch, as the two halves
        // of a contact twin do, have no such point and give 0.
        for (const ReferencePlane& p : planes)
            inside = inside && Dot(p.normal, interior) < p.distance - 1e-7 * solid.scale;
        if (!inside)
            continue;
        const testing::ReferenceCrystal crystal = testing::ReferenceIntersection(planes, 1e-6, interior);
        // When qhull fails from one inside point, the next candidate is tried.
        if (crystal.ok)
            return crystal.volume;
    }
    return 0;   // no common inside point among the candidates: taken as empty
}

// Inclusion and exclusion over every set of individuals.
double UnionVolumeByQhull(const TwinSolid& solid)
{
    // For two individuals the masks 1, 2 and 3 give V(A) + V(B) - V(A and B); three individuals
    // take seven sets. The work doubles with each further individual.
    const int n = static_cast<int>(solid.individuals.size());
    double volume = 0;
    for (int mask = 1; mask < (1 << n); ++mask) {
        std::vector<int> chosen;
        for (int i = 0; i < n; ++i)
            if (mask & (1 << i))
                chosen.push_back(i);
        // Sets of odd size are added and sets of even size taken away, so a region shared by k
        // individuals counts once in the end.
        const double sign = chosen.size() % 2 == 1 ? 1.0 : -1.0;
        volume += sign * ReferenceVolume(solid, chosen);
    }
    return volume;
}

// Each facet's middle lies on no other individual's inside.
void ExpectFacetsOutsideOthers(const TwinSolid& solid)
{
    for (const SolidFace& facet : solid.surface.faces) {
        Vec3 middle{0, 0, 0};
        for (std::uint32_t v : facet.corners)
            middle = Add(middle, Scaled(solid.surface.vertices[v], 1.0 / facet.corners.size()));
        for (std::size_t j = 0; j < solid.individuals.size(); ++j) {
            // A facet lies on the boundary of its own individual, so that one is not tested.
            if (static_cast<int>(j) == facet.individual)
                continue;
            bool strictlyInside = true;
            // The margin lets facets pass that lie on another individual's face, such as coplanar
            // ones; only a middle deeper than 1e-7 of the scale behind every plane counts as
            // inside.
            for (const PolytopeFace& face : solid.individuals[j].faces)
                strictlyInside = strictlyInside && Dot(face.plane.normal, middle) < face.plane.offset - 1e-7 * solid.scale;
            EXPECT_FALSE(strictlyInside) << "a facet of individual " << facet.individual << " face "
                                         << facet.face << " lies inside individual " << j;
        }
    }
}

// Reads a description text into a model that the caller owns; the text is printed when the reading
// fails.
std::unique_ptr<CrystalModel> Crystal(const std::string& text)
{
    std::unique_ptr<CrystalModel> model = testing::random_detail::Read(text);
    EXPECT_NE(model, nullptr) << text;
    return model;
}

std::string Octahedron()
{
    // The face count in the second line must agree with the loops: two signs for each of three
    // indices give 8 lines.
    std::string text = "8.08 8.08 8.08 90 90 90\r\n8\r\n";
    for (int h : {1, -1})
        for (int k : {1, -1})
            for (int l : {1, -1})
                text += std::to_string(h) + " " + std::to_string(k) + " " + std::to_string(l) + " 1.0 3\r\n";
    return text;
}

std::string Cube(double distance)
{
    // Six faces at one distance from the centre, so Cube(1.0) spans -1 to 1 along each axis.
    std::string text = "5.46 5.46 5.46 90 90 90\r\n6\r\n";
    const char* faces[] = {"1 0 0", "-1 0 0", "0 1 0", "0 -1 0", "0 0 1", "0 0 -1"};
    for (const char* f : faces)
        text += std::string(f) + " " + std::to_string(distance) + " 14\r\n";
    return text;
}

// Gypsum-like: a monoclinic prism with a sloping termination.
std::string Monoclinic()
{
    // The end faces include -1 1 1 and 1 1 -1 but not 1 1 1, so a mirror across (1 0 0) gives a
    // different individual and not the same crystal again.
    return "5.68 15.18 6.29 90 113.8 90\r\n10\r\n"
           "0 1 0 0.6 2\r\n0 -1 0 0.6 2\r\n1 2 0 1.0 3\r\n-1 2 0 1.0 3\r\n1 -2 0 1.0 3\r\n-1 -2 0 1.0 3\r\n"
           "-1 1 1 1.3 4\r\n1 1 -1 1.3 4\r\n-1 -1 1 1.3 4\r\n1 -1 -1 1.3 4\r\n";
}

// Aragonite-like: an orthorhombic pseudo-hexagonal prism with a dome.
std::string Orthorhombic()
{
    // The prism normals (1 1 0) and (1 -1 0) are 2 atan(4.96 / 7.97), about 63.8 degrees apart. As
    // that is not 60, turns of 120 degrees about [0 0 1] give individuals that differ.
    return "4.96 7.97 5.74 90 90 90\r\n8\r\n"
           "1 1 0 1.0 9\r\n-1 1 0 1.0 9\r\n1 -1 0 1.0 9\r\n-1 -1 0 1.0 9\r\n"
           "0 1 0 1.05 10\r\n0 -1 0 1.05 10\r\n0 1 1 1.6 11\r\n0 -1 -1 1.6 11\r\n";
}

// One twin with what is expected of it; individuals counts the untwinned crystal too, so a single
// operation gives 2.
struct ClassicTwin {
    const char* name;
    std::string description;
    TwinRequest request;
    int individuals;
    bool reentrant;   // the twin has re-entrant edges
};

// GoogleTest finds this by argument-dependent lookup and prints the name in its messages; without
// it the parameter would appear as raw bytes.
void PrintTo(const ClassicTwin& twin, std::ostream* out)
{
    *out << twin.name;
}

class ClassicTwins : public ::testing::TestWithParam<ClassicTwin> {};

TEST_P(ClassicTwins, UnionMatchesInclusionAndExclusionOfHalfSpaceIntersections)
{
    const ClassicTwin& twin = GetParam();
    const std::unique_ptr<CrystalModel> model = Crystal(twin.description);
    const TwinResult result = BuildTwin(*model, twin.request);
    ASSERT_TRUE(result.ok()) << result.problem;
    EXPECT_EQ(static_cast<int>(result.solid.individuals.size()), twin.individuals);
    const TwinMeasures measures = MeasureTwin(result.solid);
    const double reference = UnionVolumeByQhull(result.solid);
    EXPECT_NEAR(measures.volume, reference, 1e-9 * reference);
    ExpectFacetsOutsideOthers(result.solid);
    bool reentrant = false;
    for (const TwinEdge& edge : measures.edges) {
        reentrant = reentrant || edge.reentrant;
        // The angle is the one between the normals of the two facets, so 0 would mean an edge
        // drawn between coplanar facets.
        EXPECT_GT(edge.angle, 0.0);
        EXPECT_LT(edge.angle, 180.0);
    }
    EXPECT_EQ(reentrant, twin.reentrant);
}

// Empty braces in place of a composition plane ask for a penetration twin. The trilling expects
// three individuals from two equal turns, which holds only if the second acts on the result of the
// first: 0, 120 and 240 degrees. The names become test names, so they must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Twins, ClassicTwins,
    ::testing::Values(
        ClassicTwin{"spinel_law_contact", Octahedron(),
                    {{{TwinElement::Mirror, {1, 1, 1}}}, CompositionPlane{{1, 1, 1}, 0.0}}, 2, true},
        ClassicTwin{"fluorite_penetration", Cube(1.0), {{{TwinElement::Axis, {1, 1, 1}, 180.0}}, {}}, 2, true},
        ClassicTwin{"monoclinic_contact_on_100", Monoclinic(),
                    {{{TwinElement::Mirror, {1, 0, 0}}}, CompositionPlane{{1, 0, 0}, 0.0}}, 2, true},
        ClassicTwin{"cyclic_trilling", Orthorhombic(),
                    {{{TwinElement::Axis, {0, 0, 1}, 120.0}, {TwinElement::Axis, {0, 0, 1}, 120.0}}, {}}, 3, true},
        ClassicTwin{"contact_off_centre", Cube(1.0),
                    {{{TwinElement::Axis, {1, 1, 1}, 180.0}}, CompositionPlane{{1, 1, 1}, 0.3}}, 2, true}),
    [](const ::testing::TestParamInfo<ClassicTwin>& info) { return std::string(info.param.name); });

TEST(SpinelTwin, HalvesAreMirrorImagesSoTheVolumeIsTheOctahedrons)
{
    const std::unique_ptr<CrystalModel> model = Crystal(Octahedron());
    const TwinResult twin =
        BuildTwin(*model, {{{TwinElement::Mirror, {1, 1, 1}}}, CompositionPlane{{1, 1, 1}, 0.0}});
    ASSERT_TRUE(twin.ok()) << twin.problem;
    const TwinMeasures measures = MeasureTwin(twin.solid);
    // An octahedron of central distance 1 has volume 4 sqrt(3).
    EXPECT_NEAR(measures.volume, 4.0 * std::sqrt(3.0), 1e-12);
    // No face of the composition plane is left on the outside.
    for (const TwinFaceArea& face : measures.faces)
        EXPECT_NE(face.label.face, 0);
    // Six edges where the halves meet, alternately salient and re-entrant,
    // their normals acos(7/9) apart.
    int reentrant = 0;
    for (const TwinEdge& edge : measures.edges)
        if (edge.reentrant) {
            ++reentrant;
            // A face normal with cosine 1/3 to the mirror's normal has a reflection whose dot
            // product with it is 1 - 2 * (1/3) * (1/3) = 7/9, about 38.94 degrees.
            EXPECT_NEAR(edge.angle, std::acos(7.0 / 9.0) * 180 / M_PI, 1e-9);
        }
    EXPECT_EQ(reentrant, 3);
}

TEST(TwinRefusals, SayWhatIsWrong)
{
    const std::unique_ptr<CrystalModel> cube = Crystal(Cube(1.0));
    struct Case {
        TwinRequest request;
        const char* problem;
    };
    // The messages are compared word for word. The plane at 5 misses because the cube's farthest
    // corner along [1 1 1] is only sqrt(3), about 1.73, from the centre. Two half turns about one
    // axis add up to 360 degrees and bring back the first individual.
    const Case cases[] = {
        {{{{TwinElement::Mirror, {1, 0, 0}}}, {}}, "no twin: the mirror across (1 0 0) maps the crystal onto itself"},
        {{{{TwinElement::Axis, {0, 0, 1}, 90.0}}, {}}, "no twin: the 4-fold axis [0 0 1] maps the crystal onto itself"},
        {{{{TwinElement::Mirror, {0, 0, 0}}}, {}}, "the twin plane (0 0 0) is no plane"},
        {{{{TwinElement::Axis, {0, 0, 0}}}, {}}, "the twin axis [0 0 0] is no direction"},
        {{{{TwinElement::Axis, {1, 1, 1}, 180.0}}, CompositionPlane{{1, 1, 1}, 5.0}},
         "the composition plane (1 1 1) at 5 misses the crystal"},
        {{{{TwinElement::Axis, {1, 1, 1}, 180.0}}, CompositionPlane{{0, 0, 0}, 0.0}},
         "the composition plane (0 0 0) is no plane"},
        {{{{TwinElement::Axis, {1, 1, 1}, 180.0}, {TwinElement::Axis, {1, 1, 1}, 180.0}}, {}},
         "no twin: the 2-fold axis [1 1 1] gives an individual twice"},
        {{{{TwinElement::Axis, {1, 1, 1}, 180.0}, {TwinElement::Mirror, {1, 1, 0}}}, CompositionPlane{{1, 1, 1}, 0}},
         "a contact twin takes one twin operation"},
    };
    // A crystal far off its centre: its image about the centre does not meet it.
    const std::unique_ptr<CrystalModel> away = Crystal(
        "5.46 5.46 5.46 90 90 90\r\n6\r\n1 0 0 5 1\r\n-1 0 0 -3 1\r\n0 1 0 1 1\r\n0 -1 0 1 1\r\n0 0 1 1 1\r\n0 0 -1 1 1\r\n");
    // The crystal reaches from x = 3 to x = 5, and its half turn about [0 0 1] from -5 to -3.
    EXPECT_EQ(BuildTwin(*away, {{{TwinElement::Axis, {0, 0, 1}, 180.0}}, {}}).problem,
              "the individuals do not overlap: the crystal lies off its centre, about which the twin law acts");
    for (const Case& c : cases) {
        const TwinResult result = BuildTwin(*cube, c.request);
        EXPECT_EQ(result.problem, c.problem);
    }
}

TEST(TwinLaws, TheLatticeAllowsTheClassicLawsAndNotOddTurns)
{
    const std::unique_ptr<CrystalModel> cube = Crystal(Cube(1.0));
    const std::unique_ptr<CrystalModel> monoclinic = Crystal(Monoclinic());
    struct Case {
        // Not owned: cube and monoclinic above must outlive the cases.
        const CrystalModel* model;
        TwinOperation operation;
        bool allowed;
    };
    const Case cases[] = {
        {cube.get(), {TwinElement::Mirror, {1, 1, 1}}, true},
        {cube.get(), {TwinElement::Axis, {1, 1, 1}, 180.0}, true},
        {cube.get(), {TwinElement::Axis, {1, 1, 1}, 120.0}, true},
        {cube.get(), {TwinElement::Axis, {0, 0, 1}, 45.0}, false},
        {cube.get(), {TwinElement::Axis, {0, 0, 1}, 60.0}, false},
        {monoclinic.get(), {TwinElement::Axis, {0, 0, 1}, 180.0}, true},   // Carlsbad
        {monoclinic.get(), {TwinElement::Mirror, {0, 1, 0}}, true},
        {monoclinic.get(), {TwinElement::Mirror, {1, 3, 7}}, false},
    };
    // Only the cell is passed, not the faces. So the turn of 120 degrees about [1 1 1] is allowed,
    // although it maps the cube onto itself.
    for (const Case& c : cases)
        EXPECT_EQ(LatticeAllows(c.operation, c.model->cell), c.allowed) << DescribeOperation(c.operation);
}

// Random crystals at every size twinned by random mirrors and half turns.
TEST(RandomTwins, MatchHalfSpaceIntersectionsAtEverySize)
{
    using testing::CrystalKind;
    int checked = 0;
    for (std::uint64_t seed = 1; seed <= 24; ++seed) {
        // Sizes run from 1e-3 (seed 8) to 1e4 (seed 7), each met three times in 24 seeds.
        const double size = std::pow(10.0, static_cast<double>(seed % 8) - 3.0);
        const CrystalKind kind = seed % 3 == 0 ? CrystalKind::ShortEdges : CrystalKind::Plain;
        const testing::RandomCrystal crystal = testing::MakeRandomCrystal({.seed = seed, .kind = kind, .size = size});
        const std::unique_ptr<CrystalModel> model = Crystal(crystal.description);
        // A generator of its own, seeded from the same number, so a failing seed gives the same
        // operation again.
        testing::SplitMix random(seed * 7919);
        TwinOperation operation;
        // The parity of seed also fixes that of seed % 8, so mirrors meet the sizes 1e-3, 0.1, 10
        // and 1e3, and axes the four others.
        operation.element = seed % 2 == 0 ? TwinElement::Mirror : TwinElement::Axis;
        const auto indices = testing::random_detail::RandomIndices(random, 2);
        operation.indices = {double(indices[0]), double(indices[1]), double(indices[2])};
        const TwinResult twin = BuildTwin(*model, {{operation}, {}});
        // Only an operation that maps the crystal onto itself or repeats an individual is passed
        // over; any other refusal fails the test below.
        if (twin.problem.starts_with("no twin"))
            continue;
        ASSERT_TRUE(twin.ok()) << crystal.name << ": " << twin.problem;
        const double volume = MeasureTwin(twin.solid).volume;
        const double reference = UnionVolumeByQhull(twin.solid);
        // The ratio is compared, because volumes grow with the cube of the size and no single
        // absolute tolerance would suit them all.
        EXPECT_NEAR(volume / reference, 1.0, 1e-9) << crystal.name << " " << DescribeOperation(operation);
        ExpectFacetsOutsideOthers(twin.solid);
        ++checked;
    }
    // At most four of the 24 seeds may be passed over, so the test cannot succeed by skipping
    // nearly everything.
    EXPECT_GE(checked, 20);
}

} // namespace
} // namespace quanvex
