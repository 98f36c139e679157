// Drawing the crystal into the picture area of the main screen, and the rules
// the printed page shares with it: projection, visibility, shade levels,
// label texts and anchors.
//
//   RenderScreen(model, view, platform.graphics, &platform.mouse, PanNone);
//
//   // The printed page projects with the same rounding and visibility:
//   Projection p = MakeProjection(view);
//   RoundedProjection r = ProjectRounded(p, model.vertexTable[v]);
//   if (r.inFront) { pageX = r.across + PictureCentreX + view.offsetX + shift;
//                    pageY = PictureCentreY - r.down + view.offsetY; }
//   if (FaceDrawn(model, view.renderMode, f)) ...
//   int level = ShadeLevelFor(nx, ny, nz, PageLight);
//   std::string label = FaceLabel(model.faceList[f]);
//
// Picture coordinates count from the top-left corner of PictureViewport; the
// projection centre is (271, 194) there. Projected points are held in 64 bits
// and every polygon is clipped to a guard frame around the picture before the
// graphics calls, so nothing wraps at high zoom or after much panning. A
// vertex at or behind the eye in the central projection (D + x <= 0) is never
// divided by; the faces that use it are neither drawn nor labelled.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "model/crystal_model.h"
#include "platform/graphics.h"
#include "platform/mouse_driver.h"
#include "view/view_settings.h"

namespace quanvex {

// The picture area in screen coordinates, 543 x 388 pixels, clipping on.
inline constexpr int PictureLeft = 74;
inline constexpr int PictureTop = 57;
inline constexpr int PictureRight = 616;
inline constexpr int PictureBottom = 444;
inline constexpr int PictureWidth = PictureRight - PictureLeft + 1;
inline constexpr int PictureHeight = PictureBottom - PictureTop + 1;
inline constexpr int PictureCentreX = 271;
inline constexpr int PictureCentreY = 194;
// The drawing window of the main screen, set again when a picture is done.
inline constexpr int MainViewLeft = 0;
inline constexpr int MainViewTop = 25;
inline constexpr int MainViewRight = 639;
inline constexpr int MainViewBottom = 479;

// A face has at most MaxCornersPerFace corners; its closed outline one more.
inline constexpr int FacePolygonPoints = MaxCornersPerFace + 1;

struct LightDirection {
    long double x, y, z;
};
// (-1, -1, 1) / sqrt 3: towards the viewer, to the left and down on the screen.
inline constexpr LightDirection ScreenLight{-0.577350269189992L, -0.577350269189992L,
                                            0.577350269189992L};
// (-1, 1, -1) / sqrt 3: towards the viewer, to the right and up on the page.
inline constexpr LightDirection PageLight{-0.577350269189992L, 0.577350269189992L,
                                          -0.577350269189992L};

// What one picture projects with: the scale of the current view (stereoScale
// in a stereo pair, monoScale otherwise) and, in the central projection, the
// eye distance D.
struct Projection {
    float scale = DefaultMonoScale;
    float eyeDistance = 135.0f;
    bool central = false;
};

// perspectiveFactor x 45, as a 32-bit float.
float EyeDistance(const ViewSettings& view);
Projection MakeProjection(const ViewSettings& view);

// A vertex projected onto the (y, z) plane and scaled, each coordinate rounded
// once to a whole pixel (halves to even), before the centre, offsets and shift
// are added. inFront is false for a vertex at or behind the eye, or one whose
// projection is not a finite number; across and down are then 0.
struct RoundedProjection {
    std::int64_t across = 0;   // to the right
    std::int64_t down = 0;     // downwards on the screen
    bool inFront = true;
};
RoundedProjection ProjectRounded(const Projection& projection, const Vertex& vertex);

// The visibility rule: the face's flag is set, it has 3 to MaxCornersPerFace
// corners whose numbers lie within 1..vertexCount, and the render mode draws
// it (Transparent: every face; Solid, Shading, UserColours: nx at most 0;
// any other mode: none).
bool FaceDrawn(const CrystalModel& model, RenderMode mode, int face);

// The face's Miller indices, each in the fixed form 3:0 without blanks, joined
// and cut to 20 characters: (1, 0, -1) gives "10-1".
std::string FaceLabel(const MillerFace& face);

// The centre of the points' bounding box, each coordinate
// round(min + (max - min) / 2) with halves to even. No points give (0, 0).
struct WidePoint {
    std::int64_t x = 0;
    std::int64_t y = 0;
};
WidePoint BoxCentre(std::span<const WidePoint> points);

// The cosine between the normal and the light, as a 32-bit float, and the
// ShadeLevel from 1 (darkest side) to 8 (facing the light) that it falls in.
float LightCosine(float nx, float ny, float nz, const LightDirection& light);
int ShadeLevelFromCosine(float cosine);
int ShadeLevelFor(float nx, float ny, float nz, const LightDirection& light);

// Sets fill pattern, fill colour and drawing colour for a shaded face and
// returns its ShadeLevel (screen light).
int ShadeFace(Graphics& graphics, float nx, float ny, float nz);

// Draws the picture: pan, clear to paperColour, one image or the stereo pair,
// faces in index order by the render mode, then the labels. In a stereo pair
// the model is turned by +stereoAngle for the right image and back for the
// left one. mouse may be null. Leaves the main screen's viewport set.
void RenderScreen(CrystalModel& model, ViewSettings& view, Graphics& graphics,
                  MouseDriver* mouse, int pan);

} // namespace quanvex
