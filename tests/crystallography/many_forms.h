// A description of more forms than a crystal holds, for the refusals.
//
//   here.Write("many.ind", TwentyOneGeneralForms());   // line 23 passes 1000 faces in m-3m
#pragma once

#include <string>

namespace quanvex::testing {

// 21 general forms of m-3m: 20 of them (960 faces) fit, the 21st (line 23) does not.
inline std::string TwentyOneGeneralForms()
{
    const int forms[][3] = {{3, 2, 1}, {4, 2, 1}, {4, 3, 1}, {4, 3, 2}, {5, 2, 1}, {5, 3, 1}, {5, 3, 2},
                            {5, 4, 1}, {5, 4, 2}, {5, 4, 3}, {6, 2, 1}, {6, 3, 1}, {6, 3, 2}, {6, 4, 1},
                            {6, 4, 3}, {6, 5, 1}, {6, 5, 2}, {6, 5, 3}, {6, 5, 4}, {7, 2, 1}, {7, 3, 1}};
    std::string text = "1 1 1 90 90 90\r\n21\r\n";
    for (const auto& f : forms)
        text += std::to_string(f[0]) + " " + std::to_string(f[1]) + " " + std::to_string(f[2]) + " 1 1\r\n";
    return text;
}

} // namespace quanvex::testing
