/*
 * Keeps a model's vertices and present normals as a base copy with a gathered rotation, and
 * rewrites the model from the two, so that rounded coordinates are not fed back into the next
 * turn. CopyFits guards each rewrite. KeptOrientation holds two copies: the base its turns start
 * from, and the model as last noted after a picture, which shows whether anything else has changed
 * it since. The expected order is Turn or Set, then the picture, then NoteLeft.
 */
#include "view/turn_from_copy.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "view/view_settings.h"

namespace quanvex {

namespace {

// The same degree as every other turn of the program: pi taken as 3.141592654.
constexpr long double RadiansPerDegree = 3.141592654L / 180.0L;

} // namespace

Rotation::Rotation()
{
    for (int i = 0; i < 3; ++i)
        m_[i][i] = 1.0L;
}

Rotation Rotation::About(int axis, long double angle_deg)
{
    Rotation r;
    if (axis != AxisX && axis != AxisY && axis != AxisZ)
        return r;
    const long double c = std::cos(angle_deg * RadiansPerDegree);
    const long double s = std::sin(angle_deg * RadiansPerDegree);
    // Of the two coordinates other than the axis, in the order x, y, z, as
    // (p, q): p' = p cos - q sin, q' = p sin + q cos.
    const int p = axis == AxisX ? 1 : 0;
    const int q = axis == AxisZ ? 1 : 2;
    // r starts with no turn, so the axis's own row and column stay as they are. A 90 degree turn
    // about z puts about -1 in m_[0][1] and 1 in m_[1][0], which takes (1, 0, 0) to (0, 1, 0).
    r.m_[p][p] = c;
    r.m_[p][q] = -s;
    r.m_[q][p] = s;
    r.m_[q][q] = c;
    return r;
}

Rotation Rotation::operator*(const Rotation& other) const
{
    Rotation product;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            long double sum = 0.0L;
            for (int k = 0; k < 3; ++k)
                sum += m_[i][k] * other.m_[k][j];
            product.m_[i][j] = sum;
        }
    return product;
}

// Row 0 keeps its direction and row 1 loses its part along row 0: rows (1, 0, 0) and (0.001, 1, 0)
// give d = 0.001, and row 1 becomes (0, 1, 0). The first two rows must not be zero or parallel,
// since scale divides by their length.
void Rotation::Orthonormalise()
{
    auto& r = m_;
    const auto dot = [&](int a, int b) { return r[a][0] * r[b][0] + r[a][1] * r[b][1] + r[a][2] * r[b][2]; };
    const auto scale = [&](int a) {
        const long double length = std::sqrt(dot(a, a));
        for (long double& value : r[a])
            value /= length;
    };
    scale(0);
    const long double d = dot(1, 0);
    for (int k = 0; k < 3; ++k)
        r[1][k] -= d * r[0][k];
    scale(1);
    // The third row is the cross product of the first two, which keeps the
    // turn a proper rotation (no mirror).
    r[2][0] = r[0][1] * r[1][2] - r[0][2] * r[1][1];
    r[2][1] = r[0][2] * r[1][0] - r[0][0] * r[1][2];
    r[2][2] = r[0][0] * r[1][1] - r[0][1] * r[1][0];
}

KeptModel KeepModel(const CrystalModel& model)
{
    KeptModel copy;
    copy.held = true;
    copy.vertexCount = static_cast<std::int16_t>(std::clamp<int>(model.vertexCount, 0, MaxVertices));
    copy.faceCount = static_cast<std::int16_t>(std::clamp<int>(model.faceCount, 0, MaxFaces));
    copy.vertices = model.vertexTable;
    copy.planes = model.planeList;
    copy.visible = model.faceVisible;
    return copy;
}

