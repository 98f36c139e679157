// Paper nets folded back by numbers: every face of the net is congruent to
// the crystal's face at the net's scale and seen from outside (not
// mirrored), every fold turns its face by the angle between the two faces'
// normals onto the crystal's face, no two faces or tabs of a page overlap,
// every edge is folded or cut once, and each cut carries one number and one
// tab at least NetTabLowest deep, or none. Over the bundled examples and seeded random crystals of every kind.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "export/net_layout.h"
#include "export/net_words.h"
#include "export/paper_net.h"
#include "export/solid.h"
#include "model/crystal_builder.h"
#include "model/miller_label.h"
#include "tests/construction/random_crystals.h"
#include "tests/model/scratch_directory.h"

#ifndef QUANVEX_SANITIZED
#define QUANVEX_SANITIZED 0
#endif

namespace quanvex {
namespace {

using testing::CrystalKind;
using testing::ScratchDirectory;

constexpr double Millimetre = 0.01;   // how near a folded corner must come to the crystal's

// Rodrigues: v turned by angle about the unit axis through origin.
Vec3 Turn(const Vec3& v, const Vec3& origin, const Vec3& axis, double angle)
{
    const Vec3 p = Sub(v, origin);
    const Vec3 turned = Add(Add(Scaled(p, std::cos(angle)), Scaled(Cross(axis, p), std::sin(angle))),
                           Scaled(axis, Dot(axis, p) * (1 - std::cos(angle))));
    return Add(turned, origin);
}

// The page's y runs down; turned back so the faces run counter-clockwise as seen from outside.
Point2 Up(const Point2& p) { return {p[0], -p[1]}; }

double SignedArea(const std::vector<Point2>& polygon)
{
    double area = 0;
    for (std::size_t k = 0; k < polygon.size(); ++k) {
        const Point2& p = polygon[k];
        const Point2& q = polygon[(k + 1) % polygon.size()];
        area += p[0] * q[1] - q[0] * p[1];
    }
    return area / 2;
}

// The common part of two convex polygons (Sutherland-Hodgman), both made counter-clockwise.
double CommonArea(std::vector<Point2> a, std::vector<Point2> b)
{
    if (SignedArea(a) < 0)
        std::reverse(a.begin(), a.end());
    if (SignedArea(b) < 0)
        std::reverse(b.begin(), b.end());
    std::vector<Point2> clipped = a;
    for (std::size_t k = 0; k < b.size() && !clipped.empty(); ++k) {
        const Point2& p = b[k];
        const Point2& q = b[(k + 1) % b.size()];
        const auto side = [&](const Point2& v) { return (q[0] - p[0]) * (v[1] - p[1]) - (q[1] - p[1]) * (v[0] - p[0]); };
        std::vector<Point2> kept;
        for (std::size_t i = 0; i < clipped.size(); ++i) {
            const Point2& s = clipped[i];
            const Point2& e = clipped[(i + 1) % clipped.size()];
            const double ss = side(s), se = side(e);
            if (ss >= 0)
                kept.push_back(s);
            if ((ss >= 0) != (se >= 0)) {
                const double t = ss / (ss - se);
                kept.push_back({s[0] + t * (e[0] - s[0]), s[1] + t * (e[1] - s[1])});
            }
        }
        clipped = std::move(kept);
    }
    return clipped.size() < 3 ? 0.0 : std::abs(SignedArea(clipped));
}

struct Checked {
    std::string refused;   // why no net was made
    int pieces = 0;
    int pages = 0;
};

// The net of the solid laid out on the paper (A4 unless named) at size (0: the largest), folded back.
void FoldBack(const Solid& unitSolid, double size, const std::string& name, Checked& checked, const char* paper = "a4")
{
    const PaperNet net = UnfoldSolid(unitSolid);
    if (!net.ok()) {
        checked.refused = net.problem;
        return;
    }
    const LaidOutNet laid = LayOutNet(net, *PaperNamed(paper), size);
    EXPECT_TRUE(laid.ok()) << name << ": " << laid.problem;
    if (!laid.ok())
        return;
    checked.pieces = laid.net.pieces;
    checked.pages = laid.pages;
    const double scale = laid.modelSize / net.width;
    const auto corner = [&](std::uint32_t v) { return Scaled(unitSolid.vertices[v], scale); };
    // Every face is in the net once; a plane the description names twice is one face.
    std::set<int> inNet;
    for (const NetFace& face : laid.net.faces)
        EXPECT_TRUE(inNet.insert(face.face).second) << name << ": face " << face.face << " twice";
    for (const SolidFace& face : unitSolid.faces)
        EXPECT_TRUE(inNet.count(face.face) || std::any_of(unitSolid.faces.begin(), unitSolid.faces.end(), [&](const SolidFace& other) {
            // a face whose corners are all a larger face's lies on it
            const bool within = std::all_of(face.corners.begin(), face.corners.end(), [&](std::uint32_t v) {
                return std::find(other.corners.begin(), other.corners.end(), v) != other.corners.end();
            });
            return inNet.count(other.face) && (Dot(other.normal, face.normal) > 1 - 1e-9 || within);
        })) << name << ": face " << face.face << " is not in the net";

    // Each face congruent, not mirrored.
    for (const NetFace& face : laid.net.faces) {
        std::vector<Point2> up;
        for (const Point2& p : face.at)
            up.push_back(Up(p));
        EXPECT_GT(SignedArea(up), 0) << name << ": face " << face.face << " is mirrored";
        for (std::size_t k = 0; k < up.size(); ++k)
            for (std::size_t l = k + 1; l < up.size(); ++l) {
                const double flat = std::hypot(up[k][0] - up[l][0], up[k][1] - up[l][1]);
                const double solid = Length(Sub(corner(face.corners[k]), corner(face.corners[l])));
                ASSERT_NEAR(flat, solid, Millimetre) << name << ": face " << face.face;
            }
    }

    // Folding: each piece from a face laid in its place, every child turned
    // about its fold by the angle between the faces' normals must land on its face.
    std::map<int, const SolidFace*> solidFace;
    for (const SolidFace& f : unitSolid.faces)
        solidFace[f.face] = &f;
    std::vector<std::vector<Vec3>> folded(laid.net.faces.size());
    std::vector<bool> placed(laid.net.faces.size(), false);
    for (std::size_t f = 0; f < laid.net.faces.size(); ++f) {
        const NetFace& face = laid.net.faces[f];
        bool root = true;
        for (const NetFold& fold : laid.net.folds)
            root = root && fold.child != static_cast<int>(f);
        if (!root)
            continue;
        for (std::uint32_t v : face.corners)
            folded[f].push_back(corner(v));
        placed[f] = true;
    }
    std::set<std::pair<std::uint32_t, std::uint32_t>> folds;
    for (bool progress = true; progress;) {
        progress = false;
        for (const NetFold& fold : laid.net.folds) {
            const std::size_t parent = static_cast<std::size_t>(fold.parent), child = static_cast<std::size_t>(fold.child);
            if (!placed[parent] || placed[child])
                continue;
            progress = placed[child] = true;
            folds.insert(std::minmax(fold.from, fold.to));
            const NetFace& p = laid.net.faces[parent];
            const NetFace& c = laid.net.faces[child];
            // The parent's plane in 3D, mapped from its place in the net. Each fold is
            // checked from the parent's true place (folded so far it lands there, by
            // the fold before), so that single-precision corners add up no error.
            // Its frame runs to its farthest corner: a short edge's direction is rounded.
            std::size_t far = 1;
            for (std::size_t k = 2; k < p.corners.size(); ++k)
                if (Length(Sub(corner(p.corners[k]), corner(p.corners[0]))) > Length(Sub(corner(p.corners[far]), corner(p.corners[0]))))
                    far = k;
            const Point2 p0 = Up(p.at[0]), p1 = Up(p.at[far]);
            const Vec3 q0 = corner(p.corners[0]);
            const Vec3 n3 = solidFace[p.face]->normal;
            const Vec3 along = Sub(corner(p.corners[far]), q0);
            const Vec3 u3 = Normalized(Sub(along, Scaled(n3, Dot(along, n3))));
            const Vec3 v3 = Cross(n3, u3);
            const double ux = p1[0] - p0[0], uy = p1[1] - p0[1], ul = std::hypot(ux, uy);
            const auto flat = [&](const Point2& at) {
                const Point2 a = Up(at);
                const double x = ((a[0] - p0[0]) * ux + (a[1] - p0[1]) * uy) / ul;
                const double y = (-(a[0] - p0[0]) * uy + (a[1] - p0[1]) * ux) / ul;
                return Add(q0, Add(Scaled(u3, x), Scaled(v3, y)));
            };
            // The fold turns the parent's normal onto the child's, about the edge.
            const Vec3 from = corner(fold.from), to = corner(fold.to);
            const Vec3 axis = Normalized(Sub(to, from));
            const Vec3 nc = solidFace[c.face]->normal;
            const double angle = std::atan2(Dot(Cross(n3, nc), axis), Dot(n3, nc));
            // Seen from the printed side the child turns back, behind the paper.
            EXPECT_GT(angle, 0) << name << ": a fold between faces " << p.face << " and " << c.face
                                << " turns the wrong way";
            for (std::size_t k = 0; k < c.corners.size(); ++k) {
                const Vec3 landed = Turn(flat(c.at[k]), from, axis, angle);
                folded[child].push_back(landed);
                // A fold's direction is known to the rounding of its corners over its length.
                const double slack = 1e-6 * laid.modelSize * Length(Sub(flat(c.at[k]), from)) / Length(Sub(to, from));
                ASSERT_LT(Length(Sub(landed, corner(c.corners[k]))), Millimetre + slack)
                    << name << ": face " << c.face << " folded off its place";
            }
        }
    }
    EXPECT_TRUE(std::all_of(placed.begin(), placed.end(), [](bool b) { return b; })) << name << ": a face is not reached";

    // Every edge folded or cut, once; every cut one tab on its copy of the edge and one number.
    std::set<std::pair<std::uint32_t, std::uint32_t>> edges;
    for (const NetFace& f : laid.net.faces)   // a corner on another face's edge splits that edge
        for (std::size_t k = 0; k < f.corners.size(); ++k)
            edges.insert(std::minmax(f.corners[k], f.corners[(k + 1) % f.corners.size()]));
    std::set<std::pair<std::uint32_t, std::uint32_t>> cut;
    std::set<int> numbers;
    for (const NetCut& c : laid.net.cuts) {
        EXPECT_TRUE(cut.insert(std::minmax(c.from, c.to)).second) << name << ": an edge with two tabs";
        EXPECT_TRUE(numbers.insert(c.number).second) << name << ": number " << c.number << " twice";
        EXPECT_EQ(folds.count(std::minmax(c.from, c.to)), 0u) << name << ": a folded edge with a tab";
        const NetFace& face = laid.net.faces[static_cast<std::size_t>(c.tabFace)];
        const std::size_t k = static_cast<std::size_t>(
            std::find(face.corners.begin(), face.corners.end(), c.from) - face.corners.begin());
        ASSERT_LT(k, face.corners.size()) << name;
        EXPECT_EQ(face.corners[(k + 1) % face.corners.size()], c.to) << name;
        // The tab's base lies on the edge, in its direction.
        const Point2& p = face.at[k];
        const Point2& q = face.at[(k + 1) % face.corners.size()];
        const double length = std::hypot(q[0] - p[0], q[1] - p[1]);
        for (const Point2& base : {c.tab[0], c.tab[1]}) {
            EXPECT_LT(std::abs((q[0] - p[0]) * (base[1] - p[1]) - (q[1] - p[1]) * (base[0] - p[0])) / length, 1e-6) << name;
            const double along = ((q[0] - p[0]) * (base[0] - p[0]) + (q[1] - p[1]) * (base[1] - p[1])) / length;
            EXPECT_GE(along, -1e-6) << name;
            EXPECT_LE(along, length + 1e-6) << name;
        }
        EXPECT_GT((q[0] - p[0]) * (c.tab[1][0] - c.tab[0][0]) + (q[1] - p[1]) * (c.tab[1][1] - c.tab[0][1]), 0) << name;
        // A tab deep enough to glue, or none: the edge's copy on the tab's face then cut.
        if (c.hasTab) {
            EXPECT_GE(TabHeight(c), NetTabLowest - 1e-9) << name;
            EXPECT_LE(TabHeight(c), NetTabHighest + 1e-9) << name;
        } else {
            EXPECT_EQ(TabHeight(c), 0.0) << name;
            EXPECT_NEAR(std::hypot(c.tab[1][0] - c.tab[0][0], c.tab[1][1] - c.tab[0][1]), length, 1e-6) << name;
        }
    }
    EXPECT_EQ(cut.size() + folds.size(), edges.size()) << name;
    EXPECT_EQ(numbers.empty() ? 0 : *numbers.rbegin(), static_cast<int>(numbers.size())) << name;

    // Nothing of a page overlaps, and everything is inside its margins.
    std::vector<std::vector<std::vector<Point2>>> onPage(static_cast<std::size_t>(laid.pages));
    for (const NetFace& face : laid.net.faces)
        onPage[static_cast<std::size_t>(laid.pageOfPiece[static_cast<std::size_t>(face.piece)])].push_back(face.at);
    for (const NetCut& c : laid.net.cuts)
        if (c.hasTab)
            onPage[static_cast<std::size_t>(
                   laid.pageOfPiece[static_cast<std::size_t>(laid.net.faces[static_cast<std::size_t>(c.tabFace)].piece)])]
            .push_back({c.tab.begin(), c.tab.end()});
    for (const auto& polygons : onPage)
        for (std::size_t i = 0; i < polygons.size(); ++i) {
            for (const Point2& p : polygons[i]) {
                EXPECT_GE(p[0], NetMargin - 1e-6) << name;
                EXPECT_LE(p[0], laid.paper.width - NetMargin + 1e-6) << name;
                EXPECT_GE(p[1], NetMargin + NetTitleBand - 1e-6) << name;
                EXPECT_LE(p[1], laid.paper.height - NetMargin + 1e-6) << name;
            }
            for (std::size_t j = i + 1; j < polygons.size(); ++j)
                ASSERT_LT(CommonArea(polygons[i], polygons[j]), 1e-6) << name << ": polygons " << i << " and " << j
                                                                      << " overlap";
        }
}

std::unique_ptr<CrystalModel> Built(const std::string& path)
{
    auto model = std::make_unique<CrystalModel>();
    const LoadResult result = BuildCrystalAt(*model, path, ScratchFiles::Private);
    EXPECT_TRUE(result.ok()) << path << ": " << result.error.Message();
    return result.ok() ? std::move(model) : nullptr;
}

TEST(PaperNet, EveryExampleFoldsBackIntoItsCrystal)
{
    ScratchDirectory here;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(QUANVEX_SOURCE_DIR) / "examples/SHAPE")) {
        const std::unique_ptr<CrystalModel> model = Built(entry.path().string());
        ASSERT_TRUE(model);
        const SolidResult made = MakeSolid(*model, false, 0.0);
        ASSERT_TRUE(made.ok()) << made.problem;
        const std::string name = entry.path().filename().string();
        Checked largest, small;
        FoldBack(made.solid, 0, name, largest);
        FoldBack(made.solid, 40, name + " at 40 mm", small);
        EXPECT_EQ(largest.refused, "") << name;
        if (HasFatalFailure())
            return;
        EXPECT_LE(small.pages, largest.pages) << name;
        std::printf("%s: %zu faces, %d piece(s)\n", name.c_str(), made.solid.faces.size(), largest.pieces);
    }
}

