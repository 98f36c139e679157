/*
 * Predicts which forms a crystal shows from its cell, its class and its allowed reflections, and
 * adds them to a list of rows. PredictHabit scans directions in a cube of small indices, takes an
 * allowed reflection for each, folds equivalent ones into one form and ranks the forms by
 * interplanar spacing. Distances and colours are given only after ranking and cutting, because
 * both depend on a form's place in the final order. AppendPredictedForms then merges the faces
 * into the caller's rows, or refuses and leaves them alone.
 */
#include "crystallography/habit_prediction.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numeric>
#include <set>

#include "crystallography/form_expansion.h"

namespace quanvex {
namespace {

constexpr double DegreesToRadians = 3.14159265358979323846 / 180.0;

int LargestAbsolute(const MillerIndex& h)
{
    return std::max({std::abs(h[0]), std::abs(h[1]), std::abs(h[2])});
}

int AbsoluteSum(const MillerIndex& h)
{
    return std::abs(h[0]) + std::abs(h[1]) + std::abs(h[2]);
}

// The allowed reflection of smallest order along the direction h (its indices
// without common factor), or nothing within the search.
std::optional<MillerIndex> SmallestAllowedMultiple(const ReflectionConditions& conditions, const MillerIndex& h)
{
    // The direction must not be (0 0 0), whose product stays 0 for any n and so never ends the
    // loop by itself. For (4 1 0) only n = 1 is tried, as 8 is beyond 6.
    for (int n = 1; n * LargestAbsolute(h) <= LargestSearchIndex; ++n) {
        const MillerIndex multiple = {n * h[0], n * h[1], n * h[2]};
        if (IsReflectionAllowed(conditions, multiple))
            return multiple;
    }
    return std::nullopt;
}

bool ComesFirst(const PredictedForm& x, const PredictedForm& y)
{
    constexpr double RelativeTolerance = 1e-9;
    // Spacings that should be equal can differ by rounding, so a relative difference within 1e-9
    // counts as a tie. In a cubic cell (4 3 1) and (5 1 0) both have a sum of squares of 26, and
    // (4 3 1) goes first because its largest index is smaller.
    if (std::abs(x.spacing - y.spacing) > RelativeTolerance * std::max(x.spacing, y.spacing))
        return x.spacing > y.spacing;
    if (LargestAbsolute(x.index) != LargestAbsolute(y.index))
        return LargestAbsolute(x.index) < LargestAbsolute(y.index);
    if (AbsoluteSum(x.index) != AbsoluteSum(y.index))
        return AbsoluteSum(x.index) < AbsoluteSum(y.index);
    return x.index > y.index;
}

} // namespace

double InterplanarSpacing(const Cell& cell, const MillerIndex& h)
{
    const double a = cell.a, b = cell.b, c = cell.c;
    const double ca = std::cos(cell.alpha * DegreesToRadians);
    const double cb = std::cos(cell.beta * DegreesToRadians);
    const double cg = std::cos(cell.gamma * DegreesToRadians);
    // The metric tensor G of the cell; 1 / d^2 = h^T G^-1 h.
    const double g[3][3] = {{a * a, a * b * cg, a * c * cb}, {a * b * cg, b * b, b * c * ca}, {a * c * cb, b * c * ca, c * c}};
    // G is symmetric, so its inverse is this cofactor matrix over the determinant, with no
    // transpose needed.
    const double cofactor[3][3] = {
        {g[1][1] * g[2][2] - g[1][2] * g[2][1], g[1][2] * g[2][0] - g[1][0] * g[2][2], g[1][0] * g[2][1] - g[1][1] * g[2][0]},
        {g[0][2] * g[2][1] - g[0][1] * g[2][2], g[0][0] * g[2][2] - g[0][2] * g[2][0], g[0][1] * g[2][0] - g[0][0] * g[2][1]},
        {g[0][1] * g[1][2] - g[0][2] * g[1][1], g[0][2] * g[1][0] - g[0][0] * g[1][2], g[0][0] * g[1][1] - g[0][1] * g[1][0]},
    };
    const double determinant = g[0][0] * cofactor[0][0] + g[0][1] * cofactor[0][1] + g[0][2] * cofactor[0][2];
    double inverseSquare = 0;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            inverseSquare += h[i] * cofactor[i][j] * h[j];
    // The sum still lacks the division by the determinant, which is why the determinant stands on
    // top here. With a cubic edge of 10 and (2 2 0), it is 1e6 over 8e4, or 12.5, giving d of
    // about 3.536. An h of (0 0 0) would make the sum zero.
    return std::sqrt(determinant / inverseSquare);
}

MillerIndex CoprimeIndex(const MillerIndex& reflection)
{
    const int divisor = std::gcd(std::gcd(std::abs(reflection[0]), std::abs(reflection[1])), std::abs(reflection[2]));
    // Covers indices that are already coprime and also (0 0 0), whose divisor of 0 must not reach
    // the division.
    if (divisor <= 1)
        return reflection;
    return {reflection[0] / divisor, reflection[1] / divisor, reflection[2] / divisor};
}

std::vector<PredictedForm> PredictHabit(const Cell& cell, const PointGroup& group,
                                        const ReflectionConditions& conditions, int formCount)
{
    std::vector<PredictedForm> forms;
    std::set<MillerIndex> named;
    constexpr int L = LargestSearchIndex;
    for (int h = -L; h <= L; ++h)
        for (int k = -L; k <= L; ++k)
            for (int l = -L; l <= L; ++l) {
                // Also keeps (0 0 0) out of SmallestAllowedMultiple, whose loop relies on a
                // nonzero direction.
                if (std::gcd(std::gcd(h, k), l) != 1)
                    continue;   // (0 0 0), or a multiple of a direction met on its own
                const std::optional<MillerIndex> reflection = SmallestAllowedMultiple(conditions, {h, k, l});
                if (!reflection)
                    continue;
                std::vector<MillerIndex> faces = ExpandForm(group, *reflection);
                // Faces of one orbit share the same greatest member, so it serves as the key that
                // recognises a form already found from another of its faces.
                const MillerIndex greatest = *std::max_element(faces.begin(), faces.end());
                if (!named.insert(greatest).second)
                    continue;
                PredictedForm form;
                form.index = greatest;
                form.spacing = InterplanarSpacing(cell, greatest);
                // Expanded again from the greatest face, because ExpandForm puts its argument
                // first; the list now runs in decreasing order throughout.
                form.faces = ExpandForm(group, greatest);
                forms.push_back(std::move(form));
            }
    std::sort(forms.begin(), forms.end(), ComesFirst);
    // A negative count must become 0 before the cast, which would otherwise turn it into a huge
    // unsigned number and keep all the forms.
    if (formCount < 0)
        formCount = 0;
    if (forms.size() > static_cast<std::size_t>(formCount))
        forms.resize(static_cast<std::size_t>(formCount));
    // With no forms the body never runs, so front() is not called on an empty vector. For {2 1 1}
    // followed by (2 2 0) in a cubic cell, the second distance is the root of 8/6, stored as
    // 1.154701.
    for (std::size_t n = 0; n < forms.size(); ++n) {
        // Six decimals keep the ratio to a millionth and read as people write it.
        forms[n].distance = static_cast<float>(std::round(forms.front().spacing / forms[n].spacing * 1e6) / 1e6);
        forms[n].colour = HabitColours[n % HabitColours.size()];
    }
    return forms;
}

LoadResult AppendPredictedForms(std::vector<CrystalRow>& rows, const std::vector<PredictedForm>& forms,
                                const std::string& fileLabel, FaceIndexing indexing)
{
    // Works on a copy, so that a refusal leaves the caller's rows untouched.
    std::vector<CrystalRow> extended = rows;
    for (const PredictedForm& form : forms) {
        std::vector<MillerIndex> faces = form.faces;
        // Rows are matched by exact indices: an existing (1 1 0) absorbs a predicted (2 2 0) only
        // once it has been reduced here.
        if (indexing == FaceIndexing::Coprime)
            for (MillerIndex& face : faces)
                face = CoprimeIndex(face);
        AppendForm(extended, faces, form.distance, form.colour);
    }
    if (extended.size() > static_cast<std::size_t>(MaxFaces))
        return LoadResult::Failure(fileLabel, 0,
                                   "the faces and the " + std::to_string(forms.size()) + " predicted forms give " +
                                       std::to_string(extended.size()) + " faces; a crystal has at most " +
                                       std::to_string(MaxFaces));
    rows = std::move(extended);
    return {};
}

} // namespace quanvex
