// The pruned enumeration against trying every triple: every output byte of
// the construction is compared, on the bundled examples, on hand-made
// degenerate crystals and on 10,000 random crystals of all seven crystal
// systems with duplicated and near-degenerate planes mixed in.
#include <cmath>
#include <filesystem>
#include <memory>
#include <numbers>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "model/corner_search.h"
#include "model/crystal_file.h"
#include "model/face_planes.h"
#include "model/triple_pruning.h"
#include "tests/model/construction_differential.h"
#include "tests/model/scratch_directory.h"

namespace quanvex {
namespace {

using testing::ConstructionDifference;
using testing::ScratchDirectory;

// A description whose text matches the model's faces, for the shape file.
std::string DescriptionText(const CrystalModel& model)
{
    // std::to_string writes six decimals, so distances a rounding apart, such as 1 and 1.0000001,
    // look the same in this text. It is taken from the face list and not from the planes, which
    // some tests change afterwards.
    std::string text = std::to_string(model.cell.a) + " " + std::to_string(model.cell.b) + " " +
                       std::to_string(model.cell.c) + " " + std::to_string(model.cell.alpha) + " " +
                       std::to_string(model.cell.beta) + " " + std::to_string(model.cell.gamma) + "\r\n" +
                       std::to_string(model.faceCount) + "\r\n";
    for (int f = 1; f <= model.faceCount; ++f) {
        const MillerFace& face = model.faceList[f];
        text += std::to_string(face.h) + " " + std::to_string(face.k) + " " + std::to_string(face.l) + " " +
                std::to_string(face.distance) + " 1\r\n";
    }
    return text;
}

// Cell and faces set; the planes follow from them.
void MakePlanes(CrystalModel& model)
{
    // The axes come first because the planes are computed from them. A failed ASSERT returns from
    // this function only, so the caller goes on with planes that were not filled in.
    ASSERT_TRUE(ComputeCellAxes(model).ok());
    for (int f = 1; f <= model.faceCount; ++f)
        FacePlaneFromMiller(model, f);
}

TEST(EnumerationDifferential, BundledExamplesGiveTheSameFiles)
{
    // The source directory comes from the build as a string literal, so the examples are found
    // whatever the working directory.
    const std::filesystem::path examples = std::filesystem::path(QUANVEX_SOURCE_DIR) / "examples" / "SHAPE";
    int built = 0;
    for (const auto& entry : std::filesystem::directory_iterator(examples)) {
        if (entry.path().extension() != ".IND")
            continue;
        ScratchDirectory here;
        auto model = std::make_unique<CrystalModel>();
        ASSERT_TRUE(ReadCrystalFileAt(*model, entry.path().string()).ok()) << entry.path();
        const std::string description = here.Read(entry.path().string());
        const std::optional<std::string> difference = ConstructionDifference(*model, description);
        // GoogleTest evaluates the streamed message only when the check fails, so the optional is
        // dereferenced only when it holds a difference.
        EXPECT_FALSE(difference) << entry.path() << ": " << *difference;
        ++built;
    }
    // Without this the test would pass on an empty folder or when no name ends in ".IND" in upper
    // case.
    EXPECT_GE(built, 10);
}

struct HandMadeCase {
    const char* name;
    Cell cell;
    std::vector<MillerFace> faces;
};

// In a cubic cell the side normals are (cos, sin, 1) / sqrt(2) up to sign, so at equal distances
// the sides share one point on the z axis, at height sqrt(2) for distance 1. With 99 sides,
// 156,849 triples meet there, and the search has to make a single corner of them.
std::vector<MillerFace> Cone(int sides, float apexDistance)
{
    std::vector<MillerFace> faces;
    for (int s = 0; s < sides; ++s) {
        const double angle = 2 * std::numbers::pi * s / sides;
        faces.push_back({float(std::cos(angle)), float(std::sin(angle)), 1, apexDistance});
    }
    // The base closes the cone from below.
    faces.push_back({0, 0, -1, 1});
    return faces;
}

std::vector<MillerFace> Cube(float distance)
{
    return {{1, 0, 0, distance}, {-1, 0, 0, distance}, {0, 1, 0, distance},
            {0, -1, 0, distance}, {0, 0, 1, distance}, {0, 0, -1, distance}};
}

// The faces of a keep their numbers and those of b follow. Comparisons of plane numbers between a
// set and its extended form rely on this order.
std::vector<MillerFace> Joined(std::vector<MillerFace> a, const std::vector<MillerFace>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A cell with gamma of 1 degree and a long c: every normal lies within 1e-5
// of one zone, and the planes (distances up to 1.95) meet only some 1e5 to
// 1e6 from the origin, where rounding alone decides what is inside.
Cell NeedleCell() { return {4.913f, 4.913f, 56405, 90, 90, 1}; }

std::vector<MillerFace> NeedleFaces()
{
    // The set also holds (-1 1 0) twice, a plane through the origin and two faces at distance -1,
    // so duplicates and unusual signs meet the narrow cell in one crystal.
    return {{1, 0, 0, 0.8f},  {0, 1, 0, 0.8f},   {-1, 1, 0, 0.8f},  {-1, 0, 0, 0.8f},  {0, -1, 0, 0.8f},
            {-1, 1, 0, 0.8f}, {0, 0.8f, 7, -1},  {-1, -1, 0, 0},    {1, -1, 0, 0.8f},  {1, 0, 1, 1.8f},
            {0.8f, 7, 0, 1},  {-1, 1, 1, 1.8f},  {-1, 0, -1, 1.8f}, {0, 1, -1, 1.8f},  {1, -1, -1, 1.8f},
            {0, 1, 1, 1.95f}, {0, -1, -1, 1},    {1, 0, 3, -1}};
}

// A cube with its corners cut by the octahedron, and the same with six faces
// fifty thousand times farther out, which meet no corner.
std::vector<MillerFace> CubeAndOctahedron()
{
    // A cube corner lies sqrt(3), about 1.73, from the origin and is cut off at 1.5. On the edge x
    // = y = 1 the cut falls at z = 1.5 * 1.732 - 2, about 0.6, so each of the 12 edges keeps two
    // corners, 24 in total.
    return Joined(Cube(1), {{1, 1, 1, 1.5f}, {1, 1, -1, 1.5f}, {1, -1, 1, 1.5f}, {1, -1, -1, 1.5f},
                            {-1, 1, 1, 1.5f}, {-1, 1, -1, 1.5f}, {-1, -1, 1, 1.5f}, {-1, -1, -1, 1.5f}});
}

std::vector<MillerFace> FarFacesJoined(std::vector<MillerFace> faces)
{
    // The far faces are appended, so the near ones have the same numbers with and without them.
    return Joined(std::move(faces), {{1, 2, 62, 5e4f}, {2, 1, -62, 5e4f}, {-62, 1, 2, 5e4f}, {62, -2, 1, 5e4f},
                                     {1, -62, 2, 5e4f}, {-2, 62, -1, 5e4f}});
}

// Faces are stored from slot 1, so face f of the vector becomes number f + 1. The planes are made
// last because they need the cell, the count and the face list.
std::unique_ptr<CrystalModel> ModelOf(const Cell& cell, const std::vector<MillerFace>& faces)
{
    auto model = std::make_unique<CrystalModel>();
    model->cell = cell;
    model->faceCount = static_cast<std::int16_t>(faces.size());
    for (std::size_t f = 0; f < faces.size(); ++f)
        model->faceList[f + 1] = faces[f];
    MakePlanes(*model);
    return model;
}

TEST(EnumerationDifferential, DegenerateCrystalsGiveTheSameFiles)
{
    const Cell cubic{1, 1, 1, 90, 90, 90};
    // The joined cubes probe the tolerance of 1e-4: a second cube at 1.0001 still takes in the
    // corners of the first, while one at 0.99989 leaves them 0.00011 outside. (2 0 0) has the same
    // unit normal as (1 0 0). In the empty crystal, opposite faces at -1 ask for x <= -1 and x >=
    // 1 at once, which no point meets. The open sets check that both searches also agree where no
    // closed body exists.
    const std::vector<HandMadeCase> cases = {
        {"cube", cubic, Cube(1)},
        {"octahedron", cubic, {{1, 1, 1, 1}, {1, 1, -1, 1}, {1, -1, 1, 1}, {1, -1, -1, 1},
                               {-1, 1, 1, 1}, {-1, 1, -1, 1}, {-1, -1, 1, 1}, {-1, -1, -1, 1}}},
        {"99 faces through one corner", cubic, Cone(99, 1)},
        {"30 faces through one corner", {1.3f, 0.7f, 2.1f, 81, 97, 104}, Cone(30, 0.5f)},
        {"every face twice", cubic, Joined(Cube(1), Cube(1))},
        {"faces a rounding apart", cubic, Joined(Cube(1), Cube(1.00001f))},
        {"faces within the inside tolerance", cubic, Joined(Cube(1), Cube(1.0001f))},
        {"faces just past the inside tolerance", cubic, Joined(Cube(1), Cube(0.99989f))},
        {"(2 0 0) beside (1 0 0)", cubic, Joined(Cube(1), {{2, 0, 0, 1}, {0, -2, 0, 1.00005f}})},
        {"planes through the origin", cubic, Joined(Cube(1), {{1, 1, 0, 0}, {1, 0, 1, 0}})},
        {"all planes through the origin", cubic, Cube(0)},
        {"open: three faces", cubic, {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}}},
        {"open: a prism without ends", cubic, {{1, 0, 0, 1}, {-1, 0, 0, 1}, {0, 1, 0, 1}, {0, -1, 0, 1}}},
        {"open: five cube faces", cubic, {{1, 0, 0, 1}, {-1, 0, 0, 1}, {0, 1, 0, 1}, {0, -1, 0, 1}, {0, 0, 1, 1}}},
        {"nearly parallel faces", cubic,
         Joined(Cube(1), {{100, 1, 0, 1}, {100, 0, 1, 1}, {100, -1, -1, 1}, {1, 100, 1, 1}})},
        {"near-singular triples", cubic,
         Joined(Cube(2), {{300, 299, 0, 1}, {299, 300, 1, 1}, {300, 300, 1, 1}, {1, 1, 0, 1.4f}})},
        {"a zero face bounding nothing", cubic, Joined(Cube(1), {{0, 0, 0, 1}})},
        {"a zero face rejecting everything", cubic, Joined(Cube(1), {{0, 0, 0, -1}})},
        {"empty: opposite faces crossed", cubic, {{1, 0, 0, -1}, {-1, 0, 0, -1}, {0, 1, 0, 1}, {0, -1, 0, 1},
                                                   {0, 0, 1, 1}, {0, 0, -1, 1}}},
        {"tiny crystal", cubic, Cube(0.01f)},
        {"huge crystal", cubic, Joined(Cube(30000), {{1, 1, 1, 40000}})},
        {"planes all but in one zone, meeting only far beyond their distances", NeedleCell(), NeedleFaces()},
        {"faces far beyond the others", cubic, FarFacesJoined(CubeAndOctahedron())},
        {"hexagonal prism", {1, 1, 2, 90, 90, 120},
         {{1, 0, 0, 1}, {0, 1, 0, 1}, {-1, 1, 0, 1}, {-1, 0, 0, 1}, {0, -1, 0, 1}, {1, -1, 0, 1}, {0, 0, 1, 1},
          {0, 0, -1, 1}, {1, 0, 1, 1.2f}, {0, 1, 1, 1.2f}}},
    };
    for (const HandMadeCase& c : cases) {
        // A new directory for each case keeps the files of one crystal from being compared with
        // those of another.
        ScratchDirectory here;
        const std::unique_ptr<CrystalModel> model = ModelOf(c.cell, c.faces);
        const std::optional<std::string> difference = ConstructionDifference(*model, DescriptionText(*model));
        EXPECT_FALSE(difference) << c.name << ": " << *difference;
    }
}

// Meeting points farther from the origin than ten thousand times the largest
// distance are no corners, with every triple tried as with the pruned ones.
TEST(EnumerationDifferential, MeetingPointsFarBeyondTheDistancesAreNoCorners)
{
    const std::unique_ptr<CrystalModel> model = ModelOf(NeedleCell(), NeedleFaces());
    EXPECT_TRUE(FindCornersOfAllTriples(*model).corners.empty());
    EXPECT_TRUE(FindCorners(*model).corners.empty());
}

// The limits the corner search would set, near enough for these checks.
std::vector<long double> Limits(const CrystalModel& model)
{
    // Slot 0 is unused, so a limit is found by its face number, as in planeList.
    std::vector<long double> limits(static_cast<std::size_t>(model.faceCount) + 1);
    for (int f = 1; f <= model.faceCount; ++f)
        limits[static_cast<std::size_t>(f)] = model.planeList[f].distance + 1e-5L;
    return limits;
}

// Faces far from the others change neither the corners nor the crystal's
// size, and add no triples to try: the bounds are sized from the planes'
// middle distance, not from the farthest face.
TEST(EnumerationDifferential, FacesFarBeyondTheOthersChangeNothing)
{
    const Cell cubic{1, 1, 1, 90, 90, 90};
    const std::unique_ptr<CrystalModel> near = ModelOf(cubic, CubeAndOctahedron());
    const std::unique_ptr<CrystalModel> far = ModelOf(cubic, FarFacesJoined(CubeAndOctahedron()));
    const CrystalCorners nearCorners = FindCorners(*near);
    const CrystalCorners farCorners = FindCorners(*far);
    // Two corners on each of the 12 cube edges make 24. The next check on the sizes must stop the
    // test on failure, because the loop indexes both lists with one counter.
    ASSERT_EQ(nearCorners.corners.size(), 24u);
    ASSERT_EQ(farCorners.corners.size(), nearCorners.corners.size());
    EXPECT_EQ(farCorners.size, nearCorners.size);
    for (std::size_t c = 0; c < nearCorners.corners.size(); ++c) {
        // The coordinates are compared exactly, since the far planes must not enter the arithmetic
        // of a corner at all.
        EXPECT_EQ(farCorners.corners[c].x, nearCorners.corners[c].x);
        EXPECT_EQ(farCorners.corners[c].planes, nearCorners.corners[c].planes);
    }
    const std::optional<std::vector<PlaneTriple>> nearTriples = TriplesThatMayMeetInside(*near, Limits(*near));
    const std::optional<std::vector<PlaneTriple>> farTriples = TriplesThatMayMeetInside(*far, Limits(*far));
    // Both must hold a list before they are dereferenced; an empty optional means that pruning
    // declined the crystal.
    ASSERT_TRUE(nearTriples && farTriples);
    // A larger number would show that the bounds had grown with the far faces, even though the
    // corners came out the same.
    EXPECT_EQ(farTriples->size(), nearTriples->size());
}

TEST(EnumerationDifferential, PlanesOutsideTheBoundsAreLeftToEveryTriple)
{
    ScratchDirectory here;
    auto model = std::make_unique<CrystalModel>();
    model->cell = {1, 1, 1, 90, 90, 90};
    model->faceCount = 6;
    for (int f = 0; f < 6; ++f)
        model->faceList[f + 1] = Cube(1)[f];
    MakePlanes(*model);
    // The unchanged cube must be accepted first, so that a refusal below is due to the one plane
    // put in.
    EXPECT_TRUE(TriplesThatMayMeetInside(*model, Limits(*model)));
    // These go straight into planeList, past FacePlaneFromMiller, which would derive the plane
    // from the indices.
    const std::vector<std::pair<const char*, FacePlane>> unfit = {
        {"a normal longer than a unit vector", {1.01f, 0, 0, 1}},
        {"a distance that is not a number", {1, 0, 0, NAN}},
        {"an infinite normal", {INFINITY, 0, 0, 1}},
        {"a distance beyond double precision's margins", {1, 0, 0, 1e13f}},
    };
    for (const auto& [name, plane] : unfit) {
        // Each case starts from a fresh copy of the good cube, so only plane 3 differs from it.
        auto changed = std::make_unique<CrystalModel>(*model);
        changed->planeList[3] = plane;
        // Declining is only half of it: the comparison that follows checks that the construction
        // still gives what trying every triple gives.
        EXPECT_FALSE(TriplesThatMayMeetInside(*changed, Limits(*changed))) << name;
        const std::optional<std::string> difference = ConstructionDifference(*changed, DescriptionText(*changed));
        EXPECT_FALSE(difference) << name << ": " << *difference;
    }
}

// A random crystal of one of the seven systems: faces with small indices,
// some repeated exactly or a rounding away, some scaled, some through a
// common point, some through the origin, now and then a zero face.
class RandomCrystals {
public:
    // A fixed seed makes a reported crystal number repeatable with the same build. The standard
    // fixes the numbers of mt19937 but not those of the distributions, so another standard library
    // may yield other crystals.
    explicit RandomCrystals(unsigned seed) : random_(seed) {}

