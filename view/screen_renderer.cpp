#include "view/screen_renderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "model/text_stream.h"
#include "view/view.h"

namespace quanvex {

namespace {

// A projected coordinate is held to this size before it is rounded, far
// beyond any picture, so the rounding to 64 bits is always defined.
constexpr long double ProjectionLimit = 1.0e15L;

// Polygons are clipped to this frame around the picture before they reach the
// graphics calls. Edges that the clipping adds lie outside the picture, and a
// corner moved to the frame keeps its edge's slope to within a small fraction
// of a pixel inside the picture.
constexpr std::int64_t GuardMargin = 4096;
constexpr std::int64_t GuardLeft = -GuardMargin;
constexpr std::int64_t GuardTop = -GuardMargin;
constexpr std::int64_t GuardRight = PictureWidth - 1 + GuardMargin;
constexpr std::int64_t GuardBottom = PictureHeight - 1 + GuardMargin;

constexpr int LabelColour = Yellow;
constexpr std::size_t LabelLength = 20;

// The points that clipping by four edges can leave, plus the closing point.
// A convex outline gains at most one point an edge, but a face whose corners
// could not be put in order is drawn as the star they make, and each edge can
// then double the points: every corner may give a crossing besides itself.
constexpr int ClippedPolygonPoints = MaxCornersPerFace * 16 + 1;

struct ShadeStyle {
    int pattern;
    int colour;
};
// Indexed by ShadeLevel 1..8.
constexpr std::array<ShadeStyle, 9> ShadeStyles{{
    {SolidFill, Black},           // unused
    {SolidFill, LightBlue},       // 1: below -0.2588
    {InterleaveFill, LightBlue},  // 2
    {SolidFill, Blue},            // 3
    {InterleaveFill, Blue},       // 4
    {WideDotFill, LightBlue},     // 5
    {CloseDotFill, LightBlue},    // 6
    {WideDotFill, Blue},          // 7
    {CloseDotFill, Blue},         // 8: facing the light
}};

struct ScreenVertex {
    WidePoint point;
    bool inFront = false;
};

struct ClippedPolygon {
    std::array<Point, ClippedPolygonPoints> points{};
    int count = 0;   // including the closing point
};

std::int64_t RoundToWhole(long double value)
{
    return static_cast<std::int64_t>(
        std::nearbyint(std::clamp(value, -ProjectionLimit, ProjectionLimit)));
}

int ToInt(std::int64_t value)
{
    return static_cast<int>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int16_t>::min(),
                                                     std::numeric_limits<std::int16_t>::max()));
}

bool InsideGuard(const WidePoint& p)
{
    return p.x >= GuardLeft && p.x <= GuardRight && p.y >= GuardTop && p.y <= GuardBottom;
}

// One edge of the guard frame for Sutherland-Hodgman clipping: a point is
// kept when its coordinate along the edge's axis is on the inner side.
struct GuardEdge {
    bool vertical;       // true: a bound on x, false: a bound on y
    std::int64_t bound;
    bool keepBelow;      // keep points whose coordinate is at most bound
};

bool Keeps(const GuardEdge& edge, const WidePoint& p)
{
    const std::int64_t c = edge.vertical ? p.x : p.y;
    return edge.keepBelow ? c <= edge.bound : c >= edge.bound;
}

WidePoint Crossing(const GuardEdge& edge, const WidePoint& a, const WidePoint& b)
{
    const long double ax = static_cast<long double>(a.x), ay = static_cast<long double>(a.y);
    const long double bx = static_cast<long double>(b.x), by = static_cast<long double>(b.y);
    const long double bound = static_cast<long double>(edge.bound);
    if (edge.vertical) {
        const long double t = (bound - ax) / (bx - ax);
        return {edge.bound, RoundToWhole(ay + t * (by - ay))};
    }
    const long double t = (bound - ay) / (by - ay);
    return {RoundToWhole(ax + t * (bx - ax)), edge.bound};
}

// Clips the open polygon of n corners to one edge; returns the new count.
int ClipToEdge(const GuardEdge& edge, const WidePoint* in, int n, WidePoint* out)
{
    int count = 0;
    for (int i = 0; i < n; ++i) {
        const WidePoint& current = in[i];
        const WidePoint& previous = in[(i + n - 1) % n];
        const bool currentIn = Keeps(edge, current);
        const bool previousIn = Keeps(edge, previous);
        if (currentIn != previousIn)
            out[count++] = Crossing(edge, previous, current);
        if (currentIn)
            out[count++] = current;
    }
    return count;
}