TEST(PaperNet, RandomCrystalsFoldBack)
{
    constexpr int Seeds = QUANVEX_SANITIZED ? 4 : 30;
    const CrystalKind kinds[] = {CrystalKind::Plain,         CrystalKind::ShortEdges, CrystalKind::SmallFace,
                                 CrystalKind::ThroughCorner, CrystalKind::AlongEdge,  CrystalKind::NearParallel,
                                 CrystalKind::DonnayHarker,  CrystalKind::ManyFaces};
    std::map<int, int> byPieces;
    for (CrystalKind kind : kinds)
        for (int seed = 1; seed <= (kind == CrystalKind::ManyFaces ? Seeds / 3 : Seeds); ++seed) {
            const testing::RandomCrystal crystal =
                testing::MakeRandomCrystal({static_cast<std::uint64_t>(seed), kind, seed % 2 ? 1.0 : 1e3});
            ScratchDirectory here;
            here.Write("SHAPE/R.IND", crystal.description);
            const std::unique_ptr<CrystalModel> model = Built("SHAPE/R.IND");
            ASSERT_TRUE(model) << crystal.name;
            const SolidResult made = MakeSolid(*model, false, 0.0);
            if (!made.ok())
                continue;   // an open crystal has no net, as it has no model
            Checked checked;
            FoldBack(made.solid, 0, crystal.name, checked);
            // Every closed crystal has a net, planes through its corners and edges or named twice too.
            EXPECT_EQ(checked.refused, "") << crystal.name;
            ++byPieces[checked.pieces];
            if (HasFatalFailure())
                return;
        }
    for (const auto& [pieces, crystals] : byPieces)
        std::printf("%d crystals in %d piece(s)\n", crystals, pieces);
}

