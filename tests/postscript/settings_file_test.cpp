// The settings file: five labelled values over their defaults.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "model/crystal_model.h"
#include "model/text_stream.h"
#include "postscript/postscript_settings.h"
#include "postscript/settings_file.h"
#include "view/view_settings.h"

namespace quanvex {
namespace {

// A line of the file: the label padded to 24 characters, then the value.
std::string Line(const std::string& label, const std::string& value)
{
    std::string padded = label;
    // The resize pads a short label with blanks and would cut one longer than 24, so the value
    // starts at the 25th character whatever the label; "PostScript shade hue:" has 21 characters
    // and gets three blanks.
    padded.resize(24, ' ');
    return padded + value + "\r\n";
}

// The arguments left out stand for the program's own defaults (0, 3.0, 30.0, 11, 0.0), so a test
// spells out just the values it is about.
std::string WellFormed(const std::string& paper = "0", const std::string& perspective = "3.0",
                       const std::string& step = "30.0", const std::string& line = "11",
                       const std::string& hue = "0.0")
{
    // The words after the paper colour and the rotation step belong to the test: a reader has to
    // stop at the end of the number and pass over the rest of the line.
    return Line("paper colour:", paper + "   0 black .. 15 white") + Line("perspective factor:", perspective) +
           Line("rotation step:", step + " degrees") + Line("line colour:", line) +
           Line("PostScript shade hue:", hue);
}

SettingsFileResult Read(const std::string& text)
{
    TextStream stream = TextStream::FromMemory(text);
    return ReadSettingsFile(stream);
}

TEST(SettingsFile, WellFormedFileSetsAllFive)
{
    // Each value here differs from its default, so one that was skipped or stored in the wrong
    // field would show. A badLine of 0 means no problem, since lines count from 1.
    SettingsFileResult r = Read(WellFormed("1", "2.5", "45.0", "14", "0.6"));
    EXPECT_EQ(r.badLine, 0);
    EXPECT_TRUE(r.problem.empty());
    EXPECT_EQ(r.values.paperColour, 1);
    EXPECT_FLOAT_EQ(r.values.perspectiveFactor, 2.5f);
    EXPECT_FLOAT_EQ(r.values.rotationStep, 45.0f);
    EXPECT_EQ(r.values.lineColour, 14);
    EXPECT_FLOAT_EQ(r.values.psShadeHue, 0.6f);
}

TEST(SettingsFile, RealFormsOfTheStep)
{
    // A real may end in its decimal point or carry an exponent: 3.0E1 is 3.0 times 10, which is
    // 30.
    EXPECT_FLOAT_EQ(Read(WellFormed("0", "3.0", "30.")).values.rotationStep, 30.0f);
    EXPECT_FLOAT_EQ(Read(WellFormed("0", "3.0", "3.0E1")).values.rotationStep, 30.0f);
}

TEST(SettingsFile, ColoursKeepTheirLowEightBits)
{
    SettingsFileResult r = Read(WellFormed("300", "3.0", "30.0", "257"));
    // 300 is 256 + 44, so 44 is kept, and 257 leaves 1. Neither is refused, and 44 still lies
    // above 15: the reader does not hold colours to the range its label names.
    EXPECT_EQ(r.values.paperColour, 300 % 256);
    EXPECT_EQ(r.values.lineColour, 1);
}

TEST(SettingsFile, ShortFileKeepsTheDefaultsOfTheMissingValues)
{
    std::string text = Line("paper colour:", "2") + Line("perspective factor:", "4.0") + Line("rotation step:", "15.0");
    SettingsFileResult r = Read(text);
    EXPECT_EQ(r.values.paperColour, 2);
    EXPECT_FLOAT_EQ(r.values.perspectiveFactor, 4.0f);
    EXPECT_FLOAT_EQ(r.values.rotationStep, 15.0f);
    EXPECT_EQ(r.values.lineColour, 11);
    EXPECT_FLOAT_EQ(r.values.psShadeHue, 0.0f);
    EXPECT_EQ(r.badLine, 4);
    EXPECT_EQ(r.problem, "quanvex.cfg, line 4: value missing");
}

TEST(SettingsFile, LinesEndedByLineFeedsAloneReadAsTheirTwin)
{
    std::string text = WellFormed("2", "4.0", "15.0", "3", "0.5");
    // Erases one carriage return per round and searches again from the start; the loop ends when
    // none is left, which turns every "\r\n" into "\n".
    for (std::size_t at; (at = text.find('\r')) != std::string::npos;)
        text.erase(at, 1);
    SettingsFileResult r = Read(text);
    EXPECT_EQ(r.values.paperColour, 2);
    EXPECT_FLOAT_EQ(r.values.perspectiveFactor, 4.0f);
    EXPECT_FLOAT_EQ(r.values.rotationStep, 15.0f);
    EXPECT_EQ(r.values.lineColour, 3);
    EXPECT_FLOAT_EQ(r.values.psShadeHue, 0.5f);
    EXPECT_TRUE(r.problem.empty()) << r.problem;
}

TEST(SettingsFile, ValueThatIsNoNumberKeepsItAndTheRestAtTheirDefaults)
{
    // An integer written as 1.0 is not an integer.
    SettingsFileResult r = Read(WellFormed("1.0", "2.0", "45.0", "4", "0.5"));
    // Reading stops at a value that is no number. The later lines are well formed, yet 2.0, 45.0
    // and 4 are not taken and 3.0, 30.0 and 11 remain.
    EXPECT_EQ(r.badLine, 1);
    EXPECT_EQ(r.problem, "quanvex.cfg, line 1: value is not a number");
    SettingsFileValues defaults;
    EXPECT_EQ(r.values.paperColour, defaults.paperColour);
    EXPECT_FLOAT_EQ(r.values.perspectiveFactor, 3.0f);
    EXPECT_FLOAT_EQ(r.values.rotationStep, 30.0f);
    EXPECT_EQ(r.values.lineColour, 11);
}

// A number in the right form that does not fit is told so: "not a number"
// would send the user looking for a wrong character.
TEST(SettingsFile, ValueTooLargeToHoldIsToldSo)
{
    // 2147483648 is one more than a signed 32-bit integer holds. Its low eight bits are all 0, so
    // the size has to be checked before a colour is cut down, or the value would pass as 0.
    EXPECT_EQ(Read(WellFormed("2147483648", "2.0", "45.0", "4", "0.5")).problem,
              "quanvex.cfg, line 1: value is too large");
    // 1e300 fits a double but not a float, whose largest value is about 3.4e38.
    EXPECT_EQ(Read(WellFormed("2", "2.0", "1e300", "4", "0.5")).problem, "quanvex.cfg, line 3: value is too large");
}

TEST(SettingsFile, PerspectiveFactorTheViewRefusesKeepsItsDefaultAlone)
{
    struct Case {
        const char* factor;
        const char* problem;
    };
    // These factors are proper numbers that a float can hold, 1E37 included. They are refused for
    // their meaning, with a message of their own, and not as "not a number" or "too large to
    // hold".
    const std::vector<Case> cases = {
        {"0", "quanvex.cfg, line 2: the perspective factor must be above 0"},
        {"-2.5", "quanvex.cfg, line 2: the perspective factor must be above 0"},
        {"1E37", "quanvex.cfg, line 2: the perspective factor is too large"},
    };
    for (const Case& c : cases) {
        SettingsFileResult r = Read(WellFormed("1", c.factor, "45.0", "4", "0.5"));
        EXPECT_EQ(r.badLine, 2) << c.factor;
        EXPECT_EQ(r.problem, c.problem) << c.factor;
        EXPECT_FLOAT_EQ(r.values.perspectiveFactor, 3.0f) << c.factor;
        // The values after it are taken as usual.
        EXPECT_FLOAT_EQ(r.values.rotationStep, 45.0f) << c.factor;
        EXPECT_EQ(r.values.lineColour, 4) << c.factor;
        EXPECT_FLOAT_EQ(r.values.psShadeHue, 0.5f) << c.factor;
    }
    // The first problem is the one named, even when a later value is no number.
    EXPECT_EQ(Read(WellFormed("1", "0", "x")).problem, "quanvex.cfg, line 2: the perspective factor must be above 0");
    // The lower limit is zero itself: a factor as small as 0.01 is still accepted.
    EXPECT_FLOAT_EQ(Read(WellFormed("1", "0.01")).values.perspectiveFactor, 0.01f);
}

TEST(SettingsFile, ShortLabelLineSwallowsItsValue)
{
    // The value of a line of 24 characters or less is read from the next line.
    std::string text = "paper colour: 1\r\n" + Line("perspective factor:", "2.0");
    SettingsFileResult r = Read(text);
    EXPECT_EQ(r.badLine, 1);
    EXPECT_EQ(r.values.paperColour, 0);
    EXPECT_FLOAT_EQ(r.values.perspectiveFactor, 3.0f);
}

TEST(SettingsFile, LinesAfterTheFifthAreNeverRead)
{
    // The sixth line could not be read as a value, so a badLine of 0 shows that the reader stopped
    // after five.
    SettingsFileResult r = Read(WellFormed("5") + "garbage that is not a setting\r\n");
    EXPECT_EQ(r.badLine, 0);
    EXPECT_EQ(r.values.paperColour, 5);
}

// LoadSettings looks for quanvex.cfg in the current directory, so each test runs inside an empty
// temporary one and writes or copies its own file there, or leaves it out. The current directory
// belongs to the whole process, hence the return to the old one afterwards.
class LoadSettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        directory_ = std::filesystem::temp_directory_path() / "quanvex_settings_test";
        // A run that was broken off may have left a quanvex.cfg behind, which would spoil the test
        // without a file.
        std::filesystem::remove_all(directory_);
        std::filesystem::create_directories(directory_);
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(directory_);
    }
    void TearDown() override
    {
        // Step out before removing: the directory would otherwise still be the process's current
        // one, which some systems refuse to delete.
        std::filesystem::current_path(previous_);
        std::filesystem::remove_all(directory_);
    }

