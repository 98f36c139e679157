/*
 * Turns a face's real-valued indices into label parts: each index is rounded to a whole number,
 * then split into digits and a sign flag. The cell test tells callers whether a fourth index
 * belongs in the label.
 */
#include "model/miller_label.h"

#include <cmath>

namespace quanvex {

namespace {

constexpr double AngleTolerance_deg = 0.01;
// Compared with the ratio b / a, so it is relative to the cell's size.
constexpr double LengthTolerance = 1.0e-4;

bool Near(double value, double target, double tolerance)
{
    return std::fabs(value - target) <= tolerance;
}

LabelIndex Index(long long value)
{
    return {std::to_string(value < 0 ? -value : value), value < 0};
}

long long Whole(float index)
{
    // The range test must precede the cast, which is undefined for NaN, infinity or huge values;
    // those become 0.
    const double rounded = std::nearbyint(static_cast<double>(index));
    return std::isfinite(rounded) && std::fabs(rounded) < 1.0e15 ? static_cast<long long>(rounded) : 0;
}

} // namespace

bool UsesFourIndices(const Cell& cell)
{
    return cell.a > 0.0f && Near(cell.b / cell.a, 1.0, LengthTolerance) &&
           Near(cell.alpha, 90.0, AngleTolerance_deg) && Near(cell.beta, 90.0, AngleTolerance_deg) &&
           Near(cell.gamma, 120.0, AngleTolerance_deg);
}

std::vector<LabelIndex> MillerLabel(const MillerFace& face, bool fourIndices)
{
    const long long h = Whole(face.h), k = Whole(face.k), l = Whole(face.l);
    // Made from the rounded h and k, so the first three printed indices add up to 0.
    if (fourIndices)
        return {Index(h), Index(k), Index(-(h + k)), Index(l)};
    return {Index(h), Index(k), Index(l)};
}

std::string LabelText(const std::vector<LabelIndex>& label)
{
    std::string text;
    for (const LabelIndex& index : label)
        text += (index.overbar ? "-" : "") + index.digits;
    return text;
}

bool Separated(const std::vector<LabelIndex>& label)
{
    for (const LabelIndex& index : label)
        if (index.digits.size() > 1)
            return true;
    return false;
}

} // namespace quanvex