// A cubic crystal of every face of the given forms, {hkl} as all its signed permutations, at distances near 1.
std::string CubicCrystal(const std::vector<std::pair<std::array<int, 3>, double>>& forms)
{
    std::set<std::array<int, 3>> faces;
    std::string lines;
    for (const auto& [hkl, distance] : forms) {
        std::array<int, 3> p = hkl;
        std::sort(p.begin(), p.end());
        do
            for (int signs = 0; signs < 8; ++signs) {
                const std::array<int, 3> face = {signs & 1 ? -p[0] : p[0], signs & 2 ? -p[1] : p[1], signs & 4 ? -p[2] : p[2]};
                if (faces.insert(face).second)
                    lines += std::to_string(face[0]) + " " + std::to_string(face[1]) + " " + std::to_string(face[2]) + " " +
                             std::to_string(distance) + " 12\n";
            }
        while (std::next_permutation(p.begin(), p.end()));
    }
    return "10 10 10 90 90 90\n" + std::to_string(faces.size()) + "\n" + lines;
}

// Many faces meeting at nearly flat corners leave little room for tabs:
// these nets fold back and take no more pieces than they do now.
TEST(PaperNet, ManyFacedCrystalsUnfoldInFewPieces)
{
    ScratchDirectory here;
    here.Write("SHAPE/M98.IND", CubicCrystal({{{3, 2, 1}, 1.0}, {{2, 1, 1}, 1.0}, {{1, 1, 0}, 1.02}, {{1, 0, 0}, 1.03}, {{1, 1, 1}, 1.01}}));
    const struct {
        std::string path;
        std::size_t faces;
        int mostPieces;
    } cases[] = {
        {std::string(QUANVEX_SOURCE_DIR) + "/examples/SHAPE/GARNET.IND", 36, 4},
        {"SHAPE/M98.IND", 98, 8},
    };
    for (const auto& c : cases) {
        const std::unique_ptr<CrystalModel> model = Built(c.path);
        ASSERT_TRUE(model);
        const SolidResult made = MakeSolid(*model, false, 0.0);
        ASSERT_TRUE(made.ok()) << made.problem;
        ASSERT_EQ(made.solid.faces.size(), c.faces) << c.path;
        Checked checked;
        FoldBack(made.solid, 0, c.path, checked);
        if (HasFatalFailure())
            return;
        std::printf("%s: %zu faces, %d piece(s)\n", c.path.c_str(), c.faces, checked.pieces);
        EXPECT_LE(checked.pieces, c.mostPieces) << c.path;
    }
}