// The closed outline of a face (n corners and the closing copy) as graphics
// points, clipped to the guard frame when any corner lies outside it.
ClippedPolygon ClipToGuard(std::span<const WidePoint> closed)
{
    ClippedPolygon result;
    const int corners = static_cast<int>(closed.size()) - 1;
    if (std::all_of(closed.begin(), closed.end(), InsideGuard)) {
        for (const WidePoint& p : closed)
            result.points[result.count++] = Point{static_cast<int>(p.x), static_cast<int>(p.y)};
        return result;
    }
    std::array<WidePoint, ClippedPolygonPoints> a{}, b{};
    std::copy_n(closed.begin(), corners, a.begin());
    int n = corners;
    constexpr std::array<GuardEdge, 4> edges{{
        {true, GuardLeft, false},
        {true, GuardRight, true},
        {false, GuardTop, false},
        {false, GuardBottom, true},
    }};
    for (const GuardEdge& edge : edges) {
        n = ClipToEdge(edge, a.data(), n, b.data());
        std::copy_n(b.begin(), n, a.begin());
    }
    if (n == 0)
        return result;
    for (int i = 0; i < n; ++i)
        result.points[result.count++] = Point{static_cast<int>(a[i].x), static_cast<int>(a[i].y)};
    result.points[result.count++] = result.points[0];
    return result;
}

void DrawShadowLabel(Graphics& graphics, const WidePoint& anchor, const std::string& label)
{
    const int x = ToInt(anchor.x), y = ToInt(anchor.y);
    graphics.SetColor(Black);
    graphics.OutTextXY(x + 1, y + 1, label);
    graphics.SetColor(LabelColour);
    graphics.OutTextXY(x, y, label);
}

// Draws one face by the render mode from its closed outline.
void DrawFacePolygon(const CrystalModel& model, const ViewSettings& view, Graphics& graphics,
                     int face, std::span<const WidePoint> closed)
{
    graphics.SetColor(view.lineColour);
    const ClippedPolygon polygon = ClipToGuard(closed);
    const std::span<const Point> points(polygon.points.data(), static_cast<std::size_t>(polygon.count));
    switch (view.renderMode) {
    case RenderMode::Transparent:
    case RenderMode::Solid:
        if (!points.empty())
            graphics.DrawPoly(points);
        break;
    case RenderMode::Shading: {
        const FacePlane& plane = model.planeList[face];
        ShadeFace(graphics, plane.nx, plane.ny, plane.nz);
        if (!points.empty())
            graphics.FillPoly(points);
        break;
    }
    case RenderMode::UserColours:
        graphics.SetFillStyle(SolidFill, model.faceColour[face]);
        if (!points.empty())
            graphics.FillPoly(points);
        break;
    }
}

// One image: project every vertex, draw the faces in index order, then label them.
void DrawImage(CrystalModel& model, const ViewSettings& view, Graphics& graphics,
               const Projection& projection, std::int64_t shift)
{
    std::array<ScreenVertex, MaxVertices + 1> screen{};
    const int vertexCount = std::clamp<int>(model.vertexCount, 0, MaxVertices);
    for (int v = 1; v <= vertexCount; ++v) {
        const RoundedProjection r = ProjectRounded(projection, model.vertexTable[v]);
        screen[v].inFront = r.inFront;
        screen[v].point = {r.across + PictureCentreX + view.offsetX + shift,
                           r.down + PictureCentreY + view.offsetY};
    }

    graphics.SetColor(view.edgeColour);
    std::array<WidePoint, MaxFaces + 1> anchors{};
    std::array<bool, MaxFaces + 1> labelled{};
    const int faceCount = std::clamp<int>(model.faceCount, 0, MaxFaces);
    for (int f = 1; f <= faceCount; ++f) {
        if (!FaceDrawn(model, view.renderMode, f))
            continue;
        const CornerList& corners = model.cornerLists[f];
        const int n = corners.count;
        std::array<WidePoint, FacePolygonPoints> closed{};
        bool inFront = true;
        for (int k = 1; k <= n; ++k) {
            const ScreenVertex& corner = screen[corners.corner[k]];
            inFront = inFront && corner.inFront;
            closed[k - 1] = corner.point;
        }
        // A face with a corner at or behind the eye has no picture.
        if (!inFront)
            continue;
        closed[n] = closed[0];
        const std::span<const WidePoint> outline(closed.data(), static_cast<std::size_t>(n + 1));
        DrawFacePolygon(model, view, graphics, f, outline);
        if (view.labelAll) {
            anchors[f] = BoxCentre(outline.subspan(1));
            labelled[f] = true;
        }
    }

    if (!view.labelAll)
        return;
    for (int f = 1; f <= faceCount; ++f)
        if (labelled[f])
            DrawShadowLabel(graphics, anchors[f], FaceLabel(model.faceList[f]));
}

} // namespace

float EyeDistance(const ViewSettings& view)
{
    return static_cast<float>(static_cast<long double>(view.perspectiveFactor) * 45.0L);
}

Projection MakeProjection(const ViewSettings& view)
{
    Projection projection;
    projection.scale = view.stereoOn ? view.stereoScale : view.monoScale;
    projection.eyeDistance = EyeDistance(view);
    projection.central = view.perspectiveOn;
    return projection;
}

