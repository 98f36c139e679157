// The bytes of files the tests know: one in tests/data, a bundled example,
// any file of the source tree.
//
//   const std::string cube = testing::ReadTestData("CUBE.IND");
//   const std::string quartz = testing::ReadExample("QUARTZ.IND");
//   RunCommand(here, {"build", testing::ExamplePath("QUARTZ.IND"), "--net", "quartz.pdf"});
//   const std::string readme = testing::ReadSource("README.md");
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace quanvex::testing {

inline std::string ReadBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline std::string ReadTestData(const std::string& name)
{
    return ReadBytes(std::filesystem::path(QUANVEX_TEST_DATA) / name);
}

// A path relative to the source tree's top, e.g. "examples/SHAPE/QUARTZ.IND".
inline std::string ReadSource(const std::string& relative)
{
    return ReadBytes(std::filesystem::path(QUANVEX_SOURCE_DIR) / relative);
}

inline std::string ExamplePath(const std::string& name)
{
    return std::string(QUANVEX_SOURCE_DIR) + "/examples/SHAPE/" + name;
}

inline std::string ReadExample(const std::string& name) { return ReadBytes(ExamplePath(name)); }

} // namespace quanvex::testing