// The net's size is the folded model's largest distance between two corners:
// on a triclinic crystal, whose farthest corners lie along none of its axes,
// the faces laid out at 60 mm fold back (FoldBack) into a model 60 mm across,
// wider than its box along x, y and z.
TEST(PaperNet, ItsSizeIsTheLargestDistanceBetweenTwoCornersOfTheFoldedModel)
{
    ScratchDirectory here;
    here.Write("SHAPE/TRICLINIC.IND", "8.1 12.8 7.2 94.3 116.6 87.7\n10\n0 1 0 0.6 1\n0 -1 0 0.6 1\n0 0 1 0.9 2\n"
                                      "0 0 -1 0.9 2\n1 1 0 1 3\n-1 -1 0 1 3\n1 -1 0 1 4\n-1 1 0 1 4\n-1 0 1 1 5\n1 0 -1 1 5\n");
    const std::unique_ptr<CrystalModel> model = Built("SHAPE/TRICLINIC.IND");
    ASSERT_TRUE(model);
    const Solid solid = MakeSolid(*model, false, 0.0).solid;
    const PaperNet net = UnfoldSolid(solid);
    ASSERT_TRUE(net.ok()) << net.problem;
    EXPECT_NEAR(net.width, Diameter(solid), 1e-12);
    const LaidOutNet laid = LayOutNet(net, *PaperNamed("a4"), 60);
    ASSERT_TRUE(laid.ok()) << laid.problem;
    const double scale = laid.modelSize / net.width;
    EXPECT_NEAR(Diameter(solid) * scale, 60, 1e-9);
    EXPECT_LT(LargestWidth(solid) * scale, 57);
    Checked checked;
    FoldBack(solid, 60, "triclinic at 60 mm", checked);
}

