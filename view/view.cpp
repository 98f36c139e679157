/*
 * Turns, magnifies, pans and zooms a model for display, and sends its picture to the screen or to
 * a PostScript hook. UpdateView is the common path: it magnifies the vertex table if that is still
 * to be done, then RenderView turns the model and draws. The zoom and stereo separation commands
 * check their limits first, then change the settings and finish with UpdateView. Turns are written
 * into the model's own tables, so each starts from the rounded result of the one before.
 */
#include "view/view.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace quanvex {

namespace {

// The factor from degrees to radians, with pi taken as 3.141592654.
constexpr long double RadiansPerDegree = 3.141592654L / 180.0L;

constexpr float SingleZoomInBound = 1500.0f;
constexpr float StereoZoomInBound = 500.0f;
constexpr long double ZoomOutBound = 1.4L;
constexpr std::int16_t StereoSeparationStep = 20;

// One component of a turned vector: each partial sum is held as a 32-bit
// float, as the stored coordinates are.
float RowTimes(const float (&row)[3], float x, float y, float z)
{
    // The rounding after each term is part of the result: another order of terms, or one rounding
    // at the end, can change the last bits of a turned coordinate.
    float sum = 0.0f;
    sum = static_cast<float>(static_cast<long double>(sum) + static_cast<long double>(row[0]) * x);
    sum = static_cast<float>(static_cast<long double>(sum) + static_cast<long double>(row[1]) * y);
    sum = static_cast<float>(static_cast<long double>(sum) + static_cast<long double>(row[2]) * z);
    return sum;
}

void Turn(const float (&m)[3][3], float& x, float& y, float& z)
{
    // x, y and z refer to the stored values, so all three results are worked out before the first
    // is written; otherwise newY would use an already turned x.
    const float newX = RowTimes(m[0], x, y, z);
    const float newY = RowTimes(m[1], x, y, z);
    const float newZ = RowTimes(m[2], x, y, z);
    x = newX;
    y = newY;
    z = newZ;
}

std::int16_t SaturatingAdd(std::int16_t value, std::int64_t change)
{
    const std::int64_t sum = static_cast<std::int64_t>(value) + change;
    // With 32760 + 20 the sum is 32780 and the result 32767, where a plain 16-bit addition could
    // wrap to a negative offset.
    return static_cast<std::int16_t>(std::clamp<std::int64_t>(
        sum, std::numeric_limits<std::int16_t>::min(), std::numeric_limits<std::int16_t>::max()));
}

bool UsableZoomFactor(float factor)
{
    return std::isfinite(factor) && factor > 0.0f;
}

} // namespace

void UpdateView(CrystalModel& model, ViewSettings& view, UpdateTargets& targets,
                int axis, int pan, int direction)
{
    ScaleVertexTableOnce(model, view);
    RenderView(model, view, targets, axis, pan, direction);
}

void RenderView(CrystalModel& model, ViewSettings& view, UpdateTargets& targets,
                int axis, int pan, int direction)
{
    // AxisRedraw passes this test too, but RotateModel ignores it.
    if (axis != AxisNone)
        RotateModel(model, axis, direction, view.rotationStep);
    if (view.postScriptOutput) {
        if (targets.writePostScriptPicture) {
            targets.writePostScriptPicture(model, view, pan);
            return;
        }
        // Nobody can write the page: drop the request rather than leave it
        // pending for every later picture.
        view.postScriptOutput = false;
    }
    RenderScreen(model, view, targets.graphics, targets.mouse, pan);
}

