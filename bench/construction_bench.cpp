// The whole construction of a 100-face crystal: reading the description,
// enumerating the 161,700 triples, merging, assembling and ordering the faces,
// and the three scratch and dump files. Runs in a temporary directory.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <numeric>
#include <string>

#include <cmath>
#include <numbers>

#include "model/crystal_builder.h"
#include "model/face_planes.h"
#include "model/crystal_file.h"
#include "model/vertex_enumeration.h"

namespace quanvex {
namespace {

// Every primitive direction with indices from -2 to 2 (98 of them) and two
// more, all at distances that keep each face on the crystal.
std::string HundredFaceDescription()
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

private:
    std::filesystem::path path_;
    std::filesystem::path previous_;
};

void BM_BuildHundredFaceCrystal(benchmark::State& state)
{
    BenchDirectory here;
    auto model = std::make_unique<CrystalModel>();
    for (auto _ : state) {
        const LoadResult result = BuildCrystalAt(*model, "HUNDRED.IND");
        if (!result.ok() || model->faceCount != 100)
            state.SkipWithError(result.error.Message().c_str());
        benchmark::DoNotOptimize(model->vertexCount);
    }
    int present = 0;
    for (int f = 1; f <= model->faceCount; ++f)
        present += model->faceVisible[f] ? 1 : 0;
    state.counters["present"] = present;
    state.counters["vertices"] = model->vertexCount;
}
BENCHMARK(BM_BuildHundredFaceCrystal)->Unit(benchmark::kMillisecond);

void BM_EnumerateHundredFaceCrystal(benchmark::State& state)
{
    BenchDirectory here;
    auto model = std::make_unique<CrystalModel>();
    if (!ReadCrystalFileAt(*model, "HUNDRED.IND").ok())
        state.SkipWithError("the description could not be read");
    std::size_t candidates = 0;
    for (auto _ : state) {
        const CornerCandidates found = EnumerateVertices(*model);
        candidates = found.corners.size();
        benchmark::DoNotOptimize(candidates);
    }
    state.counters["candidates"] = static_cast<double>(candidates);
}
BENCHMARK(BM_EnumerateHundredFaceCrystal)->Unit(benchmark::kMillisecond);

// A pyramid of 99 faces on one apex and its base: 156,849 triples meet at
// the apex, with as many slightly different roundings of it.
void BM_BuildHundredFacesOnOneCorner(benchmark::State& state)
{
    BenchDirectory here;
    auto model = std::make_unique<CrystalModel>();
    for (auto _ : state) {
        model->cell = {1, 1, 1, 90, 90, 90};
        if (!ComputeCellAxes(*model).ok())
            state.SkipWithError("cell");
        model->faceCount = 100;
        for (int s = 0; s < 99; ++s) {
            const double angle = 2 * std::numbers::pi * s / 99;
            model->faceList[s + 1] = {float(std::cos(angle)), float(std::sin(angle)), 1, 1};
        }
        model->faceList[100] = {0, 0, -1, 1};
        for (int f = 1; f <= 100; ++f)
            FacePlaneFromMiller(*model, f);
        const LoadResult result = BuildPolyhedron(*model);
        if (!result.ok())
            state.SkipWithError(result.error.reason.c_str());
        benchmark::DoNotOptimize(model->vertexCount);
    }
    state.counters["vertices"] = model->vertexCount;
}
BENCHMARK(BM_BuildHundredFacesOnOneCorner)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace quanvex