    // Crystals come from one running sequence of random numbers, so crystal n depends on the n
    // calls before it. Adding, removing or reordering a draw changes what follows.
    void Make(CrystalModel& model)
    {
        model = CrystalModel{};
        model.cell = RandomCell();
        const int faces = std::uniform_int_distribution<int>(4, 100)(random_);
        model.faceCount = static_cast<std::int16_t>(faces);
        for (int f = 1; f <= faces; ++f) {
            MillerFace face{float(Index()), float(Index()), float(Index()), Uniform(0.5, 2.0)};
            // Each kind has a chance of 1 in 20; kinds 7 to 19 leave the face as drawn. The kinds
            // that copy an earlier face test f > 1 first, because Earlier(1) would ask for a
            // number from 1 to 0.
            const int kind = std::uniform_int_distribution<int>(0, 19)(random_);
            if (f > 1 && kind == 0)
                face = model.faceList[Earlier(f)];                                    // duplicated
            else if (f > 1 && kind == 1) {
                face = model.faceList[Earlier(f)];
                // One float step up, for example from 1 to about 1.00000012.
                face.distance = std::nextafter(face.distance, 10.0f);                  // a rounding away
            } else if (f > 1 && kind == 2) {
                face = model.faceList[Earlier(f)];
                // The shift reaches twice the tolerance of 1e-4 either way, so some copies fall
                // within it and others beyond.
                face.distance += Uniform(-2e-4, 2e-4);                                 // about the tolerance
            } else if (f > 1 && kind == 3) {
                face = model.faceList[Earlier(f)];
                // Doubling is exact in floating point, so the direction stays the same while the
                // indices differ.
                face.h *= 2, face.k *= 2, face.l *= 2;                                 // same normal
            } else if (kind == 4)
                face.distance = 0;                                                     // through the origin
            else if (kind == 5 && Uniform(0, 1) < 0.2)
                face = {0, 0, 0, Uniform(-0.5, 1)};                                    // no normal
            else if (kind == 6) {
                // The large part gives the direction and the small part a slight tilt: 1 0 0 with
                // 0 1 -1 becomes (20 1 -1), about 4 degrees from (1 0 0) in a cubic cell. The
                // indices stay within -63 and 63.
                face.h = float(Index() * 20 + Index()), face.k = float(Index() * 20 + Index());
                face.l = float(Index() * 20 + Index());                                // nearly another's normal
            }
            model.faceList[f] = face;
        }
        // The planes below need valid axes, so the unit cube stands in for a cell that does not
        // close.
        if (!ComputeCellAxes(model).ok()) {
            model.cell = {1, 1, 1, 90, 90, 90};
            ComputeCellAxes(model);
        }
        for (int f = 1; f <= faces; ++f)
            FacePlaneFromMiller(model, f);
        // Several planes through one point near the surface.
        if (Uniform(0, 1) < 0.3) {
            const float point[3] = {Uniform(-1, 1), Uniform(-1, 1), Uniform(-1, 1)};
            // There are at least 4 faces, so the upper end is never below 3. The planes are drawn
            // with repetition, and fewer distinct ones than this number may pass through the
            // point.
            const int through = std::uniform_int_distribution<int>(3, std::min(faces, 12))(random_);
            for (int t = 0; t < through; ++t) {
                FacePlane& plane = model.planeList[std::uniform_int_distribution<int>(1, faces)(random_)];
                // The distance that puts the point on the plane is the dot product of normal and
                // point. The face list is not changed, so from here the planes no longer follow
                // from it.
                plane.distance =
                    static_cast<float>(plane.nx * point[0] + plane.ny * point[1] + plane.nz * point[2]);
                // Turning both normal and distance round describes the same plane but puts the
                // origin on its inner side.
                if (plane.distance < 0)
                    plane = {-plane.nx, -plane.ny, -plane.nz, -plane.distance};
            }
        }
    }

private:
    Cell RandomCell()
    {
        const float a = Uniform(0.5, 3), b = Uniform(0.5, 3), c = Uniform(0.5, 3);
        // Each of the seven systems is equally likely.
        switch (std::uniform_int_distribution<int>(0, 6)(random_)) {
        case 0: return {a, a, a, 90, 90, 90};                                    // cubic
        case 1: return {a, a, c, 90, 90, 90};                                    // tetragonal
        case 2: return {a, b, c, 90, 90, 90};                                    // orthorhombic
        case 3: return {a, a, c, 90, 90, 120};                                   // hexagonal
        // Three equal angles flatten the cell at 120 degrees, where they add up to 360; 110 keeps
        // clear of that.
        case 4: { const float alpha = Uniform(50, 110); return {a, a, a, alpha, alpha, alpha}; } // trigonal
        case 5: return {a, b, c, 90, Uniform(91, 125), 90};                      // monoclinic
        // Any three angles from 70 to 110 close a cell: the sum is at most 330, and the largest is
        // below the sum of the other two, at least 140.
        default: return {a, b, c, Uniform(70, 110), Uniform(70, 110), Uniform(70, 110)};   // triclinic
        }
    }
    int Index() { return std::uniform_int_distribution<int>(-3, 3)(random_); }
    // Needs f > 1, otherwise the range is empty.
    int Earlier(int f) { return std::uniform_int_distribution<int>(1, f - 1)(random_); }
    float Uniform(double low, double high) { return float(std::uniform_real_distribution<double>(low, high)(random_)); }

