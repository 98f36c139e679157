/*
 * Checks the two written forms of a crystal's measures, the JSON line for scripts and the aligned
 * report for readers, against text and numbers worked out for one small cuboid. Each test builds
 * and measures the cuboid afresh and hands the measures to the writers. Key order, spacing and
 * number format are compared literally, so a change to either format has to be made here too. The
 * last test writes both again under a decimal-comma locale and expects the same characters.
 */
#include <cmath>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include "analysis/measures_json.h"
#include "analysis/measures_report.h"
#include "tests/analysis/measured_crystal.h"
#include "tests/model/comma_locale.h"

namespace quanvex {
namespace {

using testing::CommaLocale;
using testing::FaceLine;
using testing::MeasuredCrystal;

// A box of 2 x 2 x 4: volume 16, surface 4 x 8 + 2 x 4 = 40. The seventh face, (1 1 1) at 9, never
// reaches it and stands for an absent face in both outputs. Distance and colour put the four sides
// in one form and the two ends in another.
const std::vector<FaceLine> Cuboid = {{1, 0, 0, 1, 3}, {-1, 0, 0, 1, 3}, {0, 1, 0, 1, 3},
                                      {0, -1, 0, 1, 3}, {0, 0, 1, 2, 5}, {0, 0, -1, 2, 5}, {1, 1, 1, 9, 6}};

TEST(MeasuresJson, OneLineWithTheNamesScriptsRead)
{
    const MeasuredCrystal crystal("1 1 1 90 90 90", Cuboid);
    ASSERT_TRUE(crystal.result().ok());
    const std::string line = MeasuresJsonLine("SHAPE/BOX.IND", crystal.measures());
    EXPECT_EQ(line.find('\n'), std::string::npos);
    // ordered_json keeps the keys as written; plain json would sort them by name, and neither the
    // key list nor the dump() comparisons below could then check the order.
    const nlohmann::ordered_json json = nlohmann::ordered_json::parse(line);
    std::vector<std::string> keys;
    for (const auto& item : json.items())
        keys.push_back(item.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"file", "faces", "present", "vertices", "volume", "surface_area",
                                              "sphericity", "widths", "face_list", "forms", "edges"}));
    EXPECT_EQ(json["file"], "SHAPE/BOX.IND");
    EXPECT_EQ(json["faces"], 7);
    EXPECT_EQ(json["present"], 6);
    EXPECT_EQ(json["vertices"], 8);
    EXPECT_DOUBLE_EQ(json["volume"].get<double>(), 16);
    EXPECT_EQ(json["widths"].size(), 3u);
    // (-1 0 0) never vanishes: nothing else bounds the crystal towards -x.
    const auto& face = json["face_list"][1];
    // Its pole lies on the primitive at the top of the standard stereogram, 270 degrees from (010).
    EXPECT_EQ(face.dump(), R"({"hkl":[-1,0,0],"distance":1.0,"colour":3,"present":true,"corners":4,"area":8.0,)"
                           R"("vanishes_at":null,"pole":{"x":0.0,"y":1.0,"upper":true},"phi":270.0,"rho":90.0})");
    // Face 7 would have to come in from 9 to (1 + 1 + 2) / sqrt(3), about 2.3094, to touch the
    // box.
    EXPECT_FALSE(json["face_list"][6]["present"].get<bool>());
    EXPECT_NEAR(json["face_list"][6]["vanishes_at"].get<double>(), 4 / std::sqrt(3.0), 1e-15) << "the corner (1, 1, 2)";
    // (1 0 0) goes where the cuboid's corner (x, -1, -2) meets (1 1 1): x = 9 sqrt(3) + 3.
    EXPECT_NEAR(json["face_list"][0]["vanishes_at"].get<double>(), 9 * std::sqrt(3.0) + 3, 1e-12);
    // The absent (1 1 1) still counts as a form. The ends hold 2 x 4 = 8 of 40, a fraction of 0.2,
    // and without them nothing bounds the box towards -z, hence the null.
    ASSERT_EQ(json["forms"].size(), 3u);
    EXPECT_EQ(json["forms"][1].dump(), R"({"hkl":[0,0,1],"faces":2,"present":2,"area":8.0,"area_fraction":0.2,"vanishes_at":null})");
    // Edges name their faces by number from 1: (1 0 0) and (0 1 0) meet along c, where the box is
    // 4 long.
    EXPECT_EQ(json["edges"][0].dump(), R"({"faces":[1,3],"length":4.0,"angle":90.0})");
}

