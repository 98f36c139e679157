// Stereograms: the symmetry elements of several classes and of twins, the
// zones of the crystal's edges, one label per form, the frame of a turned
// view, and the pictures read back with rsvg-convert and Ghostscript.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "analysis/stereogram.h"
#include "crystallography/point_group.h"
#include "export/stereogram_picture.h"
#include "model/crystal_builder.h"
#include "solid/twin_solid.h"
#include "tests/analysis/measured_crystal.h"
#include "tests/export/run_tool.h"
#include "tests/model/scratch_directory.h"
#include "view/view_choice.h"

namespace quanvex {
namespace {

using testing::FaceLine;
using testing::MeasuredCrystal;
using testing::RunTool;
using testing::ScratchDirectory;

std::unique_ptr<CrystalModel> Example(const std::string& name)
{
    ScratchDirectory here;
    auto model = std::make_unique<CrystalModel>();
    const LoadResult result = BuildCrystalAt(
        *model, (std::filesystem::path(QUANVEX_SOURCE_DIR) / "examples/SHAPE" / name).string(), ScratchFiles::Private);
    EXPECT_TRUE(result.ok()) << result.error.Message();
    return model;
}

// Marks counted by kind: "2", "3", "-3", "4", "-4", "6", "-6".
std::map<std::string, int> MarkCounts(const Stereogram& s)
{
    std::map<std::string, int> counts;
    for (const StereoAxis& axis : s.axes)
        ++counts[(axis.rotoinversion ? "-" : "") + std::to_string(axis.order)];
    return counts;
}

struct ClassCase {
    const char* symbol;
    const char* cell;
    std::map<std::string, int> marks;   // an axis in the primitive's plane has a mark at each end
    std::size_t mirrors;
    bool centre;
};

TEST(Stereogram, EachClassShowsItsSymmetryElements)
{
    const ClassCase cases[] = {
        {"m-3m", "1 1 1 90 90 90", {{"4", 5}, {"-3", 4}, {"2", 8}}, 9, true},
        {"432", "1 1 1 90 90 90", {{"4", 5}, {"3", 4}, {"2", 8}}, 0, false},
        {"-43m", "1 1 1 90 90 90", {{"-4", 5}, {"3", 4}}, 6, false},
        {"4/mmm", "1 1 1.5 90 90 90", {{"4", 1}, {"2", 8}}, 5, true},
        {"-42m", "1 1 1.5 90 90 90", {{"-4", 1}, {"2", 4}}, 2, false},
        {"-3m", "1 1 1.5 90 90 120", {{"-3", 1}, {"2", 6}}, 3, true},
        {"6/m", "1 1 1.5 90 90 120", {{"6", 1}}, 1, true},
        {"-6", "1 1 1.5 90 90 120", {{"-6", 1}}, 1, false},
        {"6mm", "1 1 1.5 90 90 120", {{"6", 1}}, 6, false},
        {"222", "1 2 3 90 90 90", {{"2", 5}}, 0, false},
        {"mm2", "1 2 3 90 90 90", {{"2", 1}}, 2, false},
        {"2/m", "1 2 3 90 105 90", {{"2", 2}}, 1, true},
        {"-1", "1 2 3 80 95 100", {}, 0, true},
        {"1", "1 2 3 80 95 100", {}, 0, false},
    };
    for (const ClassCase& c : cases) {
        const std::optional<PointGroup> group = FindPointGroup(c.symbol);
        ASSERT_TRUE(group) << c.symbol;
        MeasuredCrystal crystal(c.cell, {{1, 0, 0, 1}, {-1, 0, 0, 1}, {0, 1, 0, 1}, {0, -1, 0, 1}, {0, 0, 1, 1}, {0, 0, -1, 1}});
        ASSERT_TRUE(crystal.built().ok()) << c.symbol;
        StereogramRequest request;
        request.rotations = &group->rotations;
        const Stereogram s = LayOutStereogram(crystal.model(), StandardStereoFrame(), request);
        EXPECT_EQ(MarkCounts(s), c.marks) << c.symbol;
        EXPECT_EQ(s.mirrors.size(), c.mirrors) << c.symbol;
        EXPECT_EQ(s.centre, c.centre) << c.symbol;
        for (const StereoAxis& axis : s.axes)
            EXPECT_LE(std::hypot(axis.at.x, axis.at.y), 1 + 1e-12) << c.symbol;
    }
}

// The fourfold of 4/mmm at the centre, its twofolds on the primitive along
// a, b and the diagonals: a at the bottom, b at the right.
TEST(Stereogram, AxesStandWhereTheLatticeDirectionsMeetTheSphere)
{
    const std::optional<PointGroup> group = FindPointGroup("4/mmm");
    MeasuredCrystal crystal("1 1 1.5 90 90 90", {{1, 0, 0, 1}, {-1, 0, 0, 1}, {0, 1, 0, 1}, {0, -1, 0, 1}, {0, 0, 1, 1}, {0, 0, -1, 1}});
    StereogramRequest request;
    request.rotations = &group->rotations;
    const Stereogram s = LayOutStereogram(crystal.model(), StandardStereoFrame(), request);
    std::vector<std::pair<long, long>> twofolds;
    for (const StereoAxis& axis : s.axes) {
        if (axis.order == 4) {
            EXPECT_NEAR(axis.at.x, 0, 1e-12);
            EXPECT_NEAR(axis.at.y, 0, 1e-12);
        } else {
            EXPECT_TRUE(axis.at.onPrimitive);
            twofolds.emplace_back(std::lround(axis.at.x * 1000), std::lround(axis.at.y * 1000));
        }
    }
    std::sort(twofolds.begin(), twofolds.end());
    const std::vector<std::pair<long, long>> expected = {{-1000, 0},  {-707, -707}, {-707, 707}, {0, -1000},
                                                         {0, 1000},   {707, -707},  {707, 707},  {1000, 0}};
    EXPECT_EQ(twofolds, expected);
}

// A cube's twelve edges lie in three zones, [100], [010] and [001]; the
// garnet's 36 faces in two forms get two labels with --forms.
TEST(Stereogram, ZonesOfTheEdgesAndOneLabelPerForm)
{
    const auto cube = Example("CUBE.IND");
    StereogramRequest request;
    request.zones = true;
    const Stereogram zones = LayOutStereogram(*cube, StandardStereoFrame(), request);
    std::vector<std::array<int, 3>> axes;
    for (const StereoZone& zone : zones.zones) {
        axes.push_back(zone.axis);
        EXPECT_GT(zone.circle.size(), 100u);
        // A zone's circle is a great circle: each point is 90 degrees from the axis.
        for (const StereoPoint& p : zone.circle)
            EXPECT_LE(std::hypot(p[0], p[1]), 1 + 1e-9);
    }
    std::sort(axes.begin(), axes.end());
    EXPECT_EQ(axes, (std::vector<std::array<int, 3>>{{0, 0, 1}, {0, 1, 0}, {1, 0, 0}}));

    const auto garnet = Example("GARNET.IND");
    const std::optional<PointGroup> cubic = FindPointGroup("m-3m");
    StereogramRequest forms;
    forms.forms = true;
    forms.rotations = &cubic->rotations;
    const Stereogram labelled = LayOutStereogram(*garnet, StandardStereoFrame(), forms);
    EXPECT_EQ(labelled.poles.size(), 36u);
    EXPECT_EQ(std::count_if(labelled.poles.begin(), labelled.poles.end(), [](const StereoPole& p) { return p.labelled; }), 2);
}

// Seen down [001] after a turn, or as the viewer's turns leave it: the frame
// of the turned copy takes the standard frame's place.
TEST(Stereogram, ATurnedViewTurnsTheSphere)
{
    const auto quartz = Example("QUARTZ.IND");
    const auto turned = std::make_unique<CrystalModel>(*quartz);
    ViewChoice choice;
    choice.along = std::array<double, 3>{0, 0, 1};
    ApplyViewChoice(*turned, ViewSettings{}, choice);
    const std::optional<StereoFrame> frame = TurnedFrame(*quartz, *turned);
    ASSERT_TRUE(frame);
    // c points at the viewer: the pole of (001) direction is the centre.
    EXPECT_NEAR(frame->toward[2], 1, 1e-5);
    // Turned about the screen's axis by 30 degrees more, (001) stays at the centre and
    // the prism's poles stay on the primitive.
    choice.turns = ParseTurnSpec("x:30").steps;
    const auto more = std::make_unique<CrystalModel>(*quartz);
    ApplyViewChoice(*more, ViewSettings{}, choice);
    const std::optional<StereoFrame> spun = TurnedFrame(*quartz, *more);
    ASSERT_TRUE(spun);
    const Stereogram s = LayOutStereogram(*quartz, *spun, StereogramRequest{});
    for (const StereoPole& pole : s.poles)
        if (quartz->faceList[pole.face].l == 0) {
            EXPECT_NEAR(std::hypot(pole.at.x, pole.at.y), 1, 1e-5) << pole.face;
        }
}

const std::vector<FaceLine> Octahedron = {{1, 1, 1, 1},   {1, 1, -1, 1},  {1, -1, 1, 1},  {1, -1, -1, 1},
                                          {-1, 1, 1, 1},  {-1, 1, -1, 1}, {-1, -1, 1, 1}, {-1, -1, -1, 1}};
const std::vector<FaceLine> Box = {{1, 0, 0, 1}, {-1, 0, 0, 1}, {0, 1, 0, 1}, {0, -1, 0, 1}, {0, 0, 1, 1}, {0, 0, -1, 1}};

// The twin's stereogram as the program lays it out: the turns from the
// joined twin, the law's planes and axes from its operations.
struct LaidOutTwin {
    TwinResult twin;
    StereoTwin law;
    Stereogram stereogram;
};

LaidOutTwin LayOutTwin(const CrystalModel& model, const PointGroup& group, const TwinRequest& request, bool forms)
{
    LaidOutTwin laid;
    laid.twin = BuildTwin(model, request);
    EXPECT_TRUE(laid.twin.ok()) << laid.twin.problem;
    laid.law.turns = laid.twin.solid.turns;
    for (const TwinOperation& operation : request.operations)
        laid.law.elements.push_back({operation.element == TwinElement::Mirror,
                                     operation.element == TwinElement::Mirror
                                         ? PlaneNormal(operation.indices, model.cell)
                                         : LatticeDirection(model, operation.indices),
                                     operation.indices, operation.angle});
    StereogramRequest layout;
    layout.rotations = &group.rotations;
    layout.forms = forms;
    layout.twin = &laid.law;
    laid.stereogram = LayOutStereogram(model, StandardStereoFrame(), layout);
    return laid;
}

// A twin draws the elements every individual shares, not the class's: the
// spinel law leaves m-3m's -3m about [111] (its three twofolds in the twin
// plane, [1-10] on the primitive with a mark at each end),
// a trilling about [110] the 2/m about [110], rutile's elbow twin on (101)
// the 2/m about b, and the Dauphine law all of quartz's 32 (it turns 32 into
// itself).
TEST(Stereogram, ATwinShowsTheSymmetryItsIndividualsShareAndItsLaw)
{
    struct TwinClassCase {
        const char* name;
        const char* symbol;
        const char* cell;
        std::vector<FaceLine> faces;
        TwinRequest request;
        std::map<std::string, int> marks;
        std::size_t mirrors;
        bool centre;
        std::size_t twinEnds;   // a twin axis's marks; 0 for a twin plane
    };
    const TwinClassCase cases[] = {
        {"spinel", "m-3m", "8 8 8 90 90 90", Octahedron,
         {{{TwinElement::Mirror, {1, 1, 1}}}, CompositionPlane{{1, 1, 1}, 0.0}}, {{"-3", 1}, {"2", 4}}, 3, true, 0},
        {"fluorite", "m-3m", "5 5 5 90 90 90", Box, {{{TwinElement::Axis, {1, 1, 1}, 180.0}}, {}},
         {{"-3", 1}, {"2", 4}}, 3, true, 1},
        {"trilling", "m-3m", "5 5 5 90 90 90", Box,
         {{{TwinElement::Axis, {1, 1, 0}, 120.0}, {TwinElement::Axis, {1, 1, 0}, 120.0}}, {}}, {{"2", 2}}, 1, true, 2},
        {"rutile", "4/mmm", "4.594 4.594 2.959 90 90 90", Box, {{{TwinElement::Mirror, {1, 0, 1}}}, {}},
         {{"2", 2}}, 1, true, 0},
        {"dauphine", "32", "4.91 4.91 5.40 90 90 120", {{1, 0, 0, 1}, {-1, 0, 0, 1}, {0, 1, 0, 1}, {0, -1, 0, 1},
                                                         {0, 0, 1, 1}, {0, 0, -1, 1}, {1, 0, 1, 0.8}}, {{{TwinElement::Axis, {0, 0, 1}, 180.0}}, {}},
         {{"3", 1}, {"2", 6}}, 0, false, 1},
    };
    for (const TwinClassCase& c : cases) {
        const std::optional<PointGroup> group = FindPointGroup(c.symbol);
        ASSERT_TRUE(group) << c.symbol;
        MeasuredCrystal crystal(c.cell, c.faces);
        ASSERT_TRUE(crystal.built().ok()) << c.name;
        const LaidOutTwin laid = LayOutTwin(crystal.model(), *group, c.request, false);
        const Stereogram& s = laid.stereogram;
        EXPECT_EQ(MarkCounts(s), c.marks) << c.name;
        EXPECT_EQ(s.mirrors.size(), c.mirrors) << c.name;
        EXPECT_EQ(s.centre, c.centre) << c.name;
        // The law's element once, however often it is given.
        ASSERT_EQ(s.twinElements.size(), 1u) << c.name;
        const StereoTwinMark& law = s.twinElements[0];
        EXPECT_EQ(law.element.plane, c.twinEnds == 0) << c.name;
        EXPECT_EQ(law.ends.size(), c.twinEnds) << c.name;
        EXPECT_EQ(law.trace.empty(), c.twinEnds != 0) << c.name;
    }
}

// The spinel law maps the pole of (111) onto that of (-1-1-1) and back: of
// the second individual's eight poles those two are not labelled, and with
// --forms each individual's {111} is labelled once.
TEST(Stereogram, PolesTheIndividualsShareAreLabelledOnce)
{
    const std::optional<PointGroup> cubic = FindPointGroup("m-3m");
    MeasuredCrystal octahedron("8 8 8 90 90 90", Octahedron);
    const TwinRequest spinel{{{TwinElement::Mirror, {1, 1, 1}}}, CompositionPlane{{1, 1, 1}, 0.0}};
    const auto labelled = [](const Stereogram& s, int individual) {
        return std::count_if(s.poles.begin(), s.poles.end(),
                             [&](const StereoPole& p) { return p.labelled && p.individual == individual; });
    };
    const LaidOutTwin faces = LayOutTwin(octahedron.model(), *cubic, spinel, false);
    EXPECT_EQ(faces.stereogram.poles.size(), 16u);
    EXPECT_EQ(labelled(faces.stereogram, 0), 8);
    EXPECT_EQ(labelled(faces.stereogram, 1), 6);
    for (const StereoPole& pole : faces.stereogram.poles)
        if (pole.individual == 1 && !pole.labelled) {
            const MillerFace& face = octahedron.model().faceList[pole.face];
            EXPECT_EQ(face.h, face.k);
            EXPECT_EQ(face.k, face.l);
        }
    const LaidOutTwin forms = LayOutTwin(octahedron.model(), *cubic, spinel, true);
    EXPECT_EQ(labelled(forms.stereogram, 0), 1);
    EXPECT_EQ(labelled(forms.stereogram, 1), 1);
    // A law whose poles meet nowhere labels every pole: the fluorite law on a cube.
    MeasuredCrystal cube("5 5 5 90 90 90", Box);
    const LaidOutTwin fluorite =
        LayOutTwin(cube.model(), *cubic, {{{TwinElement::Axis, {1, 1, 1}, 180.0}}, {}}, false);
    EXPECT_EQ(labelled(fluorite.stereogram, 1), 6);
}

TEST(Stereogram, RsvgConvertAndGhostscriptReadThePictures)
{
    ScratchDirectory here;
    const auto garnet = Example("GARNET.IND");
    const std::optional<PointGroup> cubic = FindPointGroup("m-3m");
    StereogramRequest request;
    request.zones = true;
    request.netStep = 10;
    request.rotations = &cubic->rotations;
    const Stereogram s = LayOutStereogram(*garnet, StandardStereoFrame(), request);
    PictureOptions options;
    options.size = 500;
    ASSERT_EQ(WriteStereogramPicture(*garnet, s, options, false, "garnet.svg"), "");
    ASSERT_EQ(WriteStereogramPicture(*garnet, s, options, false, "garnet.pdf"), "");
    ASSERT_EQ(WriteStereogramPicture(*garnet, s, options, false, "garnet.png"), "");
    EXPECT_NE(WriteStereogramPicture(*garnet, s, options, false, "garnet.gif"), "");
    const auto [rsvg, rsvgSaid] = RunTool("rsvg-convert -o rendered.png garnet.svg");
    EXPECT_EQ(rsvg, 0) << rsvgSaid;
    EXPECT_EQ(rsvgSaid, "");
    const auto [gs, gsSaid] = RunTool("gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=png16m -r72 -sOutputFile=pdf.png garnet.pdf");
    EXPECT_EQ(gs, 0) << gsSaid;
    EXPECT_EQ(gsSaid, "");
    // The labels are text: some of garnet's faces and its zone axes.
    const auto [text, words] = RunTool("gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=txtwrite -sOutputFile=- garnet.pdf");
    EXPECT_EQ(text, 0);
    EXPECT_NE(words.find("211"), std::string::npos) << words;
    EXPECT_NE(words.find("centre of symmetry"), std::string::npos) << words;
    // The PNG is square, of the size asked for.
    const auto [file, said] = RunTool("file garnet.png");
    EXPECT_NE(said.find("500 x 500"), std::string::npos) << said;
}

} // namespace
} // namespace quanvex
