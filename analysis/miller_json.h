// Miller indices in JSON as a description gives them: whole numbers as
// integers, others as they are, so that scripts read (1 0 -1) as [1, 0, -1].
//
//   line["hkl"] = MillerIndicesJson({1, 0, -1});   // [1,0,-1]
#pragma once

#include <array>
#include <cmath>
#include <cstdint>

#include <nlohmann/json.hpp>

namespace quanvex {

inline nlohmann::ordered_json MillerIndexJson(double value)
{
    if (std::nearbyint(value) == value && std::fabs(value) < 1e15)
        return static_cast<std::int64_t>(value);
    return value;
}

inline nlohmann::ordered_json MillerIndicesJson(const std::array<double, 3>& hkl)
{
    return nlohmann::ordered_json::array({MillerIndexJson(hkl[0]), MillerIndexJson(hkl[1]), MillerIndexJson(hkl[2])});
}

} // namespace quanvex
