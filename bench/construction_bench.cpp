// The whole construction of a 100-face crystal: reading the description,
// enumerating the corners, merging, assembling and ordering the faces, and the
// three scratch and dump files, beside qhull's half-space intersection of the
// same planes (the corners alone, in memory). Runs in a temporary directory.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <numeric>
#include <string>

#include <cmath>
#include <numbers>

#include "bench/hundred_face_crystal.h"
#include "model/crystal_builder.h"
#include "model/face_planes.h"
#include "model/crystal_file.h"
#include "model/corner_search.h"
#include "model/vertex_enumeration.h"
#include "bench/hundred_face_crystal.h"

#include <libqhull_r/libqhull_r.h>

namespace quanvex {
namespace {

// Times reading, building and writing together, since BuildCrystalAt starts from the file's name
// in every pass. The directory object comes first and lives to the end because HUNDRED.IND is a
// relative name.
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
    // Counted after the timed loop, from the last pass. Faces are numbered from 1, and a face of
    // the description need not appear on the crystal, so this may be less than faceCount.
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
    // The description is read once, outside the timing. After SkipWithError the timed loop below
    // does not run, so a model that was not read is never measured.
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
        // The cell and all the faces are set again in every pass, so BuildPolyhedron starts from
        // the same input whatever the pass before left in the model. This setup is part of the
        // measured time.
        model->cell = {1, 1, 1, 90, 90, 90};
        if (!ComputeCellAxes(*model).ok())
            state.SkipWithError("cell");
        model->faceCount = 100;
        for (int s = 0; s < 99; ++s) {
            const double angle = 2 * std::numbers::pi * s / 99;
            // The indices need not be whole here. The side faces share l and the distance and
            // differ only by a turn of 360/99 degrees about the z axis, so their planes all meet
            // in one point on that axis. Sides take entries 1 to 99 and the base entry 100.
            model->faceList[s + 1] = {float(std::cos(angle)), float(std::sin(angle)), 1, 1};
        }
        model->faceList[100] = {0, 0, -1, 1};
        // The planes come last, as they need both the cell's axes and the indices.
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

// The planes of the 99 faces on one apex and the base.
void MakeHundredFacesOnOneCorner(CrystalModel& model)
{
    // Builds the same shape as the benchmark above, but once and outside the timed loops of its
    // callers, which then measure only their search. The axes must be computed before the planes.
    model.cell = {1, 1, 1, 90, 90, 90};
    ComputeCellAxes(model);
    model.faceCount = 100;
    for (int s = 0; s < 99; ++s) {
        const double angle = 2 * std::numbers::pi * s / 99;
        model.faceList[s + 1] = {float(std::cos(angle)), float(std::sin(angle)), 1, 1};
    }
    model.faceList[100] = {0, 0, -1, 1};
    for (int f = 1; f <= 100; ++f)
        FacePlaneFromMiller(model, f);
}

void BM_EnumerateHundredFacesOnOneCorner(benchmark::State& state)
{
    BenchDirectory here;
    auto model = std::make_unique<CrystalModel>();
    MakeHundredFacesOnOneCorner(*model);
    std::size_t candidates = 0;
    for (auto _ : state) {
        candidates = EnumerateVertices(*model).corners.size();
        benchmark::DoNotOptimize(candidates);
    }
    state.counters["candidates"] = static_cast<double>(candidates);
}
BENCHMARK(BM_EnumerateHundredFacesOnOneCorner)->Unit(benchmark::kMillisecond);

// Only the search for the corners, without their 32-bit points and files.
void BM_FindCorners(benchmark::State& state, bool oneCorner)
{
    // The flag picks the input: the pyramid made in memory, or the description read from the file.
    // Either way the model is ready before the timing starts.
    BenchDirectory here;
    auto model = std::make_unique<CrystalModel>();
    if (oneCorner)
        MakeHundredFacesOnOneCorner(*model);
    else if (!ReadCrystalFileAt(*model, "HUNDRED.IND").ok())
        state.SkipWithError("the description could not be read");
    std::size_t corners = 0;
    for (auto _ : state) {
        corners = FindCorners(*model).corners.size();
        benchmark::DoNotOptimize(corners);
    }
    state.counters["corners"] = static_cast<double>(corners);
}
BENCHMARK_CAPTURE(BM_FindCorners, hundred_faces, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FindCorners, one_corner, true)->Unit(benchmark::kMillisecond);

// qhull's intersection of the half-spaces n.x <= d about the origin; the
// number of its facets is the number of corners it finds.
int QhullCorners(const CrystalModel& model)
{
    std::vector<coordT> halfspaces;
    for (int f = 1; f <= model.faceCount; ++f) {
        const FacePlane& p = model.planeList[f];
        // Qhull writes a half-space as n.x + b <= 0, so n.x <= d needs b = -d. Each one takes four
        // numbers, which is the 4 passed as the dimension below.
        halfspaces.insert(halfspaces.end(), {p.nx, p.ny, p.nz, -coordT{p.distance}});
    }
    qhT context;
    qhT* qh = &context;
    // Checks that the linked library agrees with the headers on its structures. The context must
    // then be zeroed before qh_new_qhull uses it.
    QHULL_LIB_CHECK
    qh_zero(qh, stderr);
    // A writable array, because qh_new_qhull takes a plain char pointer. H0 intersects about the
    // origin, which must lie strictly inside all the planes; Pp silences precision warnings.
    char options[] = "qhull H0 Pp";
    // Stays -1 when qhull fails, which sets a failure apart from a count of zero.
    int corners = -1;
    if (qh_new_qhull(qh, 4, model.faceCount, halfspaces.data(), False, options, nullptr, stderr) == 0) {
        corners = 0;
        facetT* facet;
        // The macro walks the facet list through variables that must be named qh and facet.
        FORALLfacets ++corners;
    }
    // Run after a failure too, since qhull may have allocated by then. The first call frees the
    // long memory and the second the short blocks, in that order; without them every pass of the
    // benchmark would leak.
    qh_freeqhull(qh, !qh_ALL);
    int curlong, totlong;
    qh_memfreeshort(qh, &curlong, &totlong);
    return corners;
}

// Has the same two inputs as BM_FindCorners, so the times can be set side by side. The half-space
// list is built inside QhullCorners and so counts towards the time.
void BM_QhullHundredFaceCrystal(benchmark::State& state, bool oneCorner)
{
    BenchDirectory here;
    auto model = std::make_unique<CrystalModel>();
    if (oneCorner)
        MakeHundredFacesOnOneCorner(*model);
    else if (!ReadCrystalFileAt(*model, "HUNDRED.IND").ok())
        state.SkipWithError("the description could not be read");
    int corners = 0;
    for (auto _ : state) {
        corners = QhullCorners(*model);
        benchmark::DoNotOptimize(corners);
    }
    state.counters["facets"] = corners;
}
BENCHMARK_CAPTURE(BM_QhullHundredFaceCrystal, hundred_faces, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_QhullHundredFaceCrystal, one_corner, true)->Unit(benchmark::kMillisecond);

// The bundled examples: the whole construction with its files, and qhull.
void BM_BuildExample(benchmark::State& state, const char* name, bool qhull)
{
    const std::filesystem::path path =
        std::filesystem::path(QUANVEX_SOURCE_DIR) / "examples" / "SHAPE" / name;
    BenchDirectory here;
    auto model = std::make_unique<CrystalModel>();
    for (auto _ : state) {
        if (qhull) {
            // Reading is kept out of qhull's time, while the other branch times the whole build
            // from the file, reading included.
            state.PauseTiming();
            ReadCrystalFileAt(*model, path.string());
            state.ResumeTiming();
            benchmark::DoNotOptimize(QhullCorners(*model));
        } else if (!BuildCrystalAt(*model, path.string()).ok())
            state.SkipWithError("the example could not be built");
    }
    state.counters["faces"] = model->faceCount;
}
// Registers two runs per example: ALBITE gives ALBITE_build and ALBITE_qhull, both on
// "ALBITE.IND". The last line has no semicolon because each use supplies it.
#define QUANVEX_EXAMPLE(name)                                                                                  \
    BENCHMARK_CAPTURE(BM_BuildExample, name##_build, #name ".IND", false)->Unit(benchmark::kMicrosecond);     \
    BENCHMARK_CAPTURE(BM_BuildExample, name##_qhull, #name ".IND", true)->Unit(benchmark::kMicrosecond)
QUANVEX_EXAMPLE(ALBITE);
QUANVEX_EXAMPLE(BARYTE);
QUANVEX_EXAMPLE(CALCITE);
QUANVEX_EXAMPLE(CUBE);
QUANVEX_EXAMPLE(FLUORITE);
QUANVEX_EXAMPLE(GARNET);
QUANVEX_EXAMPLE(GYPSUM);
QUANVEX_EXAMPLE(HALITE);
QUANVEX_EXAMPLE(PYRITE);
QUANVEX_EXAMPLE(QUARTZ);
QUANVEX_EXAMPLE(ZIRCON);

} // namespace
} // namespace quanvex
