#include "postscript/ps_picture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>
#include <span>
#include <system_error>
#include <unistd.h>

#include "platform/file_system.h"
#include "platform/output_file.h"
#include "view/screen_renderer.h"
#include "view/view.h"

namespace quanvex {

namespace {

constexpr std::string_view ProductComment = " Created By Korvint Pradl's ZIRK ";
constexpr float PageOriginX = 30.0f;
constexpr float PageOriginY = 250.0f;
constexpr float PageWidth = 598.0f;

// Page points are held wide, so nothing wraps at high zoom or after much
// panning; a polygon line writes them as 32-bit integers.
using PagePoint = WidePoint;

std::int32_t PageInteger(std::int64_t value)
{
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

// Everything one page needs while it is written.
struct Page {
    PsWriter& writer;
    CrystalModel& model;
    ViewSettings& view;
    const PostScriptSettings& settings;
    const PageHooks& hooks;

    std::array<PagePoint, MaxVertices + 1> points{};
    std::array<bool, MaxVertices + 1> inFront{};
    std::array<PagePoint, MaxFaces + 1> anchors{};
};

ClockReading ReadClock(const PageHooks& hooks)
{
    return hooks.readClock ? hooks.readClock() : ClockReading{};
}

void PsPageHead(Page& page, std::string_view path)
{
    const std::string stamp = TimeStampText(ReadClock(page.hooks));
    PsOpen(page.writer, path, ProductComment, stamp);
    PsSetFont(page.writer, "Times-BoldItalic", 40);
    PsShadowTitle(page.writer, 100, 760, -2, 0.5f, 0.96f, "ZIRK");
    PsSave(page.writer);
    PsSetFont(page.writer, "Times-BoldItalic", 20);
    PsShowText(page.writer, 200, 766, 0, "Crystal Shape");
    PsRestore(page.writer);
    // This save stays open for the whole picture; the foot closes it.
    PsSave(page.writer);
    PsTranslate(page.writer, PageOriginX, PageOriginY);
    PsSetFont(page.writer, "Times-Roman", 6);
}

void PsPageFoot(Page& page)
{
    const std::string stamp = TimeStampText(ReadClock(page.hooks));
    PsRestore(page.writer);
    PsSetFont(page.writer, "Times-BoldItalic", 15);
    PsCentreText(page.writer, 0, PageWidth, 50, 0, page.settings.psTitle);
    PsSetFont(page.writer, "Times-Roman", 5);
    PsCentreText(page.writer, 0, PageWidth, 40, 0, stamp);
    PsFinish(page.writer);
    page.view.postScriptOutput = false;
}

// The page's y axis points upwards, so the picture is mirrored about its
// centre line; the vertical offset keeps the screen's sign.
void ProjectVertices(Page& page, const Projection& projection, int shift)
{
    const int count = std::clamp<int>(page.model.vertexCount, 0, MaxVertices);
    for (int v = 1; v <= count; ++v) {
        const RoundedProjection r = ProjectRounded(projection, page.model.vertexTable[v]);
        page.inFront[v] = r.inFront;
        page.points[v] = {r.across + PictureCentreX + page.view.offsetX + shift,
                          PictureCentreY - r.down + page.view.offsetY};
    }
}

void WritePointLine(PsWriter& writer, const PagePoint& point, std::string_view operation)
{
    TextStream& stream = writer.stream();
    WriteInteger(stream, PageInteger(point.x), 0);
    WriteChar(stream, ' ');
    WriteInteger(stream, PageInteger(point.y), 0);
    WriteChar(stream, ' ');
    WriteText(stream, operation);
    WriteLineEnd(stream);
}

void PsFacePolygon(Page& page, std::span<const PagePoint> points, std::string_view paint, float value)
{
    PsWriter& writer = page.writer;
    PsSave(writer);
    PsWriteLine(writer, "0.5 setlinewidth newpath ");
    if (!page.settings.psColour) {
        PsSetGrey(writer, value);
    } else if (page.view.renderMode == RenderMode::UserColours) {
        PsWriteLine(writer, PsColourText(static_cast<int>(std::nearbyint(value))));
    } else if (page.view.renderMode == RenderMode::Shading) {
        PsWriteLine(writer, FormatReal(page.settings.psShadeHue, 6, 4) + " 1 " +
                                FormatReal(value, 6, 4) + " sethsbcolor");
    }
    // The polygon lines go straight into the stream; the next checked line
    // finds any failure among them.
    if (writer.isOpen() && !writer.abandoned()) {
        WritePointLine(writer, points[0], "moveto");
        for (std::size_t i = 1; i < points.size(); ++i)
            WritePointLine(writer, points[i], "lineto");
    }
    PsWriteLine(writer, "closepath " + std::string(paint));
    PsRestore(writer);
}

void PsDrawFace(Page& page, int face, std::span<const PagePoint> points)
{
    const FacePlane& plane = page.model.planeList[face];
    switch (page.view.renderMode) {
    case RenderMode::Transparent:
    case RenderMode::Solid:
        PsFacePolygon(page, points, "stroke", 0);
        break;
    case RenderMode::Shading: {
        const float value = PsShadeValue(plane.nx, plane.ny, plane.nz);
        PsFacePolygon(page, points, "fill", value);
        PsFacePolygon(page, points, "stroke", static_cast<float>(value + 0.1L));
        break;
    }
    case RenderMode::UserColours:
        PsFacePolygon(page, points, "fill",
                      static_cast<float>(static_cast<std::uint16_t>(page.model.faceColour[face])));
        PsFacePolygon(page, points, "stroke", 0);
        break;
    }
    if (page.view.labelAll)
        page.anchors[face] = BoxCentre(points);
}

// A face is drawn as the screen draws it, and only when every corner stands
// in front of the eye.
bool FaceOnPage(const Page& page, int face)
{
    if (!FaceDrawn(page.model, page.view.renderMode, face))
        return false;
    const CornerList& corners = page.model.cornerLists[face];
    for (int k = 1; k <= corners.count; ++k)
        if (corners.corner[k] > MaxVertices || !page.inFront[corners.corner[k]])
            return false;
    return true;
}

void WriteImage(Page& page, const Projection& projection, int shift)
{
    ProjectVertices(page, projection, shift);
    const int faceCount = std::clamp<int>(page.model.faceCount, 0, MaxFaces);
    std::array<PagePoint, MaxCornersPerFace> polygon{};
    for (int f = 1; f <= faceCount; ++f) {
        if (!FaceOnPage(page, f))
            continue;
        const CornerList& corners = page.model.cornerLists[f];
        for (int k = 1; k <= corners.count; ++k)
            polygon[k - 1] = page.points[corners.corner[k]];
        PsDrawFace(page, f, std::span<const PagePoint>(polygon.data(), corners.count));
    }
    if (!page.view.labelAll)
        return;
    for (int f = 1; f <= faceCount; ++f) {
        if (!FaceOnPage(page, f))
            continue;
        // A white copy one unit to the left and lower, under the black one.
        const std::string label = FaceLabel(page.model.faceList[f]);
        const auto ax = static_cast<float>(page.anchors[f].x);
        const auto ay = static_cast<float>(page.anchors[f].y);
        PsShowText(page.writer, ax - 1, ay - 1, 1, label);
        PsShowText(page.writer, ax, ay, 0, label);
    }
}

void WritePicture(Page& page, int pan)
{
    ApplyPan(page.view, pan);
    // Negated as a whole number, so an offset of 0 prints as 0.000, not -0.000.
    PsTranslate(page.writer, 0, static_cast<float>(-page.view.offsetY));
    const Projection projection = MakeProjection(page.view);
    if (!page.view.stereoOn) {
        WriteImage(page, projection, 0);
        return;
    }
    // The right-hand image is seen from a point moved to the right around the
    // model; the model is then turned back for the left-hand image.
    RotateModel(page.model, AxisZ, TurnPositive, page.view.stereoAngle);
    WriteImage(page, projection, page.view.stereoSeparation);
    RotateModel(page.model, AxisZ, TurnNegative, page.view.stereoAngle);
    WriteImage(page, projection, -page.view.stereoSeparation);
}

bool EnsurePageDirectory()
{
    if (DirectoryExists(PageDirectory))
        return true;
    std::error_code error;
    std::filesystem::create_directory(HostPath(PageDirectory), error);
    return DirectoryExists(PageDirectory);
}

// Error code 5 of the old disk operating system: access denied.
constexpr int ErrorAccessDenied = 5;

// Writes the page in memory, then puts it in place as a whole: a page that
// fails (a full disk, a directory that cannot be written) leaves an older
// page of the same name as it was. A page the user made read-only is kept.
PsPageResult WritePageFile(std::string_view path, NameMatch match, CrystalModel& model, ViewSettings& view,
                           const PostScriptSettings& settings, int pan, const PageHooks& hooks)
{
    PsWriter writer = PsWriter::InMemory();
    PsPageResult result = WritePostScriptPage(writer, path, model, view, settings, pan, hooks);
    if (!result.ok())
        return result;
    std::string step;
    if (FileExists(path, match) && ::access(HostPath(path, match).c_str(), W_OK) != 0) {
        result.errorCode = ErrorAccessDenied;
        step = "creating the file";
    } else if (const std::string reason = WriteOutputFile(path, writer.text(), match); !reason.empty()) {
        if (reason.rfind("writing failed", 0) == 0) {
            result.errorCode = ErrorDiskFull;
            step = "writing the page";
        } else {
            const std::string directory(std::filesystem::path(HostPath(path, match)).parent_path().string());
            const bool directoryThere = directory.empty() || std::filesystem::is_directory(directory);
            result.errorCode = directoryThere ? ErrorAccessDenied : ErrorPathNotFound;
            step = "creating the file";
        }
    }
    if (result.errorCode != 0)
        result.reason = PsErrorText(result.errorCode) + " (" + step + ")";
    return result;
}

} // namespace

std::string PsPageResult::Message() const
{
    if (ok())
        return {};
    return fileName + ": " + reason + " - page abandoned";
}

float PsShadeValue(float nx, float ny, float nz)
{
    const int level = ShadeLevelFor(nx, ny, nz, PageLight);
    const auto value = static_cast<float>(level * 0.1L + 0.2L);
    return value > 0.9L ? 0.9f : value;
}

PsPageResult WritePostScriptPage(PsWriter& writer, std::string_view path, CrystalModel& model,
                                 ViewSettings& view, const PostScriptSettings& settings, int pan,
                                 const PageHooks& hooks)
{
    Page page{writer, model, view, settings, hooks};
    PsPageHead(page, path);
    if (hooks.showMessage)
        hooks.showMessage("creating PS-file ...");
    WritePicture(page, pan);
    if (hooks.closeMessage)
        hooks.closeMessage();
    PsPageFoot(page);
    if (hooks.beep)
        hooks.beep();

    PsPageResult result;
    result.fileName = std::string(path);
    if (writer.abandoned()) {
        result.errorCode = writer.errorCode();
        result.reason = PsErrorText(writer.errorCode()) + " (" + writer.failedStep() + ")";
        if (writer.fileCreated())
            EraseFile(path);
    }
    return result;
}

PsPageResult WritePostScriptPicture(CrystalModel& model, ViewSettings& view,
                                    const PostScriptSettings& settings, int pan, const PageHooks& hooks)
{
    const std::string path = std::string(PageDirectory) + "\\" + settings.psFileName;
    if (!IsBarePageName(settings.psFileName)) {
        view.postScriptOutput = false;
        PsPageResult refused;
        refused.fileName = path;
        refused.errorCode = ErrorPathNotFound;
        refused.reason = "the page name must be a bare name";
        return refused;
    }
    // A missing directory is made; if that fails, creating the file reports it.
    EnsurePageDirectory();
    return WritePageFile(path, NameMatch::AnyCase, model, view, settings, pan, hooks);
}

PsPageResult WriteLoadedPicturePs(const CrystalModel& model, bool vertexTableScaled,
                                  const PostScriptSettings& settings, std::string_view path,
                                  const PageHooks& hooks)
{
    ViewSettings view;
    view.vertexTableScaled = vertexTableScaled;
    return WriteLoadedPicturePs(model, view, settings, path, hooks);
}

PsPageResult WriteLoadedPicturePs(const CrystalModel& model, const ViewSettings& startUp,
                                  const PostScriptSettings& settings, std::string_view path,
                                  const PageHooks& hooks)
{
    auto copy = std::make_unique<CrystalModel>(model);
    ViewSettings view = startUp;
    ScaleVertexTableOnce(*copy, view);
    view.postScriptOutput = true;
    return WritePageFile(path, NameMatch::Exact, *copy, view, settings, PanNone, hooks);
}

} // namespace quanvex
