#include "analysis/vanishing_distance.h"

#include <algorithm>
#include <vector>

namespace quanvex {
namespace {

bool IsZero(const Vec3& u) { return u[0] == 0 && u[1] == 0 && u[2] == 0; }

} // namespace

std::optional<double> VanishingDistance(const ExactPlanes& exact, std::span<const int> moved, double scale)
{
    std::vector<bool> isMoved(exact.faces.size(), false);
    for (int f : moved)
        isMoved[static_cast<std::size_t>(f)] = true;
    // The faces turned most towards the direction are the likely bounds of
    // the answer; taking them first spares most of the work. The order of the
    // rest hardly matters, so only the first few are sorted.
    constexpr std::size_t Leading = 8;
    std::vector<std::pair<double, int>> order;
    std::vector<HalfSpace> others;
    order.reserve(exact.faces.size());
    others.reserve(exact.faces.size());
    std::optional<double> largest;
    for (int f : moved) {
        const Vec3& direction = exact.faces[static_cast<std::size_t>(f)].normal;
        double reach = 0;
        if (!IsZero(direction)) {
            order.clear();
            for (std::size_t j = 1; j < exact.faces.size(); ++j)
                if (!isMoved[j] && !IsZero(exact.faces[j].normal))
                    order.push_back({Dot(exact.faces[j].normal, direction), static_cast<int>(j)});
            const auto leading = order.begin() + static_cast<std::ptrdiff_t>(std::min(Leading, order.size()));
            std::partial_sort(order.begin(), leading, order.end(),
                              [](const auto& a, const auto& b) { return a.first > b.first; });
            others.clear();
            for (const auto& [toward, j] : order)
                others.push_back({exact.faces[static_cast<std::size_t>(j)].normal,
                                  exact.faces[static_cast<std::size_t>(j)].distance});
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