void RotateModel(CrystalModel& model, int axis, int direction, float angle_deg)
{
    if (axis != AxisX && axis != AxisY && axis != AxisZ)
        return;
    const float signedAngle_deg = direction == TurnPositive ? angle_deg : -angle_deg;
    const float angle_rad =
        static_cast<float>(static_cast<long double>(signedAngle_deg) * RadiansPerDegree);
    const float c = static_cast<float>(std::cos(static_cast<long double>(angle_rad)));
    const float s = static_cast<float>(std::sin(static_cast<long double>(angle_rad)));

    float m[3][3];
    switch (axis) {
    case AxisX:
        m[0][0] = 1; m[0][1] = 0; m[0][2] = 0;
        m[1][0] = 0; m[1][1] = c; m[1][2] = -s;
        m[2][0] = 0; m[2][1] = s; m[2][2] = c;
        break;
    case AxisY:
        m[0][0] = c; m[0][1] = 0; m[0][2] = -s;
        m[1][0] = 0; m[1][1] = 1; m[1][2] = 0;
        m[2][0] = s; m[2][1] = 0; m[2][2] = c;
        break;
    // Only AxisZ gets here. At 90 degrees c is about 0 and s about 1, so (1, 0, 0) becomes (0, 1,
    // 0).
    default:
        m[0][0] = c; m[0][1] = -s; m[0][2] = 0;
        m[1][0] = s; m[1][1] = c;  m[1][2] = 0;
        m[2][0] = 0; m[2][1] = 0;  m[2][2] = 1;
        break;
    }

    // The tables are used from entry 1, and the clamp keeps an out-of-range count from leading
    // past their end.
    const int vertexCount = std::clamp<int>(model.vertexCount, 0, MaxVertices);
    for (int v = 1; v <= vertexCount; ++v) {
        Vertex& vertex = model.vertexTable[v];
        Turn(m, vertex.x, vertex.y, vertex.z);
    }
    const int faceCount = std::clamp<int>(model.faceCount, 0, MaxFaces);
    for (int f = 1; f <= faceCount; ++f) {
        if (!model.faceVisible[f])
            continue;
        FacePlane& plane = model.planeList[f];
        Turn(m, plane.nx, plane.ny, plane.nz);
    }
}

// The flag lives in the view and not in the model, so it must be cleared when a new, unmagnified
// vertex table is put in, or the new vertices stay small.
void ScaleVertexTableOnce(CrystalModel& model, ViewSettings& view)
{
    if (view.vertexTableScaled)
        return;
    const int vertexCount = std::clamp<int>(model.vertexCount, 0, MaxVertices);
    for (int v = 1; v <= vertexCount; ++v) {
        Vertex& vertex = model.vertexTable[v];
        vertex.x = static_cast<float>(static_cast<long double>(vertex.x) * ModelMagnification);
        vertex.y = static_cast<float>(static_cast<long double>(vertex.y) * ModelMagnification);
        vertex.z = static_cast<float>(static_cast<long double>(vertex.z) * ModelMagnification);
    }
    view.vertexTableScaled = true;
}

void ApplyPan(ViewSettings& view, int pan)
{
    if (pan < PanUp || pan > PanLeft)
        return;
    // The step is rounded to whole pixels; a step beyond the 16-bit range
    // would only push the offset to its end anyway.
    long double step = std::nearbyint(static_cast<long double>(view.panStep));
    if (std::isnan(step))
        return;
    // The limit exceeds the width of the 16-bit range, so a clamped step still takes any offset to
    // its end, and an infinite step can be converted to an integer. NaN has to be caught before
    // this, as clamp would let it through.
    step = std::clamp(step, -65536.0L, 65536.0L);
    const auto d = static_cast<std::int64_t>(step);
    switch (pan) {
    case PanUp: view.offsetY = SaturatingAdd(view.offsetY, -d); break;
    case PanDown: view.offsetY = SaturatingAdd(view.offsetY, d); break;
    case PanRight: view.offsetX = SaturatingAdd(view.offsetX, d); break;
    case PanLeft: view.offsetX = SaturatingAdd(view.offsetX, -d); break;
    default: break;
    }
}

