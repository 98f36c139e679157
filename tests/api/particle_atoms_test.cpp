// The atoms of a structure inside a crystal, held to a brute-force count
// written here on its own terms: lattice points in fractional coordinates, the
// faces' planes from the cell's metric (h . u <= s d |h*|), the cell's atoms
// listed by hand rather than expanded by the space group.
#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <map>
#include <numbers>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "api/atoms.h"
#include "api/crystal.h"
#include "crystallography/spglib_database.h"
#include "crystallography/structure_file.h"
#include "tests/model/scratch_directory.h"

namespace quanvex {
namespace {

using testing::ScratchDirectory;

struct ListedAtom {
    const char* element;
    std::array<double, 3> f;
};

struct Face {
    int h, k, l;
    double distance;
};

// One case serves both sides of the comparison. The library gets the file name and the centre's
// label, the reference gets cellAtoms and centreAt, so these must describe the same structure and
// the same site.
struct ParticleCase {
    const char* name;
    const char* cif;                   // the structure's file in tests/data/structures
    std::array<double, 6> cell;        // the same cell, for the crystal and the reference
    std::vector<ListedAtom> cellAtoms; // every atom of one cell, by hand
    std::vector<Face> faces;
    std::string centre;                // a site label, or ""
    std::array<double, 3> centreAt;    // its place
    // Only one of diameter and count is above 0; the test passes on that one and leaves the other
    // unset.
    double diameter;                   // nm, or 0 with count
    long long count;
};

const char* SimpleCubic = "simple_cubic_sites.cif";

const char* RockSalt = "rock_salt_sites.cif";

const char* Monoclinic = "monoclinic_sites.cif";

// Sodium sits on the four face-centred places and each chlorine half a cell further along all
// three axes. The remainder brings 0.5 + 0.5 = 1 back to 0, so (0, 0.5, 0.5) gives a chlorine at
// (0.5, 0, 0).
std::vector<ListedAtom> RockSaltAtoms()
{
    std::vector<ListedAtom> atoms;
    for (const auto& f : {std::array<double, 3>{0, 0, 0}, {0, 0.5, 0.5}, {0.5, 0, 0.5}, {0.5, 0.5, 0}}) {
        atoms.push_back({"Na", f});
        atoms.push_back({"Cl", {std::fmod(f[0] + 0.5, 1.0), std::fmod(f[1] + 0.5, 1.0), std::fmod(f[2] + 0.5, 1.0)}});
    }
    return atoms;
}

// Four images of one iron site and two of an oxygen site, six atoms a cell.
std::vector<ListedAtom> MonoclinicAtoms()
{
    const double x = 0.13, y = 0.27, z = 0.41;
    // Subtracting the floor also brings negative values into the cell: -0.13 becomes 0.87, where
    // std::fmod would leave it negative.
    const auto in = [](double v) { return v - std::floor(v); };
    return {{"Fe", {x, y, z}},
            {"Fe", {in(-x), in(y + 0.5), in(-z + 0.5)}},
            {"Fe", {in(-x), in(-y), in(-z)}},
            {"Fe", {x, in(-y + 0.5), in(z + 0.5)}},
            {"O", {0.5, 0, 0}},
            {"O", {0.5, 0.5, 0.5}}};
}

// Gives one distance to just the indices listed; no symmetry is applied, so opposite faces must be
// written out.
std::vector<Face> Form(std::initializer_list<std::array<int, 3>> indices, double distance)
{
    std::vector<Face> faces;
    for (const auto& hkl : indices)
        faces.push_back({hkl[0], hkl[1], hkl[2], distance});
    return faces;
}

const std::vector<Face> Cube = Form({{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}}, 1.0);
const std::vector<Face> Octahedron = Form({{1, 1, 1}, {-1, 1, 1}, {1, -1, 1}, {1, 1, -1}, {-1, -1, 1}, {-1, 1, -1},
                                           {1, -1, -1}, {-1, -1, -1}}, 1.0);
// Opposite faces differ in distance, so taking a face for its opposite would change which atoms
// are kept.
const std::vector<Face> Lopsided = {{1, 0, 0, 1.0}, {-1, 0, 0, 1.2}, {0, 1, 0, 0.9}, {0, -1, 0, 1.1},
                                    {0, 0, 1, 1.0}, {0, 0, -1, 0.8}, {1, 1, 1, 1.4}, {-1, -1, -1, 1.3}};

// Edges are in ångströms and angles in degrees, while the diameters of the cases are in
// nanometres.
const std::array<double, 6> CubicCell = {2.5, 2.5, 2.5, 90, 90, 90};
const std::array<double, 6> RockSaltCell = {5.6402, 5.6402, 5.6402, 90, 90, 90};
const std::array<double, 6> MonoclinicCell = {3.1, 4.2, 5.3, 90, 104, 90};

// Later tests pick Cases[0] and Cases[4] by position, so new cases belong at the end. The table
// copies the atom and face lists above, which must therefore be defined before it: objects of one
// source file are initialized in order.
const ParticleCase Cases[] = {
    {"cube of simple cubic", SimpleCubic, CubicCell, {{"Po", {0, 0, 0}}}, Cube, "", {0, 0, 0}, 2.0, 0},
    {"octahedron of rock salt", RockSalt, RockSaltCell, RockSaltAtoms(), Octahedron, "", {0, 0, 0}, 3.0, 0},
    {"octahedron of rock salt on Cl1", RockSalt, RockSaltCell, RockSaltAtoms(), Octahedron, "Cl1", {0.5, 0.5, 0.5},
     2.2, 0},
    {"cube of rock salt by count", RockSalt, RockSaltCell, RockSaltAtoms(), Cube, "", {0, 0, 0}, 0, 500},
    {"cube of simple cubic, a shell by count", SimpleCubic, CubicCell, {{"Po", {0, 0, 0}}}, Cube, "", {0, 0, 0}, 0, 8},
    {"lopsided monoclinic on Fe1 by count", Monoclinic, MonoclinicCell, MonoclinicAtoms(), Lopsided, "Fe1",
     {0.13, 0.27, 0.41}, 0, 300},
    {"lopsided monoclinic by size", Monoclinic, MonoclinicCell, MonoclinicAtoms(), Lopsided, "", {0, 0, 0}, 1.5, 0},
};

// The cell's metric and its inverse, from the six numbers.
struct Metric {
    // Dot products of the cell's edges, which turn fractional differences into lengths.
    double g[3][3];
    // Dot products of the reciprocal edges, which give |h*| for a face's indices.
    double inverse[3][3];
};

Metric MetricOf(const std::array<double, 6>& cell)
{
    const double r = std::numbers::pi / 180;
    const double a = cell[0], b = cell[1], c = cell[2];
    // Each cosine belongs to the edge not named in its product: ca goes with b and c, cb with a
    // and c, cg with a and b.
    const double ca = std::cos(cell[3] * r), cb = std::cos(cell[4] * r), cg = std::cos(cell[5] * r);
    Metric m{{{a * a, a * b * cg, a * c * cb}, {a * b * cg, b * b, b * c * ca}, {a * c * cb, b * c * ca, c * c}}, {}};
    const double det = m.g[0][0] * (m.g[1][1] * m.g[2][2] - m.g[1][2] * m.g[2][1]) -
                       m.g[0][1] * (m.g[1][0] * m.g[2][2] - m.g[1][2] * m.g[2][0]) +
                       m.g[0][2] * (m.g[1][0] * m.g[2][1] - m.g[1][1] * m.g[2][0]);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            // Taking the other two rows and columns in cyclic order builds the cofactor's sign in.
            // For i = 0, j = 1 this gives g12 g20 - g10 g22, already negated, so no separate
            // factor of -1 is needed.
            const int i1 = (i + 1) % 3, i2 = (i + 2) % 3, j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            m.inverse[j][i] = (m.g[i1][j1] * m.g[i2][j2] - m.g[i1][j2] * m.g[i2][j1]) / det;
        }
    return m;
}

// The squared length of v under the matrix given. In a cubic cell of edge 2.5, (1, 0, 0) gives
// 6.25 with the metric, and 0.16 with its inverse, so |h*| is 0.4.
double Quadratic(const double m[3][3], const std::array<double, 3>& v)
{
    double sum = 0;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            sum += v[i] * m[i][j] * v[j];
    return sum;
}

// The counterpart of one placed atom, kept in fractional coordinates so that the reference needs
// no Cartesian frame.
struct ReferenceAtom {
    std::string element;
    std::array<double, 3> u;   // fractional, from the centre
    bool surface = false;
};

using AtomKey = std::tuple<std::string, long, long, long>;

AtomKey KeyOf(const std::string& element, const std::array<double, 3>& u)
{
    // Rounding to a millionth lets places reached by two different calculations compare equal:
    // 0.13 becomes 130000. Nothing is wrapped into the cell, so the same site in two cells keeps
    // two keys.
    return {element, std::lround(u[0] * 1e6), std::lround(u[1] * 1e6), std::lround(u[2] * 1e6)};
}

// Every atom of a box of cells whose fractional place from the centre is inside every face at scale s.
std::vector<ReferenceAtom> BruteForce(const ParticleCase& c, double s, double nearest)
{
    const Metric metric = MetricOf(c.cell);
    double largest = 0;
    for (const Face& face : c.faces)
        largest = std::max(largest, face.distance);
    // A tolerance that grows with the particle. It keeps an atom lying exactly on a face inside,
    // whichever way rounding goes.
    const double slack = 1e-9 * s * largest;
    // Cells to search each way, with room to spare for skewed cells. At scale 8, distance 1 and
    // shortest edge 2.5, 4 * 8 / 2.5 = 12.8 rounds up to 13, and 2 more make 15.
    const int reach = static_cast<int>(std::ceil(4 * s * largest / std::min({c.cell[0], c.cell[1], c.cell[2]}))) + 2;
    std::vector<ReferenceAtom> kept;
    for (int i = -reach; i <= reach; ++i)
        for (int j = -reach; j <= reach; ++j)
            for (int k = -reach; k <= reach; ++k)
                for (const ListedAtom& atom : c.cellAtoms) {
                    // Measured from the chosen centre, since the faces' distances start there and
                    // not at the cell's origin.
                    const std::array<double, 3> u = {atom.f[0] + i - c.centreAt[0], atom.f[1] + j - c.centreAt[1],
                                                     atom.f[2] + k - c.centreAt[2]};
                    bool inside = true, surface = false;
                    for (const Face& face : c.faces) {
                        const double length = std::sqrt(Quadratic(metric.inverse, {double(face.h), double(face.k),
                                                                                   double(face.l)}));
                        // h . u divided by |h*| is the height along the face's normal in
                        // ångströms. For (1 0 0) of a cubic cell of edge 2.5, u = 1 gives 1 / 0.4
                        // = 2.5.
                        const double height = (face.h * u[0] + face.k * u[1] + face.l * u[2]) / length;
                        inside = inside && height <= s * face.distance + slack;
                        // An atom is at the surface when it lies less than one nearest-neighbour
                        // distance below some face. With the slack, an atom exactly that deep
                        // counts as interior.
                        surface = surface || s * face.distance - height < nearest - slack;
                    }
                    if (inside) {
                        // An atom kept near the edge of the box would mean that others may lie
                        // beyond it, so a short count fails here with its cause. EXPECT is used
                        // because GoogleTest's ASSERT needs a function returning void.
                        EXPECT_LT(std::max({std::fabs(u[0]), std::fabs(u[1]), std::fabs(u[2])}), reach - 1)
                            << c.name << ": the box is too small";
                        kept.push_back({atom.element, u, surface});
                    }
                }
    return kept;
}

// The shortest distance between two atoms, over a few cells each way.
double BruteNearest(const ParticleCase& c)
{
    const Metric metric = MetricOf(c.cell);
    double shortest = 1e300;
    for (const ListedAtom& p : c.cellAtoms)
        for (const ListedAtom& q : c.cellAtoms)
            for (int i = -2; i <= 2; ++i)
                for (int j = -2; j <= 2; ++j)
                    for (int k = -2; k <= 2; ++k) {
                        // The shifts by i, j and k apply to q alone, which covers relative places
                        // up to two cells apart.
                        const double d = std::sqrt(Quadratic(
                            metric.g, {q.f[0] - p.f[0] + i, q.f[1] - p.f[1] + j, q.f[2] - p.f[2] + k}));
                        // Leaves out an atom paired with itself at distance 0 but keeps its images
                        // in other cells. With one atom a cell, as in simple cubic, those images
                        // alone give the answer, 2.5.
                        if (d > 1e-6)
                            shortest = std::min(shortest, d);
                    }
    return shortest;
}

// Builds the library's crystal from the same cell and faces as the reference, keeping the faces in
// order.
HeldCrystal CrystalOf(const ParticleCase& c)
{
    std::vector<CrystalRow> rows;
    for (const Face& face : c.faces)
        rows.push_back({float(face.h), float(face.k), float(face.l), float(face.distance), 10});
    HeldResult made = CrystalFromRows(c.cell, rows);
    EXPECT_TRUE(made.ok()) << made.problem.message;
    return made.crystal;
}

std::string Fixture(const std::string& name)
{
    return std::string(QUANVEX_TEST_DATA) + "/structures/" + name;
}

std::string TextOf(const std::string& path)
{
    // Binary mode keeps line endings as they are, so the text can be compared later with a file
    // written from it.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Reads the sites, then has the space group fill the cell. The expectations here do not stop the
// function, so a failed read is reported and what was read is still returned.
AtomStructure StructureOf(const std::string& name)
{
    const StructureReader& reader = LinkedStructureReader();
    const StructureFile file = reader.readWithSites(Fixture(name), "");
    EXPECT_TRUE(file.ok()) << file.Message();
    AtomStructureResult read = AtomStructureOf(file, reader, SpglibDatabase());
    EXPECT_TRUE(read.ok()) << read.problem.message;
    return read.structure;
}

// The atoms of a particle in fractional coordinates of its own cell, with their surface flags.
std::map<AtomKey, bool> Fractional(const Particle& particle)
{
    // A Cartesian position dotted with the rows of the reciprocal cell gives its fractional
    // coordinates. That holds however the particle's axes are turned, as the cell is taken from
    // the particle itself.
    const Mat33 reciprocal = ReciprocalRows(particle.atoms.cell);
    std::map<AtomKey, bool> atoms;
    for (std::size_t a = 0; a < particle.atoms.positions.size(); ++a) {
        const Vec3& x = particle.atoms.positions[a];
        const AtomKey key = KeyOf(particle.atoms.elements[particle.atoms.elementOf[a]],
                                  {Dot(reciprocal[0], x), Dot(reciprocal[1], x), Dot(reciprocal[2], x)});
        // The map refuses a key it already holds, so an atom placed twice fails here instead of
        // disappearing into one entry.
        EXPECT_TRUE(atoms.emplace(key, particle.surface[a]).second) << "an atom placed twice";
    }
    return atoms;
}

// Each case first checks what the library starts from, the cell's atoms and the nearest distance,
// so that a fault there shows before the particle is compared. The particle is then held to the
// brute-force atoms, their surface flags, the totals and the size asked for.
TEST(ParticleAtoms, EachCaseKeepsExactlyTheAtomsABruteForceCountFindsInside)
{
    for (const ParticleCase& c : Cases) {
        SCOPED_TRACE(c.name);
        const AtomStructure structure = StructureOf(c.cif);
        // The cell's atoms, as the space group makes them, are the ones listed.
        std::vector<AtomKey> expanded, listed;
        for (const AtomSite& atom : structure.atoms)
            expanded.push_back(KeyOf(atom.element, atom.position));
        for (const ListedAtom& atom : c.cellAtoms)
            listed.push_back(KeyOf(atom.element, atom.f));
        // The order in which the space group makes the atoms is of no interest, but sorted
        // vectors, unlike sets, still show a duplicate.
        std::sort(expanded.begin(), expanded.end());
        std::sort(listed.begin(), listed.end());
        EXPECT_EQ(expanded, listed);
        const double nearest = BruteNearest(c);
        EXPECT_NEAR(structure.nearest, nearest, 1e-9);

        ParticleRequest request;
        request.centre = c.centre;
        if (c.diameter > 0)
            request.diameter = c.diameter;
        else
            request.count = c.count;
        const ParticleResult made = AtomsInCrystal(CrystalOf(c), structure, request);
        ASSERT_TRUE(made.ok()) << made.problem.message;
        const Particle& particle = made.particle;

        // The cell is the structure's, in whatever frame the positions are.
        const Metric metric = MetricOf(c.cell);
        // Dot products between edges do not change when the whole frame is turned, so this
        // compares shape and size without fixing an orientation.
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                EXPECT_NEAR(Dot(particle.atoms.cell[i], particle.atoms.cell[j]), metric.g[i][j], 1e-9);

        // The reference uses the scale the library reports, so this shows only that the atoms fit
        // that scale; whether the scale itself is right is checked at the end of the loop and in
        // the next two tests.
        const std::vector<ReferenceAtom> reference = BruteForce(c, particle.scale, nearest);
        std::map<AtomKey, bool> expected;
        std::map<std::string, std::size_t> counts;
        for (const ReferenceAtom& atom : reference) {
            expected.emplace(KeyOf(atom.element, atom.u), atom.surface);
            ++counts[atom.element];
        }
        // Compares places, elements and surface flags at once: a missing atom, an extra one or a
        // wrong flag makes the maps differ.
        EXPECT_EQ(Fractional(particle), expected);
        // Copied into a map so that the order in which the particle lists its elements plays no
        // part.
        std::map<std::string, std::size_t> reported(particle.counts.begin(), particle.counts.end());
        EXPECT_EQ(reported, counts);
        EXPECT_EQ(particle.surfaceAtoms,
                  static_cast<std::size_t>(std::count_if(reference.begin(), reference.end(),
                                                         [](const ReferenceAtom& a) { return a.surface; })));
        // The particles are large enough to have an interior, so a flag set on none or on all of
        // the atoms is wrong.
        EXPECT_GT(particle.surfaceAtoms, 0u);
        EXPECT_LT(particle.surfaceAtoms, particle.atoms.positions.size());

        if (c.count > 0) {
            // At least the count, and fewer just below the scale found.
            EXPECT_GE(particle.atoms.positions.size(), static_cast<std::size_t>(c.count));
            // Shows that the scale is the smallest that will do. The step of 1e-7 is well above
            // the 1e-9 slack, so atoms lying on a face at the found scale drop out.
            EXPECT_LT(BruteForce(c, particle.scale * (1 - 1e-7), nearest).size(), static_cast<std::size_t>(c.count));
        } else {
            EXPECT_NEAR(particle.diameter, c.diameter, 1e-12 * c.diameter);
        }
    }
}

// The particle of a case's crystal and structure, asked for anew.
ParticleResult ParticleOf(const ParticleCase& c, const ParticleRequest& request)
{
    return AtomsInCrystal(CrystalOf(c), StructureOf(c.cif), request);
}

// The diameter is that of the sphere of the particle's volume: a cube's (2 s d)^3.
TEST(ParticleAtoms, TheScaleOfADiameterIsThatOfTheSphereOfTheSameVolume)
{
    ParticleRequest request;
    request.diameter = 3.7;
    const ParticleResult made = ParticleOf(Cases[0], request);
    ASSERT_TRUE(made.ok()) << made.problem.message;
    // The cube reaches s each way from its centre. For 3.7 nm, or 37 ångströms, the edge comes to
    // about 29.82 and the scale to about 14.91.
    const double edge = 2 * made.particle.scale;   // d = 1
    EXPECT_NEAR(2 * std::cbrt(3 * edge * edge * edge / (4 * std::numbers::pi)), 37.0, 1e-10);
}

// A shell of equivalent atoms enters together: asking for 8 atoms of a simple
// cubic cube gives the 27 of a cube one cell from its centre each way.
TEST(ParticleAtoms, ACountReachesTheWholeShellAtTheSmallestScale)
{
    ParticleRequest request;
    request.count = 8;
    const ParticleResult made = ParticleOf(Cases[4], request);
    ASSERT_TRUE(made.ok()) << made.problem.message;
    EXPECT_EQ(made.particle.atoms.positions.size(), 27u);
    // One cell edge: just below it the centre atom is alone, and at it the neighbours along the
    // axes, edges and corners all come in.
    EXPECT_NEAR(made.particle.scale, 2.5, 1e-8);
    // All but the centre atom. It lies 2.5 below each face, which equals the nearest distance, and
    // only a smaller depth counts as surface.
    EXPECT_EQ(made.particle.surfaceAtoms, 26u);
}

// An unset diameter or count means that it was not asked for, which differs from 0; both are
// refused, with different words.
struct RefusalCase {
    const char* name;
    std::vector<Face> faces;
    std::optional<double> diameter;
    std::optional<long long> count;
    std::string centre;
    ProblemKind kind;
    const char* words;   // in the message
};

TEST(ParticleAtoms, RefusesWhatMakesNoParticle)
{
    // With no (0 0 -1) face the region runs on without end in one direction. The crystal is still
    // made, and the refusal must come when atoms are asked for.
    const std::vector<Face> open = Form({{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}}, 1.0);
    std::vector<Face> offCentre = Cube;
    // At scale s the cube now spans x from -2s to -0.5s. It is closed and has a volume, but the
    // centre stays outside at any scale above 0.
    offCentre[0].distance = -0.5;
    offCentre[1].distance = 2;
    // A request wrong in itself is a Usage problem; one that fails because of the crystal is
    // BadInput. For the 200 nm case, the cube's edge of about 1612 ångströms is some 286 cells of
    // 5.6402, and with 8 atoms a cell that makes about 187 million, far over the limit.
    const RefusalCase refusals[] = {
        {"neither size nor count", Cube, std::nullopt, std::nullopt, "", ProblemKind::Usage, "one of size"},
        {"both", Cube, 2.0, 10, "", ProblemKind::Usage, "not both"},
        {"a diameter of 0", Cube, 0.0, std::nullopt, "", ProblemKind::Usage, "above 0 nm"},
        {"a negative diameter", Cube, -1.0, std::nullopt, "", ProblemKind::Usage, "above 0 nm"},
        {"a diameter that is no number", Cube, std::nan(""), std::nullopt, "", ProblemKind::Usage, "above 0 nm"},
        {"a count of 0", Cube, std::nullopt, 0, "", ProblemKind::Usage, "from 1 to 10000000"},
        {"a count above the most", Cube, std::nullopt, 10'000'001, "", ProblemKind::Usage, "from 1 to 10000000"},
        {"a centre that is no site", Cube, 2.0, std::nullopt, "Xx9", ProblemKind::Usage, "its sites are Na1, Cl1"},
        {"an open crystal", open, 2.0, std::nullopt, "", ProblemKind::BadInput, "no atoms placed"},
        {"too many atoms", Cube, 200.0, std::nullopt, "", ProblemKind::BadInput, "at most 10000000"},
        {"a count with the centre outside", offCentre, std::nullopt, 50, "", ProblemKind::BadInput,
         "centre inside every face"},
    };
    const AtomStructure structure = StructureOf(RockSalt);
    for (const RefusalCase& r : refusals) {
        SCOPED_TRACE(r.name);
        std::vector<CrystalRow> rows;
        for (const Face& face : r.faces)
            rows.push_back({float(face.h), float(face.k), float(face.l), float(face.distance), 10});
        HeldResult crystal = CrystalFromRows(RockSaltCell, rows);
        ASSERT_TRUE(crystal.ok()) << crystal.problem.message;
        ParticleRequest request{r.diameter, r.count, r.centre, {}};
        const ParticleResult made = AtomsInCrystal(crystal.crystal, structure, request);
        EXPECT_EQ(made.problem.kind, r.kind) << made.problem.message;
        // Only a telling part of the wording is required, so the rest of a message may change, but
        // it must stay on one line.
        EXPECT_NE(made.problem.message.find(r.words), std::string::npos) << made.problem.message;
        EXPECT_EQ(made.problem.message.find('\n'), std::string::npos);
    }
}

// The element of a site from its type symbol, else its label; the structure's refusals.
TEST(ParticleAtoms, ReadsTheSitesOfAFileAndRefusesAFileWithout)
{
    struct SiteCase {
        const char* columns;   // label and type symbol columns
        const char* row;
        const char* element;   // "" when refused
    };
    // A type symbol wins over the label, loses its charge and may be in capitals. From a label
    // alone the case of letters decides: Ca1 is calcium but CA1 is carbon, as in the atom names of
    // proteins.
    const SiteCase sites[] = {
        {"_atom_site_label\n_atom_site_type_symbol\n", "A1 Na1+", "Na"},
        {"_atom_site_label\n_atom_site_type_symbol\n", "A1 NA", "Na"},
        {"_atom_site_label\n_atom_site_type_symbol\n", "A1 O2-", "O"},
        {"_atom_site_label\n", "Cl2", "Cl"},
        {"_atom_site_label\n", "CA1", "C"},
        {"_atom_site_label\n", "Ca1", "Ca"},
        {"_atom_site_label\n", "Q1", ""},
        {"_atom_site_type_symbol\n", "Fe", "Fe"},
    };
    ScratchDirectory here;
    for (const SiteCase& s : sites) {
        SCOPED_TRACE(s.row);
        // The bracketed digit in 0.2(3) is the uncertainty in CIF notation; the position expected
        // below is plain 0.2.
        here.Write("site.cif", std::string("data_x\n_cell_length_a 3\n_cell_length_b 3\n_cell_length_c 3\nloop_\n") +
                                   s.columns + "_atom_site_fract_x\n_atom_site_fract_y\n_atom_site_fract_z\n" + s.row +
                                   " 0.1 0.2(3) 0.3\n");
        const StructureFile file = LinkedStructureReader().readWithSites("site.cif", "");
        if (*s.element == '\0') {
            EXPECT_NE(file.Message().find("names no element"), std::string::npos) << file.Message();
            continue;
        }
        ASSERT_TRUE(file.ok()) << file.Message();
        ASSERT_EQ(file.sites.size(), 1u);
        EXPECT_EQ(file.sites[0].element, s.element);
        EXPECT_EQ(file.sites[0].position, (std::array<double, 3>{0.1, 0.2, 0.3}));
    }
    // 1e300 is a valid number, so reading it succeeds; it is refused for its size, and the message
    // names the site and the column.
    here.Write("far.cif", "data_x\n_cell_length_a 3\n_cell_length_b 3\n_cell_length_c 3\nloop_\n_atom_site_label\n"
                          "_atom_site_fract_x\n_atom_site_fract_y\n_atom_site_fract_z\nNa1 0 1e300 0\n");
    EXPECT_EQ(LinkedStructureReader().readWithSites("far.cif", "").Message(),
              "far.cif: the atom site Na1 lies too far out: _atom_site_fract_y is 1e+300");
    here.Write("empty.cif", "data_x\n_cell_length_a 3\n_cell_length_b 3\n_cell_length_c 3\n");
    const StructureFile empty = LinkedStructureReader().readWithSites("empty.cif", "");
    EXPECT_EQ(empty.Message(), "empty.cif: has no atom sites (_atom_site_fract_x, _y, _z) in block x");
    // The same file is accepted when no sites are asked for, so files that give only a cell stay
    // readable.
    EXPECT_TRUE(LinkedStructureReader().read("empty.cif", "").ok());
}

// A macromolecular file's Cartesian coordinates come back fractional.
TEST(ParticleAtoms, ReadsTheCartesianAtomsOfTheFirstModelOfAnMmcifFile)
{
    ScratchDirectory here;
    // Dividing by the edges 10, 20 and 40 puts the first atom at 0.1 on each axis. The third atom
    // belongs to model 2 and must be left out, and the label CA must not turn carbon into calcium.
    here.Write("small.mmcif", R"(data_small
_cell.length_a 10
_cell.length_b 20
_cell.length_c 40
_cell.angle_alpha 90
_cell.angle_beta 90
_cell.angle_gamma 90
loop_
_atom_site.group_PDB
_atom_site.id
_atom_site.type_symbol
_atom_site.label_atom_id
_atom_site.Cartn_x
_atom_site.Cartn_y
_atom_site.Cartn_z
_atom_site.occupancy
_atom_site.pdbx_PDB_model_num
ATOM 1 C CA 1.0 2.0 4.0 1.00 1
ATOM 2 O O 5.0 5.0 10.0 0.50 1
ATOM 3 C CA 9.0 9.0 9.0 1.00 2
)");
    const StructureFile file = LinkedStructureReader().readWithSites("small.mmcif", "");
    ASSERT_TRUE(file.ok()) << file.Message();
    ASSERT_EQ(file.sites.size(), 2u);
    EXPECT_EQ(file.sites[0].element, "C");
    EXPECT_EQ(file.sites[0].label, "CA");
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(file.sites[0].position[static_cast<std::size_t>(i)], 0.1, 1e-12);
    EXPECT_EQ(file.sites[1].occupancy, 0.5);
}

// Outputs: never over an input, an ending that names a kind, and a PDB whose columns hold the positions.
TEST(ParticleAtoms, WritesBesideItsInputsAndRefusesWhatItCannotWrite)
{
    ScratchDirectory here;
    const std::string rockSalt = TextOf(Fixture(RockSalt));
    here.Write("structure.cif", rockSalt);
    // One sodium atom: the second list holds, for each atom, an index into the list of elements.
    AtomList atoms{{"Na"}, {0}, {{1, 2, 3}}, {Vec3{5, 0, 0}, Vec3{0, 5, 0}, Vec3{0, 0, 5}}};
    const std::string inputs[] = {"", "structure.cif"};
    EXPECT_EQ(WriteParticle(atoms, "structure.cif", std::nullopt, inputs).kind, ProblemKind::Usage);
    // A refusal must come before the file is opened for writing, as opening it would already have
    // emptied the input.
    EXPECT_EQ(here.Read("structure.cif"), rockSalt);
    EXPECT_EQ(WriteParticle(atoms, "particle.txt", std::nullopt, inputs).kind, ProblemKind::Usage);
    // A kind given outright makes up for an ending that names none. An XYZ file starts with the
    // number of atoms, here 1.
    EXPECT_TRUE(WriteParticle(atoms, "particle.txt", AtomFileKind::Xyz, inputs).ok());
    EXPECT_EQ(here.Read("particle.txt").substr(0, 2), "1\n");
    // A PDB coordinate has eight columns with three decimals, and -1000.500 needs nine. The write
    // must fail and leave no file behind.
    atoms.positions[0] = {-1000.5, 0, 0};
    const Problem far = WriteParticle(atoms, "far.pdb", std::nullopt, inputs);
    EXPECT_EQ(far.kind, ProblemKind::BadInput) << far.message;
    EXPECT_FALSE(std::filesystem::exists(here.path() / "far.pdb"));
}

// Serial numbers past five digits go on in hybrid-36, in their five columns.
TEST(ParticleAtoms, PdbSerialsBeyondFiveDigitsAreHybrid36)
{
    AtomList atoms;
    atoms.elements = {"O"};
    // 100001 atoms is the smallest number that goes two past the last five-digit serial, 99999.
    // They can share one place, as only the numbering is tested.
    atoms.elementOf.assign(100001, 0);
    atoms.positions.assign(100001, Vec3{0, 0, 0});
    std::string problem;
    const std::string text = EncodePdb(atoms, problem);
    ASSERT_TRUE(problem.empty());
    std::vector<std::string> lines;
    // Cuts the text at each newline; anything after the last one would be dropped, so the END
    // record must end in a newline to be seen.
    for (std::size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    // Two records come before the atoms, so atom n is on lines[n + 1]: atom 99999 on lines[100000]
    // and atom 100000, the first in hybrid-36, on the next. The last atom is on lines[100002],
    // just before END.
    EXPECT_EQ(lines[2].substr(0, 11), "HETATM    1");
    EXPECT_EQ(lines[100000].substr(0, 11), "HETATM99999");
    EXPECT_EQ(lines[100001].substr(0, 11), "HETATMA0000");
    EXPECT_EQ(lines[100003], "END");
    // Checked on a plain and a hybrid-36 serial, as a serial one character too wide would shift
    // all the columns after it. The element stands right-aligned in columns 77 and 78.
    for (const std::size_t n : {std::size_t{2}, std::size_t{100001}}) {
        EXPECT_EQ(lines[n].size(), 80u);
        EXPECT_EQ(lines[n].substr(76, 2), " O");
    }
}

} // namespace
} // namespace quanvex
