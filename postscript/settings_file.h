// The start-up values of every view and output setting, and the settings file
// "quanvex.cfg" in the working directory that overrides five of them.
//
//   std::string problem = LoadSettings(view, postScript, model);   // defaults, then the file
//   if (!problem.empty()) toolkit.ShowMessageWait(problem);         // a line it could not read
//
// The file has five lines, each a 24-character label followed by a number:
// paper colour, perspective factor, rotation step in degrees, line colour and
// the hue of shaded faces on colour PostScript pages. A value that is missing
// or not a number keeps its default, and so do the values after it. A value
// the view would refuse (a perspective factor of 0 or below) keeps its
// default alone and is named like them. The file is never written.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quanvex {

struct ViewSettings;
struct PostScriptSettings;
struct CrystalModel;
class TextStream;

inline constexpr std::string_view SettingsFileName = "quanvex.cfg";
inline constexpr int SettingsLabelLength = 24;

// The five values the settings file can set, with their defaults.
struct SettingsFileValues {
    std::uint8_t paperColour = 0;        // black
    float perspectiveFactor = 3.0f;
    float rotationStep = 30.0f;          // degrees
    std::uint8_t lineColour = 11;        // light cyan
    float psShadeHue = 0.0f;
};

struct SettingsFileResult {
    SettingsFileValues values;
    int badLine = 0;             // 0 when all five values were read and taken
    std::string problem;         // "quanvex.cfg, line 2: ..." for the start-up message
};

// Reads the five lines of a settings file over the values given; stops at the
// first value that is missing or not a number. The problem named is the first.
SettingsFileResult ReadSettingsFile(TextStream& stream, const SettingsFileValues& defaults = {});

// Every default of the view, the PostScript page and the file name.
void SetDefaultSettings(ViewSettings& view, PostScriptSettings& postScript, CrystalModel& model);

// The defaults, then "quanvex.cfg" when it exists. Gives the message for a
// line that could not be read, or an empty text.
std::string LoadSettings(ViewSettings& view, PostScriptSettings& postScript, CrystalModel& model,
                         std::string_view fileName = SettingsFileName);

} // namespace quanvex
