#include "analysis/vanishing_distance.h"

#include <algorithm>
#include <vector>

namespace quanvex {
namespace {

double Dot(const Vec3& u, const Vec3& v) { return u[0] * v[0] + u[1] * v[1] + u[2] * v[2]; }

bool IsZero(const Vec3& u) { return u[0] == 0 && u[1] == 0 && u[2] == 0; }

} // namespace

std::optional<double> VanishingDistance(const ExactPlanes& exact, std::span<const int> moved, double scale)
{
    std::vector<bool> isMoved(exact.faces.size(), false);
    for (int f : moved)
        isMoved[static_cast<std::size_t>(f)] = true;
    std::vector<HalfSpace> others;
    others.reserve(exact.faces.size());
    std::optional<double> largest;
    for (int f : moved) {
        const Vec3& direction = exact.faces[static_cast<std::size_t>(f)].normal;
        double reach = 0;
        if (!IsZero(direction)) {
            others.clear();
            for (std::size_t j = 1; j < exact.faces.size(); ++j)
                if (!isMoved[j])
                    others.push_back({exact.faces[j].normal, exact.faces[j].distance});
            // Faces turned towards the direction are the likely bounds of the
            // answer; taking them first spares most of the work.
            std::sort(others.begin(), others.end(), [&](const HalfSpace& a, const HalfSpace& b) {
                return Dot(a.normal, direction) > Dot(b.normal, direction);
            });
            const std::optional<double> support = SupportValue(others, direction, scale);
            if (!support)
                return std::nullopt;
            reach = *support;
        }
        largest = largest ? std::max(*largest, reach) : reach;
    }
    return largest;
}

} // namespace quanvex