// A net larger than the page as it was unfolded is cut apart along folds into
// pieces that each fit a page; it is refused only where a face with its tabs
// does not fit, naming the largest size that does.
TEST(PaperNet, ANetLargerThanThePageIsCutIntoPiecesThatFit)
{
    ScratchDirectory here;
    const std::unique_ptr<CrystalModel> model = Built(std::string(QUANVEX_SOURCE_DIR) + "/examples/SHAPE/CUBE.IND");
    ASSERT_TRUE(model);
    const Solid solid = MakeSolid(*model, false, 0.0).solid;
    const PaperNet net = UnfoldSolid(solid);
    ASSERT_EQ(net.pieces, 1);
    for (const char* paper : {"a4", "letter", "a3"}) {
        SCOPED_TRACE(paper);
        const LaidOutNet largest = LayOutNet(net, *PaperNamed(paper), 0);
        ASSERT_TRUE(largest.ok()) << largest.problem;
        EXPECT_EQ(largest.net.pieces, 1);
        EXPECT_EQ(largest.cutApart, 0);
        // The size is the cube's diagonal, its edge times root 3; six faces
        // laid edge to edge reach at least three edges across and two along the page.
        const double edge = largest.modelSize / std::sqrt(3.0);
        const double across = largest.paper.height - 2 * NetMargin - NetTitleBand;
        EXPECT_LE(edge, across / 3);
        EXPECT_LE(edge, (largest.paper.width - 2 * NetMargin) / 2);

        // A millimetre larger it is cut apart, and folds back whole.
        Checked split;
        FoldBack(solid, largest.modelSize + 1, std::string(paper) + " one larger", split, paper);
        if (HasFatalFailure())
            return;
        EXPECT_GT(split.pieces, 1);
        const LaidOutNet larger = LayOutNet(net, *PaperNamed(paper), largest.modelSize + 1);
        EXPECT_EQ(larger.cutApart, larger.net.pieces - 1);

        // Too large for a face: refused, naming the largest that fits, which is laid out.
        const LaidOutNet tooLarge = LayOutNet(net, *PaperNamed(paper), 1000);
        EXPECT_FALSE(tooLarge.ok());
        const std::string named = "the largest model that fits is ";
        const std::size_t at = tooLarge.problem.find(named);
        ASSERT_NE(at, std::string::npos) << tooLarge.problem;
        const double fits = std::stod(tooLarge.problem.substr(at + named.size()));
        EXPECT_GT(fits, largest.modelSize + 1);
        Checked most;
        FoldBack(solid, fits, std::string(paper) + " at the largest", most, paper);
        if (HasFatalFailure())
            return;
        // A face is as wide as an edge, its tabs at most NetTabHighest on each side.
        EXPECT_GT(fits / std::sqrt(3.0) + 2 * NetTabHighest + 1, largest.paper.width - 2 * NetMargin);
        EXPECT_FALSE(LayOutNet(net, *PaperNamed(paper), fits + 2).ok());
        std::printf("%s: largest %g mm as unfolded, %g mm in %d pieces; one larger: %d pieces on %d pages\n", paper,
                    largest.modelSize, fits, most.pieces, split.pieces, split.pages);
    }
    EXPECT_FALSE(PaperNamed("b5"));
}