bool CopyFits(const KeptModel& copy, const CrystalModel& model)
{
    if (!copy.held || copy.vertexCount != std::clamp<int>(model.vertexCount, 0, MaxVertices) ||
        copy.faceCount != std::clamp<int>(model.faceCount, 0, MaxFaces))
        return false;
    // Coordinates are not compared, so a model that has only been turned still fits its copy;
    // SameAsCopy is the stricter test.
    for (int f = 1; f <= copy.faceCount; ++f)
        if (copy.visible[static_cast<std::size_t>(f)] != model.faceVisible[static_cast<std::size_t>(f)])
            return false;
    return true;
}

namespace {

void Apply(const Rotation& turn, float x, float y, float z, float& outX, float& outY, float& outZ)
{
    const auto row = [&](int i) {
        // The sum runs in long double and is narrowed only here, which gives the single rounding.
        return static_cast<float>(turn.At(i, 0) * x + turn.At(i, 1) * y + turn.At(i, 2) * z);
    };
    outX = row(0);
    outY = row(1);
    outZ = row(2);
}

} // namespace

bool SetTurnedFromCopy(CrystalModel& model, const KeptModel& copy, const Rotation& turn)
{
    if (!CopyFits(copy, model))
        return false;
    for (int v = 1; v <= copy.vertexCount; ++v) {
        const Vertex& from = copy.vertices[static_cast<std::size_t>(v)];
        Vertex& to = model.vertexTable[static_cast<std::size_t>(v)];
        Apply(turn, from.x, from.y, from.z, to.x, to.y, to.z);
    }
    for (int f = 1; f <= copy.faceCount; ++f) {
        if (!copy.visible[static_cast<std::size_t>(f)])
            continue;
        const FacePlane& from = copy.planes[static_cast<std::size_t>(f)];
        FacePlane& to = model.planeList[static_cast<std::size_t>(f)];
        Apply(turn, from.nx, from.ny, from.nz, to.nx, to.ny, to.nz);
    }
    return true;
}

bool SameAsCopy(const KeptModel& copy, const CrystalModel& model)
{
    if (!CopyFits(copy, model))
        return false;
    // Comparing bits lets a NaN match itself, where == would report a change every time; 0.0 and
    // -0.0 count as different.
    const auto same = [](float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    for (int v = 1; v <= copy.vertexCount; ++v) {
        const Vertex& a = copy.vertices[static_cast<std::size_t>(v)];
        const Vertex& b = model.vertexTable[static_cast<std::size_t>(v)];
        if (!same(a.x, b.x) || !same(a.y, b.y) || !same(a.z, b.z))
            return false;
    }
    for (int f = 1; f <= copy.faceCount; ++f) {
        if (!copy.visible[static_cast<std::size_t>(f)])
            continue;
        const FacePlane& a = copy.planes[static_cast<std::size_t>(f)];
        const FacePlane& b = model.planeList[static_cast<std::size_t>(f)];
        if (!same(a.nx, b.nx) || !same(a.ny, b.ny) || !same(a.nz, b.nz))
            return false;
    }
    return true;
}

void KeptOrientation::Turn(CrystalModel& model, const Rotation& step)
{
    // Both tests are needed: left_ can match while base_ is still empty, if NoteLeft ran before
    // the first Turn or Set.
    if (!SameAsCopy(left_, model) || !CopyFits(base_, model)) {
        base_ = KeepModel(model);
        turn_ = Rotation();
    }
    // Multiplying from the left applies the step after the gathered turn, hence about the screen's
    // axes and not the crystal's.
    turn_ = step * turn_;
    turn_.Orthonormalise();
    SetTurnedFromCopy(model, base_, turn_);
}

bool KeptOrientation::Set(CrystalModel& model, const KeptModel& base, const Rotation& turn)
{
    if (!SetTurnedFromCopy(model, base, turn))
        return false;
    // left_ is not updated here, so NoteLeft must follow; otherwise the next Turn can take the
    // rounded model as a new base and start again from no turn.
    base_ = base;
    turn_ = turn;
    return true;
}

void KeptOrientation::NoteLeft(const CrystalModel& model)
{
    left_ = KeepModel(model);
}

} // namespace quanvex