    std::filesystem::path directory_;
    std::filesystem::path previous_;
    ViewSettings view;
    PostScriptSettings postScript;
    CrystalModel model;
};

TEST_F(LoadSettingsTest, NoFileGivesEveryDefault)
{
    // Everything set here is off its default, so the load has to reset it and cannot pass by
    // leaving the objects alone.
    view.paperColour = 9;
    view.stereoOn = true;
    view.zoomFactor = 7.0f;
    view.vertexTableScaled = true;
    postScript.psFileName = "OLD.PS";
    postScript.psShadeHue = 0.7f;
    model.currentFileName = "CUBE.IND";
    // A missing file is no problem: the returned text is empty, as after a good file.
    EXPECT_EQ(LoadSettings(view, postScript, model), "");
    EXPECT_EQ(view.paperColour, 0);
    EXPECT_FLOAT_EQ(view.perspectiveFactor, 3.0f);
    EXPECT_FLOAT_EQ(view.rotationStep, 30.0f);
    EXPECT_EQ(view.lineColour, 11);
    EXPECT_EQ(view.edgeColour, 11);
    EXPECT_FALSE(view.stereoOn);
    EXPECT_FALSE(view.perspectiveOn);
    EXPECT_FLOAT_EQ(view.monoScale, 10.0f);
    EXPECT_FLOAT_EQ(view.stereoScale, 1.0f);
    EXPECT_FLOAT_EQ(view.panStep, 50.0f);
    EXPECT_EQ(view.stereoSeparation, 130);
    EXPECT_FLOAT_EQ(view.zoomFactor, 1.4f);
    EXPECT_EQ(view.renderMode, RenderMode::Shading);
    EXPECT_FALSE(view.labelAll);
    EXPECT_FALSE(view.postScriptOutput);
    EXPECT_FALSE(view.vertexTableScaled);
    EXPECT_EQ(postScript.psFileName, "SHAPE.PS");
    EXPECT_FALSE(postScript.psColour);
    EXPECT_TRUE(postScript.psTitle.empty());
    EXPECT_FLOAT_EQ(postScript.psShadeHue, 0.0f);
    // Loading the settings also forgets the crystal that was open.
    EXPECT_TRUE(model.currentFileName.empty());
}