RoundedProjection ProjectRounded(const Projection& projection, const Vertex& vertex)
{
    const long double s = projection.scale;
    long double across = 0.0L;
    long double down = 0.0L;
    if (projection.central) {
        const long double d = projection.eyeDistance;
        const long double depth = d + static_cast<long double>(vertex.x);
        // The eye sits at x = -D: a vertex there or behind it has no picture.
        if (!(depth > 0.0L))
            return {0, 0, false};
        across = static_cast<long double>(vertex.y) * d / depth * s;
        down = static_cast<long double>(vertex.z) * d / depth * s;
    } else {
        across = static_cast<long double>(vertex.y) * s;
        down = static_cast<long double>(vertex.z) * s;
    }
    if (!std::isfinite(across) || !std::isfinite(down))
        return {0, 0, false};
    return {RoundToWhole(across), RoundToWhole(down), true};
}

bool FaceDrawn(const CrystalModel& model, RenderMode mode, int face)
{
    if (face < 1 || face > std::min<int>(model.faceCount, MaxFaces) || !model.faceVisible[face])
        return false;
    const CornerList& corners = model.cornerLists[face];
    if (corners.count < 3 || corners.count > MaxCornersPerFace)
        return false;
    const int vertexCount = std::clamp<int>(model.vertexCount, 0, MaxVertices);
    for (int k = 1; k <= corners.count; ++k)
        if (corners.corner[k] < 1 || corners.corner[k] > vertexCount)
            return false;
    switch (mode) {
    case RenderMode::Transparent:
        return true;
    case RenderMode::Solid:
    case RenderMode::Shading:
    case RenderMode::UserColours:
        return model.planeList[face].nx <= 0.0f;
    }
    return false;
}

std::string FaceLabel(const MillerFace& face)
{
    std::string label = TrimBlanks(RealText(face.h, 3, 0)) + TrimBlanks(RealText(face.k, 3, 0)) +
                        TrimBlanks(RealText(face.l, 3, 0));
    if (label.size() > LabelLength)
        label.resize(LabelLength);
    return label;
}

WidePoint BoxCentre(std::span<const WidePoint> points)
{
    if (points.empty())
        return {};
    std::int64_t minX = points[0].x, maxX = points[0].x;
    std::int64_t minY = points[0].y, maxY = points[0].y;
    for (const WidePoint& p : points) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    const auto centre = [](std::int64_t low, std::int64_t high) {
        return RoundToWhole(static_cast<long double>(low) +
                            static_cast<long double>(high - low) / 2.0L);
    };
    return {centre(minX, maxX), centre(minY, maxY)};
}

float LightCosine(float nx, float ny, float nz, const LightDirection& light)
{
    const long double x = nx, y = ny, z = nz;
    const float length =
        static_cast<float>(std::sqrt(std::fabs(x * x) + std::fabs(y * y) + std::fabs(z * z)));
    const float b = static_cast<float>(light.x * x + light.y * y + light.z * z);
    // A zero normal has no direction; it is taken as seen edge-on to the light.
    if (length == 0.0f)
        return 0.0f;
    return static_cast<float>(static_cast<long double>(b) / length);
}

int ShadeLevelFromCosine(float cosine)
{
    const long double b = cosine;
    if (b >= 0.9659L) return 8;
    if (b >= 0.866L) return 7;
    if (b >= 0.7071L) return 6;
    if (b >= 0.5L) return 5;
    if (b >= 0.2588L) return 4;
    if (b >= 0.0L) return 3;
    if (b >= -0.2588L) return 2;
    return 1;
}

int ShadeLevelFor(float nx, float ny, float nz, const LightDirection& light)
{
    return ShadeLevelFromCosine(LightCosine(nx, ny, nz, light));
}

int ShadeFace(Graphics& graphics, float nx, float ny, float nz)
{
    const int level = ShadeLevelFor(nx, ny, nz, ScreenLight);
    const ShadeStyle& style = ShadeStyles[static_cast<std::size_t>(level)];
    graphics.SetFillStyle(style.pattern, style.colour);
    graphics.SetColor(style.colour);
    return level;
}

void RenderScreen(CrystalModel& model, ViewSettings& view, Graphics& graphics,
                  MouseDriver* mouse, int pan)
{
    ApplyPan(view, pan);
    if (mouse != nullptr)
        mouse->HideMouse();
    graphics.SetViewPort(PictureLeft, PictureTop, PictureRight, PictureBottom, true);

    // Clear the picture to the paper colour.
    graphics.SetFillStyle(SolidFill, view.paperColour);
    graphics.Bar(0, 0, PictureWidth - 1, PictureHeight - 1);

    const Projection projection = MakeProjection(view);
    if (view.stereoOn) {
        // Right image first, seen from a point moved to the right round the
        // model; then the model is turned back for the left image.
        RotateModel(model, AxisZ, TurnPositive, view.stereoAngle);
        DrawImage(model, view, graphics, projection, view.stereoSeparation);
        RotateModel(model, AxisZ, TurnNegative, view.stereoAngle);
        DrawImage(model, view, graphics, projection, -static_cast<std::int64_t>(view.stereoSeparation));
    } else {
        DrawImage(model, view, graphics, projection, 0);
    }

    graphics.SetViewPort(MainViewLeft, MainViewTop, MainViewRight, MainViewBottom, true);
    if (mouse != nullptr)
        mouse->ShowMouse();
}

} // namespace quanvex