TEST(MeasuresJson, PathThatIsNotUtf8StillGivesALine)
{
    const MeasuredCrystal crystal("1 1 1 90 90 90", Cuboid);
    // Neither FF nor FE can occur in UTF-8. Each byte is replaced by its own U+FFFD (EF BF BD), so
    // two go in and two come out; left raw, they would make the parse below throw.
    const std::string line = MeasuresJsonLine("SHAPE/\xff\xfe.IND", crystal.measures());
    EXPECT_EQ(nlohmann::json::parse(line)["file"], "SHAPE/\xEF\xBF\xBD\xEF\xBF\xBD.IND");
}

TEST(MeasuresReport, AlignedTablesOfFormsFacesAndEdges)
{
    const MeasuredCrystal crystal("1 1 1 90 90 90", Cuboid);
    const std::string text = MeasuresReport("BOX.IND", crystal.measures(), {.faces = true, .edges = true});
    // Face 1 alone vanishes at 18.5885, where (1 1 1) takes over, but its form never does: without
    // all four sides the box is open towards -x.
    const std::string head = "BOX.IND\n"
                             "  7 faces, 6 present, 8 vertices\n"
                             "  volume        16\n"
                             "  surface area  40\n"
                             "  sphericity    0.767663\n"
                             "  widths        a 2  b 2  c 4\n"
                             "  forms\n"
                             "    hkl      faces  present  area %  vanishes at\n"
                             "    (1 0 0)      4        4   80.00        never\n"
                             "    (0 0 1)      2        2   20.00        never\n"
                             "    (1 1 1)      1        0    0.00       2.3094\n"
                             "  faces\n"
                             "    face       hkl  distance  colour  corners  area  vanishes at\n"
                             "    1      (1 0 0)         1       3        4     8      18.5885\n"
                             "    2     (-1 0 0)         1       3        4     8        never\n";
    // Only the beginning is compared, up to the second face row; later rows can change without
    // failing here.
    EXPECT_EQ(text.substr(0, head.size()), head);
    EXPECT_NE(text.find("  edges\n    faces  length  angle\n    1 3         4     90\n"), std::string::npos) << text;
}

// The report's and the line's numbers are the same where the locale writes
// a decimal comma ("0,767663").
TEST(MeasuresReport, ACommaLocaleChangesNoCharacter)
{
    const MeasuredCrystal crystal("1 1 1 90 90 90", Cuboid);
    const std::string text = MeasuresReport("BOX.IND", crystal.measures(), {.faces = true, .edges = true});
    const std::string line = MeasuresJsonLine("BOX.IND", crystal.measures());
    // Makes sure the text holds a decimal point at all, as otherwise the comparison under the
    // comma locale would prove nothing.
    ASSERT_NE(text.find("0.767663"), std::string::npos);
    // Must come after both reference texts are written, so that they are made under the locale the
    // test started with.
    CommaLocale comma;
    // Where no comma locale can be set the test is skipped, not passed, since it would only
    // compare the same locale with itself.
    if (!comma.active())
        GTEST_SKIP() << comma.why();
    EXPECT_EQ(MeasuresReport("BOX.IND", crystal.measures(), {.faces = true, .edges = true}), text);
    EXPECT_EQ(MeasuresJsonLine("BOX.IND", crystal.measures()), line);
}

} // namespace
} // namespace quanvex