void StartStereo(CrystalModel& model, ViewSettings& view, UpdateTargets& targets)
{
    view.stereoAngle = StereoStartAngle;
    // An earlier stereo zoom is lost here. A monoScale of 1000 gives 500, at which ZoomIn already
    // refuses.
    view.stereoScale = static_cast<float>(static_cast<long double>(view.monoScale) / 2.0L);
    UpdateView(model, view, targets, AxisRedraw, PanNone, 0);
}

ViewOutcome ZoomIn(CrystalModel& model, ViewSettings& view, UpdateTargets& targets)
{
    float& scale = view.stereoOn ? view.stereoScale : view.monoScale;
    const float bound = view.stereoOn ? StereoZoomInBound : SingleZoomInBound;
    // The bound is tested before the step, so one step may pass it: in the single view, 1400 with
    // a factor of 1.5 goes to 2100, and the next call is refused.
    if (scale >= bound || !UsableZoomFactor(view.zoomFactor))
        return ViewOutcome::Refused;
    scale = static_cast<float>(static_cast<long double>(scale) * view.zoomFactor);
    UpdateView(model, view, targets, AxisNone, PanNone, 0);
    return ViewOutcome::Redrawn;
}

ViewOutcome ZoomOut(CrystalModel& model, ViewSettings& view, UpdateTargets& targets)
{
    float& scale = view.stereoOn ? view.stereoScale : view.monoScale;
    // A scale set to 1.4 is refused, since the nearest 32-bit float lies just below 1.4L.
    if (ZoomOutBound >= scale || !UsableZoomFactor(view.zoomFactor))
        return ViewOutcome::Refused;
    scale = static_cast<float>(static_cast<long double>(scale) / view.zoomFactor);
    UpdateView(model, view, targets, AxisNone, PanNone, 0);
    return ViewOutcome::Redrawn;
}

ViewOutcome NarrowStereo(CrystalModel& model, ViewSettings& view, UpdateTargets& targets)
{
    // From 20 or less another step would bring the separation to zero or below; from 21 it still
    // goes to 1.
    if (!view.stereoOn || view.stereoSeparation <= StereoSeparationStep)
        return ViewOutcome::Unchanged;
    RotateModel(model, AxisZ, TurnPositive,
                static_cast<float>(static_cast<long double>(view.stereoAngle) / 2.0L));
    view.stereoSeparation = SaturatingAdd(view.stereoSeparation, -StereoSeparationStep);
    UpdateView(model, view, targets, AxisRedraw, PanNone, 0);
    return ViewOutcome::Redrawn;
}

ViewOutcome WidenStereo(CrystalModel& model, ViewSettings& view, UpdateTargets& targets)
{
    // At the top of its range the separation cannot grow, so the command
    // does nothing at all rather than turn the model alone.
    if (!view.stereoOn || view.stereoSeparation == std::numeric_limits<std::int16_t>::max())
        return ViewOutcome::Unchanged;
    RotateModel(model, AxisZ, TurnPositive,
                static_cast<float>(static_cast<long double>(view.stereoAngle) / 2.0L));
    // Near the top the step is cut short while the model still turns by the full half angle: 32760
    // goes to 32767, and the next call is Unchanged.
    view.stereoSeparation = SaturatingAdd(view.stereoSeparation, StereoSeparationStep);
    UpdateView(model, view, targets, AxisRedraw, PanNone, 0);
    return ViewOutcome::Redrawn;
}

bool PerspectiveFactorAccepted(float factor)
{
    // The product with 45 must fit a 32-bit float as well: 1e37 is finite, but 4.5e38 is beyond
    // the largest float, about 3.4e38.
    return std::isfinite(factor) && factor > 0.0f && std::isfinite(factor * 45.0f);
}

bool ZoomFactorAccepted(float factor)
{
    // UsableZoomFactor makes the same test before each zoom, so the two must be changed together.
    return std::isfinite(factor) && factor > 0.0f;
}

} // namespace quanvex
