#include "view/standard_views.h"

#include <cctype>
#include <charconv>
#include <cmath>

#include "model/face_planes.h"
#include "view/view.h"
#include "view/view_settings.h"

namespace quanvex {

namespace {

constexpr double DegreesPerRadian = 180.0 / 3.14159265358979323846;
// Turns smaller than this change nothing worth a rounding of every vertex.
constexpr double SmallestTurn_deg = 1.0e-6;
// Below this sine two directions count as the same line.
constexpr double ParallelSine = 1.0e-6;

bool AllFinite(const Vec3& d)
{
    return std::isfinite(d[0]) && std::isfinite(d[1]) && std::isfinite(d[2]);
}

// The same turn as RotateModel with direction 1, in double, for planning.
Vec3 Turned(const Vec3& v, int axis, double angle_deg)
{
    const double a = angle_deg / DegreesPerRadian;
    const double c = std::cos(a), s = std::sin(a);
    switch (axis) {
    case AxisX: return {v[0], c * v[1] - s * v[2], s * v[1] + c * v[2]};
    case AxisY: return {c * v[0] - s * v[2], v[1], s * v[0] + c * v[2]};
    case AxisZ: return {c * v[0] - s * v[1], s * v[0] + c * v[1], v[2]};
    default: return v;
    }
}

// The angle (degrees, -180 to 180) that turns the point (p, q) of a plane onto
// the angle target, (p, q) being the two coordinates other than the axis in
// the order x, y, z, as RotateModel turns them.
double TurnOnto(double p, double q, double target_deg)
{
    double angle = target_deg - std::atan2(q, p) * DegreesPerRadian;
    while (angle > 180.0)
        angle -= 360.0;
    while (angle <= -180.0)
        angle += 360.0;
    return angle;
}

void Plan(std::vector<TurnStep>& steps, Vec3& d, Vec3& up, Vec3& right, int axis,
          double angle_deg)
{
    if (std::fabs(angle_deg) < SmallestTurn_deg)
        return;
    steps.push_back({axis, static_cast<float>(angle_deg)});
    d = Turned(d, axis, angle_deg);
    up = Turned(up, axis, angle_deg);
    right = Turned(right, axis, angle_deg);
}

// A cell-frame vector in the model frame: turned 180 degrees about y.
Vec3 ModelFrame(double x, double y, double z)
{
    return {-x, y, -z};
}

Vec3 CellEdge(const CrystalModel& model, int row)
{
    const auto& edge = model.cellAxes[static_cast<std::size_t>(row)];
    return ModelFrame(edge[0], edge[1], edge[2]);
}

bool ApplyTowardsViewer(CrystalModel& model, const Vec3& direction)
{
    if (Length(direction) == 0.0 || !AllFinite(direction))
        return false;
    ApplyTurns(model, TurnsToFaceViewer(direction, CellEdge(model, 2), CellEdge(model, 1)));
    return true;
}

} // namespace

TurnSpecResult ParseTurnSpec(std::string_view text)
{
    TurnSpecResult result;
    if (text.empty()) {
        result.problem = "no turn given; write for example y:30,z:-30";
        return result;
    }
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t comma = text.find(',', start);
        const std::string_view item = text.substr(start, comma == std::string_view::npos ? text.npos : comma - start);
        const auto refuse = [&](const std::string& why) {
            result.steps.clear();
            result.problem = "cannot read the turn \"" + std::string(item) + "\": " + why;
            return result;
        };
        if (item.size() < 3 || item[1] != ':')
            return refuse("write an axis x, y or z, a colon and an angle in degrees");
        int axis = AxisNone;
        switch (std::tolower(static_cast<unsigned char>(item[0]))) {
        case 'x': axis = AxisX; break;
        case 'y': axis = AxisY; break;
        case 'z': axis = AxisZ; break;
        default: return refuse("the axis must be x, y or z");
        }
        const std::string_view number = item.substr(2);
        const char* first = number.data() + (number.front() == '+' ? 1 : 0);
        const char* last = number.data() + number.size();
        double angle = 0.0;
        const auto [end, error] = std::from_chars(first, last, angle, std::chars_format::fixed);
        if (error != std::errc() || end != last || first == last || !std::isfinite(angle) ||
            !std::isfinite(static_cast<float>(angle)))
            return refuse("the angle must be a number of degrees such as 30 or -12.5");
        result.steps.push_back({axis, static_cast<float>(angle)});
        if (comma == std::string_view::npos)
            break;
        start = comma + 1;
    }
    return result;
}

void ApplyTurns(CrystalModel& model, std::span<const TurnStep> steps)
{
    for (const TurnStep& step : steps)
        RotateModel(model, step.axis, TurnPositive, step.angle_deg);
}

std::vector<TurnStep> TurnsToFaceViewer(const Vec3& direction, const Vec3& up,
                                        const Vec3& right)
{
    std::vector<TurnStep> steps;
    const double length = Length(direction);
    if (length == 0.0 || !AllFinite(direction))
        return steps;
    Vec3 d = direction, u = up, r = right;
    // About z until the direction lies in the x-z plane on the viewer's side,
    // then about y until it points straight at the viewer (-x).
    // A direction straight up or down needs no turn about z.
    if (std::hypot(d[0], d[1]) > ParallelSine * length)
        Plan(steps, d, u, r, AxisZ, TurnOnto(d[0], d[1], 180.0));
    Plan(steps, d, u, r, AxisY, TurnOnto(d[0], d[2], 180.0));
    // Then about the line of sight until up points up (-z), or, when up lies
    // along the line of sight, right points to the right (+y).
    const double upLength = Length(up);
    const bool upUsable = upLength > 0.0 && AllFinite(up) &&
                          Length(Cross(up, direction)) > ParallelSine * upLength * length;
    if (upUsable)
        Plan(steps, d, u, r, AxisX, TurnOnto(u[1], u[2], -90.0));
    else if (Length(r) > 0.0 && AllFinite(r))
        Plan(steps, d, u, r, AxisX, TurnOnto(r[1], r[2], 0.0));
    return steps;
}

bool ApplyAlongView(CrystalModel& model, const std::array<double, 3>& uvw)
{
    Vec3 direction{0.0, 0.0, 0.0};
    for (int row = 0; row < 3; ++row) {
        const Vec3 edge = CellEdge(model, row);
        for (int i = 0; i < 3; ++i)
            direction[static_cast<std::size_t>(i)] += uvw[static_cast<std::size_t>(row)] * edge[static_cast<std::size_t>(i)];
    }
    return ApplyTowardsViewer(model, direction);
}

bool ApplyFrontView(CrystalModel& model, const std::array<double, 3>& hkl)
{
    const Vec3f normal = MillerToCartesian(
        model, {static_cast<float>(hkl[0]), static_cast<float>(hkl[1]), static_cast<float>(hkl[2])});
    return ApplyTowardsViewer(model, ModelFrame(normal[0], normal[1], normal[2]));
}

void ApplyClinographicView(CrystalModel& model)
{
    // A positive turn about z brings the right side towards the viewer; the
    // eye rises when the top (-z) comes forward, a negative turn about y.
    RotateModel(model, AxisZ, TurnPositive, ClinographicTurn_deg);
    RotateModel(model, AxisY, TurnPositive, -ClinographicRise_deg);
}

} // namespace quanvex