// Quartz: the prism, two rhombohedra and, at alternate corners, the small
// trapezohedron faces x {5 1 -6 1} that a class's nets must still name.
std::string QuartzCrystal()
{
    std::string lines;
    int count = 0;
    const auto add = [&](int h, int k, int l, double distance, int colour) {
        lines += std::to_string(h) + " " + std::to_string(k) + " " + std::to_string(l) + " " + std::to_string(distance) +
                 " " + std::to_string(colour) + "\n";
        ++count;
    };
    // The six turns of (h k l) about c by 60 degrees: (h, k) -> (-k, h + k), l alternating for the rhombohedra.
    const auto six = [&](int h, int k, int l, bool alternate, double distance, int colour) {
        for (int n = 0; n < 6; ++n) {
            add(h, k, alternate && n % 2 ? -l : l, distance, colour);
            const int turned = -k;
            k = h + k;
            h = turned;
        }
    };
    six(1, 0, 0, false, 0.8, 7);
    six(1, 0, 1, true, 1.8, 11);
    six(0, 1, 1, true, 1.95, 3);
    six(5, 1, 1, true, 1.05, 9);
    return "4.91 4.91 5.41 90 90 120\n" + std::to_string(count) + "\n" + lines;
}

// Whether the segment a-b passes through the box's inside (Liang and Barsky).
bool SegmentCrossesBox(const Point2& a, const Point2& b, const std::array<double, 4>& box)
{
    double low = 0, high = 1;
    const double d[2] = {b[0] - a[0], b[1] - a[1]};
    for (int axis = 0; axis < 2; ++axis) {
        const double from = box[static_cast<std::size_t>(axis)], to = box[static_cast<std::size_t>(axis) + 2];
        if (std::abs(d[axis]) < 1e-12) {
            if (a[static_cast<std::size_t>(axis)] <= from || a[static_cast<std::size_t>(axis)] >= to)
                return false;
            continue;
        }
        double t0 = (from - a[static_cast<std::size_t>(axis)]) / d[axis], t1 = (to - a[static_cast<std::size_t>(axis)]) / d[axis];
        if (t0 > t1)
            std::swap(t0, t1);
        low = std::max(low, t0);
        high = std::min(high, t1);
    }
    return low < high;
}

bool InsideConvex(const std::vector<Point2>& polygon, const Point2& p)
{
    int sign = 0;
    for (std::size_t k = 0; k < polygon.size(); ++k) {
        const Point2& a = polygon[k];
        const Point2& b = polygon[(k + 1) % polygon.size()];
        const double cross = (b[0] - a[0]) * (p[1] - a[1]) - (b[1] - a[1]) * (p[0] - a[0]);
        const int s = cross > 1e-12 ? 1 : cross < -1e-12 ? -1 : 0;
        if (s == 0 || (sign != 0 && s != sign))
            return false;
        sign = s;
    }
    return true;
}

struct WordsChecked {
    int letters = 0;    // faces named by a letter and the legend
    int aside = 0;      // words beside their place, with a leader
    int tabless = 0;    // cuts without a tab
    int pieces = 0, pages = 0;
};