TEST_F(LoadSettingsTest, FileOverridesItsFiveValues)
{
    // The stream is a temporary and closes at the end of this statement, so the text is on disk
    // before the load. Binary mode keeps "\r\n" as written.
    std::ofstream(directory_ / "quanvex.cfg", std::ios::binary) << WellFormed("1", "2.0", "15.0", "12", "0.25");
    EXPECT_EQ(LoadSettings(view, postScript, model), "");
    EXPECT_EQ(view.paperColour, 1);
    EXPECT_FLOAT_EQ(view.perspectiveFactor, 2.0f);
    EXPECT_FLOAT_EQ(view.rotationStep, 15.0f);
    EXPECT_EQ(view.lineColour, 12);
    EXPECT_FLOAT_EQ(postScript.psShadeHue, 0.25f);
}

TEST_F(LoadSettingsTest, BundledSettingsAreTheDefaults)
{
    // The bundled file and the built-in defaults must agree: changing one of these five values in
    // one place alone makes this test or the one without a file fail.
    std::filesystem::copy_file(std::filesystem::path(QUANVEX_SOURCE_DIR) / "examples" / "quanvex.cfg",
                               directory_ / "quanvex.cfg");
    EXPECT_EQ(LoadSettings(view, postScript, model), "");
    EXPECT_EQ(view.paperColour, 0);
    EXPECT_FLOAT_EQ(view.perspectiveFactor, 3.0f);
    EXPECT_FLOAT_EQ(view.rotationStep, 30.0f);
    EXPECT_EQ(view.lineColour, 11);
    EXPECT_FLOAT_EQ(postScript.psShadeHue, 0.0f);
}

} // namespace
} // namespace quanvex