    std::mt19937 random_;
};

// The 10,000 crystals in four shards that run side by side; every shard makes
// the whole sequence, so crystal n is the same whatever the sharding.
constexpr int RandomCrystalCount = 10000;
constexpr int RandomShards = 4;

// The parameter is the number of the shard, from 0.
class RandomEnumerationDifferential : public ::testing::TestWithParam<int> {};

TEST_P(RandomEnumerationDifferential, RandomCrystalsGiveTheSameFiles)
{
    ScratchDirectory here;
    RandomCrystals crystals(18);
    auto model = std::make_unique<CrystalModel>();
    // Multiplying before dividing leaves no gaps when the count does not divide evenly. With four
    // shards the ranges are 0 to 2499, 2500 to 4999 and so on, the end not included.
    const int first = GetParam() * RandomCrystalCount / RandomShards;
    const int end = (GetParam() + 1) * RandomCrystalCount / RandomShards;
    int failures = 0;
    // The loop starts at 0 and not at first, because the skipped crystals still have to be made to
    // bring the random numbers to the right place. After five differences the shard stops, which
    // keeps the report short.
    for (int n = 0; n < end && failures < 5; ++n) {
        crystals.Make(*model);
        if (n < first)
            continue;
        const std::optional<std::string> difference = ConstructionDifference(*model, DescriptionText(*model));
        if (difference) {
            ++failures;
            ADD_FAILURE() << "crystal " << n << " (" << model->faceCount << " faces): " << *difference;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Shards, RandomEnumerationDifferential, ::testing::Range(0, RandomShards));

} // namespace
} // namespace quanvex