// The words of a laid-out net, read from the layout: every one placed, none
// under 6 pt, none over another word or over any line (cut, fold or a tab's),
// each inside its face or tab or else on the free paper with a leader; every
// face named by its (hkl) or by a letter that its page's legend names; every
// cut numbered on both copies of its edge (its tab and the other face's copy,
// or both faces' copies where it has no tab); every tab at least 4 mm deep.
void CheckWords(const CrystalModel& model, const LaidOutNet& laid, const std::string& name, WordsChecked& checked)
{
    const NetWords words = ArrangeNetWords(model, laid, "NAME");
    const PaperNet& net = laid.net;
    checked.pieces = net.pieces;
    checked.pages = laid.pages;
    EXPECT_EQ(words.unplaced, 0) << name;
    const auto pageOf = [&](int face) {
        return laid.pageOfPiece[static_cast<std::size_t>(net.faces[static_cast<std::size_t>(face)].piece)];
    };
    // Every line drawn, and every face and tab, by page.
    std::vector<std::vector<std::array<Point2, 2>>> lines(static_cast<std::size_t>(laid.pages));
    std::vector<std::vector<std::vector<Point2>>> areas(static_cast<std::size_t>(laid.pages));
    const auto addArea = [&](int page, const std::vector<Point2>& polygon) {
        areas[static_cast<std::size_t>(page)].push_back(polygon);
        for (std::size_t k = 0; k < polygon.size(); ++k)
            lines[static_cast<std::size_t>(page)].push_back({polygon[k], polygon[(k + 1) % polygon.size()]});
    };
    for (std::size_t f = 0; f < net.faces.size(); ++f)
        addArea(pageOf(static_cast<int>(f)), net.faces[f].at);
    for (const NetCut& cut : net.cuts) {
        checked.tabless += cut.hasTab ? 0 : 1;
        if (cut.hasTab) {
            EXPECT_GE(TabHeight(cut), 4.0 - 1e-9) << name;
            addArea(pageOf(cut.tabFace), {cut.tab.begin(), cut.tab.end()});
        }
    }
    const double smallest = 6.0 * 25.4 / 72.0;
    for (std::size_t i = 0; i < words.words.size(); ++i) {
        const NetWord& word = words.words[i];
        const auto& box = word.box;
        const std::string text = word.set.pieces.empty() ? "" : word.set.pieces.front().text;
        SCOPED_TRACE(name + ": the word " + text + " on page " + std::to_string(word.page + 1));
        EXPECT_GE(word.set.size, smallest - 1e-9);
        EXPECT_LT(box[0], box[2]);
        EXPECT_LT(box[1], box[3]);
        if (word.kind == NetWordKind::Title) {
            EXPECT_LE(box[3], NetMargin + NetTitleBand);
        } else {
            EXPECT_GE(box[0], NetMargin);
            EXPECT_LE(box[2], laid.paper.width - NetMargin);
            EXPECT_GE(box[1], NetMargin + NetTitleBand);
            EXPECT_LE(box[3], laid.paper.height - NetMargin);
        }
        for (const auto& [a, b] : lines[static_cast<std::size_t>(word.page)])
            ASSERT_FALSE(SegmentCrossesBox(a, b, box)) << "crosses the line from " << a[0] << "," << a[1] << " to " << b[0]
                                                       << "," << b[1];
        for (std::size_t j = i + 1; j < words.words.size(); ++j) {
            const auto& other = words.words[j].box;
            if (words.words[j].page == word.page) {
                // Apart by NetWordSpacing, less rounding.
                const double apart = NetWordSpacing - 1e-9;
                ASSERT_TRUE(box[2] + apart <= other[0] || other[2] + apart <= box[0] || box[3] + apart <= other[1] ||
                            other[3] + apart <= box[1])
                    << "overlaps " << words.words[j].set.pieces.front().text << " " << box[0] << "," << box[1] << "," << box[2] << "," << box[3] << " / " << other[0] << "," << other[1] << "," << other[2] << "," << other[3] << " leaders " << word.leader << words.words[j].leader;
            }
        }
        const Point2 middle = {(box[0] + box[2]) / 2, (box[1] + box[3]) / 2};
        const auto inside = [&](const std::vector<Point2>& polygon) {
            return InsideConvex(polygon, {box[0], box[1]}) && InsideConvex(polygon, {box[2], box[1]}) &&
                   InsideConvex(polygon, {box[2], box[3]}) && InsideConvex(polygon, {box[0], box[3]});
        };
        if (word.leader) {
            ++checked.aside;
            for (const auto& polygon : areas[static_cast<std::size_t>(word.page)])
                EXPECT_FALSE(InsideConvex(polygon, middle)) << "a word aside lies on a face or tab";
        } else if (word.kind == NetWordKind::EdgeNumber && word.onTab) {
            const NetCut& cut = net.cuts[static_cast<std::size_t>(word.cut)];
            EXPECT_TRUE(inside({cut.tab.begin(), cut.tab.end()})) << "a number off its tab";
        } else if (word.kind != NetWordKind::Title && word.kind != NetWordKind::Legend) {
            EXPECT_TRUE(inside(net.faces[static_cast<std::size_t>(word.face)].at)) << "a word off its face";
        }
    }
    // Every face named once: its label, or a letter and a line of its page's legend.
    for (std::size_t f = 0; f < net.faces.size(); ++f) {
        std::vector<const NetWord*> labels, letters, legend;
        for (const NetWord& word : words.words) {
            if (word.face != static_cast<int>(f))
                continue;
            if (word.kind == NetWordKind::FaceLabel)
                labels.push_back(&word);
            else if (word.kind == NetWordKind::FaceLetter)
                letters.push_back(&word);
            else if (word.kind == NetWordKind::Legend)
                legend.push_back(&word);
        }
        const std::string label = "(" + LabelText(MillerLabel(model.faceList[static_cast<std::size_t>(net.faces[f].face)], UsesFourIndices(model.cell))) + ")";
        if (labels.size() == 1) {
            EXPECT_TRUE(letters.empty() && legend.empty()) << name;
            continue;
        }
        ++checked.letters;
        ASSERT_EQ(labels.size(), 0u) << name;
        ASSERT_EQ(letters.size(), 1u) << name << ": face " << label << " is not named";
        ASSERT_EQ(legend.size(), 1u) << name << ": face " << label << " is not in a legend";
        EXPECT_EQ(legend[0]->page, pageOf(static_cast<int>(f))) << name;
        EXPECT_EQ(legend[0]->set.pieces.front().text, letters[0]->set.pieces.front().text) << name;
    }
    // Every cut numbered on both copies of its edge.
    for (std::size_t c = 0; c < net.cuts.size(); ++c) {
        const NetCut& cut = net.cuts[c];
        std::multiset<std::pair<int, bool>> on;   // (face, on its tab)
        for (const NetWord& word : words.words)
            if (word.kind == NetWordKind::EdgeNumber && word.cut == static_cast<int>(c)) {
                EXPECT_EQ(word.set.pieces.front().text, std::to_string(cut.number)) << name;
                on.insert({word.face, word.onTab});
            }
        const std::multiset<std::pair<int, bool>> expected = {{cut.otherFace, false}, {cut.tabFace, cut.hasTab}};
        EXPECT_EQ(on, expected) << name << ": cut " << cut.number;
    }
}

