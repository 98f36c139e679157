/*
 * Gives the view, page and file-name settings their start-up values, then lets a short text file
 * override some of them. LoadSettings runs SetDefaultSettings first, has ReadSettingsFile fill a
 * separate set of values and copies those across, so the reader itself does not touch the view.
 * Within the reader the line number alone decides the type read, the check made and the field
 * filled, so KindOfLine, RefusedByTheView and Store must agree on the order of lines.
 */
#include "postscript/settings_file.h"

#include <cmath>

#include "model/crystal_model.h"
#include "model/load_result.h"
#include "model/text_stream.h"
#include "platform/file_system.h"
#include "postscript/postscript_settings.h"
#include "view/view.h"
#include "view/view_settings.h"

namespace quanvex {

namespace {

constexpr int SettingsLineCount = 5;

enum class ValueKind { Integer, Real };

// Must match the fields in Store: the reader fills only the number of this kind and leaves the
// other at 0, so a mismatch would store 0 without a message.
constexpr ValueKind KindOfLine(int line)
{
    return line == 1 || line == 4 ? ValueKind::Integer : ValueKind::Real;
}

void Store(SettingsFileValues& values, int line, std::int32_t integer, float real)
{
    // Colours keep their low 8 bits, as a byte holds them.
    switch (line) {
    // An out-of-range colour wraps and is not refused: 300 is stored as 44, -1 as 255.
    case 1: values.paperColour = static_cast<std::uint8_t>(integer & 0xFF); break;
    case 2: values.perspectiveFactor = real; break;
    case 3: values.rotationStep = real; break;
    case 4: values.lineColour = static_cast<std::uint8_t>(integer & 0xFF); break;
    case 5: values.psShadeHue = real; break;
    default: break;
    }
}

// Why the view would refuse a value it was given, or nothing: the prompts
// refuse such values too, so the file must not slip them in.
std::string RefusedByTheView(int line, float real)
{
    // The view's own test decides; this only picks the wording. A refused factor that is finite
    // and positive counts as too large, while -2 gets the other text.
    if (line == 2 && !PerspectiveFactorAccepted(real))
        return std::isfinite(real) && real > 0.0f ? "the perspective factor is too large"
                                                  : "the perspective factor must be above 0";
    return {};
}

} // namespace

SettingsFileResult ReadSettingsFile(TextStream& stream, const SettingsFileValues& defaults)
{
    SettingsFileResult result;
    result.values = defaults;
    for (int line = 1; line <= SettingsLineCount; ++line) {
        // The end is tested before and after the label, so a file that stops right after a label
        // is reported as lacking a value and no number is read.
        bool missing = AtEndOfFile(stream);
        ReadText(stream, SettingsLabelLength);
        missing = missing || AtEndOfFile(stream);
        std::int32_t integer = 0;
        float real = 0.0f;
        if (!missing) {
            if (KindOfLine(line) == ValueKind::Integer)
                integer = ReadInteger(stream);
            else
                real = ReadReal(stream);
            // No error but no characters taken also means missing; otherwise the result of reading
            // nothing would be stored as if the file had given it.
            missing = stream.error() == 0 && stream.lastToken().empty();
        }
        // From the first value that cannot be read on, the defaults stand:
        // a half-read file must not turn the picture black or the step to 0.
        if (missing || stream.error() != 0) {
            // A refused value before this one was named first.
            if (!result.problem.empty())
                return result;
            result.badLine = line;
            const bool tooLarge = KindOfLine(line) == ValueKind::Integer ? TooLargeInteger(stream.lastToken())
                                                                         : TooLargeReal(stream.lastToken());
            const std::string reason = missing ? "value missing" : tooLarge ? "value is too large" : "value is not a number";
            result.problem = LoadError{std::string(SettingsFileName), line, reason}.Message();
            return result;
        }
        // A value the view would refuse keeps its default; the values after
        // it are read as usual.
        if (std::string refused = RefusedByTheView(line, real); !refused.empty()) {
            if (result.problem.empty()) {
                result.badLine = line;
                result.problem = LoadError{std::string(SettingsFileName), line, refused}.Message();
            }
        } else {
            Store(result.values, line, integer, real);
        }
        // Reached after a refused value too, so that the next pass starts at the next line's
        // label.
        ReadLineEnd(stream);
    }
    return result;
}

void SetDefaultSettings(ViewSettings& view, PostScriptSettings& postScript, CrystalModel& model)
{
    const SettingsFileValues defaults;
    view.perspectiveOn = false;
    view.perspectiveFactor = defaults.perspectiveFactor;
    view.stereoOn = false;
    view.monoScale = DefaultMonoScale;
    view.panStep = 50.0f;
    view.offsetX = 0;
    view.offsetY = 0;
    view.stereoScale = DefaultStereoScale;
    view.stereoSeparation = 130;
    view.stereoAngle = 0.0f;
    view.labelAll = false;
    view.zoomFactor = 1.4f;
    view.paperColour = defaults.paperColour;
    view.rotationStep = defaults.rotationStep;
    view.postScriptOutput = false;
    view.lineColour = defaults.lineColour;
    view.renderMode = RenderMode::Shading;
    view.edgeColour = 11;
    view.vertexTableScaled = false;
    model.currentFileName.clear();
    postScript.psTitle.clear();
    postScript.psFileName = "SHAPE.PS";
    postScript.psColour = false;
    postScript.psShadeHue = defaults.psShadeHue;
}

std::string LoadSettings(ViewSettings& view, PostScriptSettings& postScript, CrystalModel& model,
                         std::string_view fileName)
{
    // Both early returns below rely on this: without a file that opens, the defaults are already
    // in place and no message is given.
    SetDefaultSettings(view, postScript, model);
    if (!FileExists(fileName))
        return {};
    TextStream stream = TextStream::OpenRead(fileName);
    if (stream.error() != 0)
        return {};
    SettingsFileResult read = ReadSettingsFile(stream);
    stream.Close();
    view.paperColour = read.values.paperColour;
    view.perspectiveFactor = read.values.perspectiveFactor;
    view.rotationStep = read.values.rotationStep;
    view.lineColour = read.values.lineColour;
    postScript.psShadeHue = read.values.psShadeHue;
    return read.problem;
}

} // namespace quanvex
