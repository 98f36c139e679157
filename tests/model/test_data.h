// The bytes of a file in tests/data, for tests that need a known file's text.
//
//   const std::string cube = testing::ReadTestData("CUBE.IND");
#pragma once

#include <fstream>
#include <sstream>
#include <string>

namespace quanvex::testing {

inline std::string ReadTestData(const std::string& name)
{
    std::ifstream in(std::string(QUANVEX_TEST_DATA) + "/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace quanvex::testing
