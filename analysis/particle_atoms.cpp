#include "analysis/particle_atoms.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace quanvex {
namespace {

double LargestOffset(std::span<const HalfSpace> planes)
{
    double largest = 0;
    for (const HalfSpace& plane : planes)
        largest = std::max(largest, std::fabs(plane.offset));
    return largest;
}

// The lattice translations whose cell may hold an atom inside the shape: the
// shape's reach along each reciprocal axis, widened by a cell.
struct TranslationBox {
    std::array<long, 3> low{}, high{};
};

TranslationBox BoxOf(std::span<const HalfSpace> planes, double scale, const CellContents& cell)
{
    const Mat33 reciprocal = ReciprocalRows(cell.edges);
    const double size = std::max(LargestOffset(planes), 1e-300);
    TranslationBox box;
    for (std::size_t k = 0; k < 3; ++k) {
        const double high = SupportValue(planes, reciprocal[k], size).value_or(0);
        const double low = -SupportValue(planes, Scaled(reciprocal[k], -1), size).value_or(0);
        box.low[k] = static_cast<long>(std::floor(scale * low + cell.centre[k])) - 1;
        box.high[k] = static_cast<long>(std::ceil(scale * high + cell.centre[k]));
    }
    return box;
}

} // namespace

double InsideTolerance(std::span<const HalfSpace> planes, double scale)
{
    return InsideToleranceFraction * scale * LargestOffset(planes);
}

PlacedAtoms AtomsInsideShape(std::span<const HalfSpace> planes, double scale, const CellContents& cell,
                             std::size_t most)
{
    PlacedAtoms placed;
    const double tolerance = InsideTolerance(planes, scale);
    const std::size_t faces = planes.size();
    // Each atom's place in its cell, and its height above each plane.
    std::vector<Vec3> offsets;
    std::vector<double> heights;
    for (const std::array<double, 3>& f : cell.fractional) {
        const Vec3 offset = LatticeDirection(cell.edges, {f[0] - cell.centre[0], f[1] - cell.centre[1],
                                                          f[2] - cell.centre[2]});
        offsets.push_back(offset);
        for (const HalfSpace& plane : planes)
            heights.push_back(Dot(plane.normal, offset));
    }
    std::vector<double> room(faces);   // s d + tolerance less the cell's corner's height
    const TranslationBox box = BoxOf(planes, scale, cell);
    for (long u = box.low[0]; u <= box.high[0]; ++u)
        for (long v = box.low[1]; v <= box.high[1]; ++v)
            for (long w = box.low[2]; w <= box.high[2]; ++w) {
                const Vec3 corner = LatticeDirection(cell.edges, {double(u), double(v), double(w)});
                for (std::size_t i = 0; i < faces; ++i)
                    room[i] = scale * planes[i].offset + tolerance - Dot(planes[i].normal, corner);
                for (std::size_t a = 0; a < offsets.size(); ++a) {
                    const double* height = heights.data() + a * faces;
                    std::size_t i = 0;
                    while (i < faces && height[i] <= room[i])
                        ++i;
                    if (i < faces)
                        continue;
                    if (placed.atoms.size() >= most) {
                        placed.tooMany = true;
                        return placed;
                    }
                    placed.atoms.push_back({static_cast<std::uint32_t>(a), Add(corner, offsets[a])});
                }
            }
    return placed;
}

CountedScale ScaleReachingCount(std::span<const HalfSpace> planes, std::size_t count, const CellContents& cell,
                                std::size_t most, double firstGuess)
{
    CountedScale reached;
    // Whether at least count atoms are inside at a scale: the search stops there.
    const auto enough = [&](double scale) {
        return count == 0 || AtomsInsideShape(planes, scale, cell, count - 1).tooMany;
    };
    double high = firstGuess > 0 && std::isfinite(firstGuess) ? firstGuess : 1;
    for (int step = 0; step < 2000 && !enough(high); ++step)
        high *= 2;
    double low = high / 2;
    for (int step = 0; step < 2000 && low > 0 && enough(low); ++step) {
        high = low;
        low = low / 2 > std::numeric_limits<double>::min() ? low / 2 : 0;
    }
    // A bracket a twentieth wide holds few more atoms at its top than count.
    while (high > 1.05 * low) {
        const double middle = low > 0 ? std::sqrt(low * high) : high / 2;
        (enough(middle) ? high : low) = middle;
        if (low == 0 && high < std::numeric_limits<double>::min())
            break;
    }
    const PlacedAtoms candidates = AtomsInsideShape(planes, high, cell, most);
    if (candidates.tooMany) {
        reached.scale = high;
        reached.atoms.tooMany = true;
        return reached;
    }
    // Where each enters: n.x <= s (d + 1e-9 dmax) for every plane.
    const double slack = InsideToleranceFraction * LargestOffset(planes);
    std::vector<double> entries;
    entries.reserve(candidates.atoms.size());
    for (const PlacedAtom& atom : candidates.atoms) {
        double entry = 0;
        for (const HalfSpace& plane : planes)
            entry = std::max(entry, Dot(plane.normal, atom.position) / (plane.offset + slack));
        entries.push_back(entry);
    }
    std::sort(entries.begin(), entries.end());
    const auto entered = [&](double scale) {
        return static_cast<std::size_t>(std::upper_bound(entries.begin(), entries.end(), scale) - entries.begin());
    };
    for (int step = 0; step < 2000; ++step) {
        const double middle = low + (high - low) / 2;
        if (!(middle > low && middle < high))
            break;
        (entered(middle) >= count ? high : low) = middle;
    }
    // Atoms that enter with the last one needed (its equivalents, on the other
    // side of the centre, whose entries differ only by rounding) come in too.
    reached.scale = high * (1 + InsideToleranceFraction);
    reached.atoms = AtomsInsideShape(planes, reached.scale, cell, most);
    // The test of each plane may round the other way than the entry did.
    for (int step = 0; step < 64 && !reached.atoms.tooMany && reached.atoms.atoms.size() < count; ++step) {
        reached.scale = std::nextafter(reached.scale, std::numeric_limits<double>::infinity());
        reached.atoms = AtomsInsideShape(planes, reached.scale, cell, most);
    }
    return reached;
}

std::vector<bool> SurfaceAtoms(std::span<const HalfSpace> planes, double scale, std::span<const PlacedAtom> atoms,
                               double distance)
{
    const double reach = distance - InsideTolerance(planes, scale);
    std::vector<bool> surface;
    surface.reserve(atoms.size());
    for (const PlacedAtom& atom : atoms) {
        bool near = false;
        for (const HalfSpace& plane : planes)
            if (scale * plane.offset - Dot(plane.normal, atom.position) < reach) {
                near = true;
                break;
            }
        surface.push_back(near);
    }
    return surface;
}

} // namespace quanvex
