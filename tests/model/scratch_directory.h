// A fresh working directory for one test, with an empty SHAPE folder: the
// construction writes its scratch and dump files into the working directory.
//
//   ScratchDirectory here;                 // current directory is now a new temp dir
//   here.Write("SHAPE/CUBE.IND", text);
//   std::string dump = here.Read("CS_FCS1.dat");
//                                          // back in the old directory, temp dir gone
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace quanvex::testing {

class ScratchDirectory {
public:
    ScratchDirectory()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "quanvex_construct_XXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
        std::filesystem::create_directory(path_ / "SHAPE");
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(path_);
    }
    ~ScratchDirectory()
    {
        std::filesystem::current_path(previous_);
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    const std::filesystem::path& path() const { return path_; }

    void Write(const std::string& relative, const std::string& bytes) const
    {
        std::ofstream(path_ / relative, std::ios::binary) << bytes;
    }

    std::string Read(const std::string& relative) const
    {
        std::ifstream in(path_ / relative, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    bool Exists(const std::string& relative) const { return std::filesystem::exists(path_ / relative); }

private:
    std::filesystem::path path_;
    std::filesystem::path previous_;
};

} // namespace quanvex::testing