// Nets a class prints: garnet ({110} and {211}), quartz with its small x
// faces, and a cube, at the largest size, small and cut apart.
TEST(NetWords, EveryWordOfANetReadsWhole)
{
    ScratchDirectory here;
    here.Write("SHAPE/GARNET.IND", CubicCrystal({{{1, 1, 0}, 1.0}, {{2, 1, 1}, 1.06}}));
    here.Write("SHAPE/QUARTZ.IND", QuartzCrystal());
    here.Write("SHAPE/CUBE.IND", "2 2 2 90 90 90\n6\n1 0 0 1 1\n-1 0 0 1 1\n0 1 0 1 2\n0 -1 0 1 2\n0 0 1 1 3\n0 0 -1 1 3\n");
    const struct {
        const char* file;
        std::size_t faces;
        double size;
        bool cutApart;
    } cases[] = {{"GARNET.IND", 36, 0, false}, {"GARNET.IND", 36, 35, false}, {"GARNET.IND", 36, 170, true},
                 {"QUARTZ.IND", 24, 0, false}, {"QUARTZ.IND", 24, 30, false}, {"QUARTZ.IND", 24, 200, true},
                 {"CUBE.IND", 6, 0, false},    {"CUBE.IND", 6, 139, true}};
    int letters = 0, tabless = 0;
    for (const auto& c : cases) {
        const std::string name = std::string(c.file) + " at " + std::to_string(static_cast<int>(c.size)) + " mm";
        const std::unique_ptr<CrystalModel> model = Built(std::string("SHAPE/") + c.file);
        ASSERT_TRUE(model);
        const SolidResult made = MakeSolid(*model, false, 0.0);
        ASSERT_TRUE(made.ok()) << made.problem;
        ASSERT_EQ(made.solid.faces.size(), c.faces) << name;
        const PaperNet net = UnfoldSolid(made.solid);
        const LaidOutNet laid = LayOutNet(net, *PaperNamed("a4"), c.size);
        ASSERT_TRUE(laid.ok()) << name << ": " << laid.problem;
        EXPECT_EQ(laid.cutApart > 0, c.cutApart) << name;
        Checked folded;
        FoldBack(made.solid, c.size, name, folded);
        WordsChecked checked;
        CheckWords(*model, laid, name, checked);
        if (HasFatalFailure())
            return;
        letters += checked.letters;
        tabless += checked.tabless;
        std::printf("%s: %d pieces on %d pages, %d faces lettered, %d words aside, %d cuts without a tab\n", name.c_str(),
                    checked.pieces, checked.pages, checked.letters, checked.aside, checked.tabless);
    }
    // The fixtures show the rules at work.
    EXPECT_GT(letters, 0);
    EXPECT_GT(tabless, 0);
}

} // namespace
} // namespace quanvex
