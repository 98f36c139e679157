// Measuring crystals: the figures of a built 100-face crystal (the part that
// runs after the construction), with and without its JSON line, and every
// bundled example read, built, measured and written as JSON, as
// "quanvex measure SHAPE/*.IND --json" does in one process.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "analysis/crystal_measures.h"
#include "analysis/measures_json.h"
#include "bench/hundred_face_crystal.h"
#include "model/crystal_builder.h"

namespace quanvex {
namespace {

// Builds crystals and times their measurement, in two pairs of benchmarks: the 100-face crystal
// without and with its JSON line, and the bundled examples with and without their construction.
// The 100-face file is opened by a relative name, so a BenchDirectory must exist before this
// function is called. A failure is reported through the benchmark state instead of a return value.
// Reported before the timed loop, it makes that loop run zero rounds, so the callers need no check
// of their own.
void BuildHundred(benchmark::State& state, CrystalModel& model)
{
    const LoadResult built = BuildCrystalAt(model, "HUNDRED.IND");
    if (!built.ok() || model.faceCount != 100)
        state.SkipWithError("the 100-face crystal could not be built");
}

void BM_MeasureHundredFaceCrystal(benchmark::State& state)
{
    BenchDirectory here;
    auto model = std::make_unique<CrystalModel>();
    BuildHundred(state, *model);
    std::size_t edges = 0;
    for (auto _ : state) {
        // The grouping into forms is an argument of the call and is worked out anew each round, so
        // its cost is part of the figure.
        const MeasureResult measured = MeasureCrystal(*model, FormsByDistanceAndColour(*model));
        if (!measured.ok())
            state.SkipWithError(measured.problem.c_str());
        edges = measured.measures.edges.size();
        benchmark::DoNotOptimize(edges);
    }
    state.counters["edges"] = static_cast<double>(edges);
}
BENCHMARK(BM_MeasureHundredFaceCrystal)->Unit(benchmark::kMicrosecond);

void BM_MeasureHundredFaceCrystalJson(benchmark::State& state)
{
    BenchDirectory here;
    auto model = std::make_unique<CrystalModel>();
    BuildHundred(state, *model);
    std::size_t bytes = 0;
    for (auto _ : state) {
        const MeasureResult measured = MeasureCrystal(*model, FormsByDistanceAndColour(*model));
        bytes = MeasuresJsonLine("HUNDRED.IND", measured.measures).size();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_MeasureHundredFaceCrystalJson)->Unit(benchmark::kMicrosecond);

std::vector<std::string> BundledExamples()
{
    std::vector<std::string> paths;
    // The extension is compared with its case, so a file ending in .ind is passed over. The
    // iterator gives no fixed order, and the sums over all files do not depend on one.
    for (const auto& entry : std::filesystem::directory_iterator(std::string(QUANVEX_SOURCE_DIR) + "/examples/SHAPE"))
        if (entry.path().extension() == ".IND")
            paths.push_back(entry.path().string());
    return paths;
}

void BM_BuildAndMeasureBundledExamples(benchmark::State& state)
{
    // Here the directory is a place for the construction's scratch files, as the examples are read
    // from the source tree. The working directory has already changed when the examples are
    // listed, so QUANVEX_SOURCE_DIR has to be an absolute path.
    BenchDirectory here;
    const std::vector<std::string> paths = BundledExamples();
    auto model = std::make_unique<CrystalModel>();
    for (auto _ : state) {
        for (const std::string& path : paths) {
            if (!BuildCrystalAt(*model, path).ok())
                state.SkipWithError(path.c_str());
            const MeasureResult measured = MeasureCrystal(*model, FormsByDistanceAndColour(*model));
            benchmark::DoNotOptimize(MeasuresJsonLine(path, measured.measures));
        }
    }
    // One round covers the whole set, so dividing the time by this count gives the mean per file.
    state.counters["files"] = static_cast<double>(paths.size());
}
BENCHMARK(BM_BuildAndMeasureBundledExamples)->Unit(benchmark::kMillisecond);

void BM_MeasureBundledExamples(benchmark::State& state)
{
    BenchDirectory here;
    // Every model is built once and kept, which leaves measuring and JSON as the timed work. The
    // difference from the benchmark above is roughly the cost of reading and building.
    std::vector<std::unique_ptr<CrystalModel>> models;
    for (const std::string& path : BundledExamples()) {
        models.push_back(std::make_unique<CrystalModel>());
        if (!BuildCrystalAt(*models.back(), path).ok())
            state.SkipWithError(path.c_str());
    }
    for (auto _ : state)
        for (const auto& model : models) {
            const MeasureResult measured = MeasureCrystal(*model, FormsByDistanceAndColour(*model));
            benchmark::DoNotOptimize(MeasuresJsonLine(model->currentFileName, measured.measures));
        }
    state.counters["files"] = static_cast<double>(models.size());
}
BENCHMARK(BM_MeasureBundledExamples)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace quanvex
