// A crystal of 100 faces and a scratch working directory that holds it, for
// the benchmarks of the construction and of the measures.
//
//   BenchDirectory here;                                    // cwd: a new temp dir with HUNDRED.IND
//   BuildCrystalAt(model, "HUNDRED.IND");
//   std::string text = HundredFaceDescription();
#pragma once

#include <stdlib.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <string>

namespace quanvex {

// Every primitive direction with indices from -2 to 2 (98 of them) and two
// more, all at distances that keep each face on the crystal.
inline std::string HundredFaceDescription()
{
    std::string faces;
    int count = 0;
    auto add = [&](int h, int k, int l) {
        const double distance = 1.0 + 0.05 * (std::abs(h) + std::abs(k) + std::abs(l));
        faces += std::to_string(h) + " " + std::to_string(k) + " " + std::to_string(l) + " " +
                 std::to_string(distance) + " " + std::to_string(count % 16) + "\r\n";
        ++count;
    };
    for (int h = -2; h <= 2; ++h)
        for (int k = -2; k <= 2; ++k)
            for (int l = -2; l <= 2; ++l)
                if ((h != 0 || k != 0 || l != 0) && std::gcd(std::gcd(std::abs(h), std::abs(k)), std::abs(l)) == 1)
                    add(h, k, l);
    add(3, 1, 0);
    add(-3, -1, 0);
    return "1.2 1.0 0.8 90 100 90\r\n" + std::to_string(count) + "\r\n" + faces;
}

// A temporary working directory holding the description, for one benchmark.
class BenchDirectory {
public:
    BenchDirectory()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "quanvex_bench_XXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(path_);
        std::ofstream("HUNDRED.IND", std::ios::binary) << HundredFaceDescription();
    }
    ~BenchDirectory()
    {
        std::filesystem::current_path(previous_);
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    BenchDirectory(const BenchDirectory&) = delete;
    BenchDirectory& operator=(const BenchDirectory&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
    std::filesystem::path previous_;
};

} // namespace quanvex
