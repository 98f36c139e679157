// Writing one PostScript page of the largest crystal the stores hold: 100
// faces of 4 corners each, all turned to the viewer, with labels.
#include <cmath>

#include <benchmark/benchmark.h>

#include "postscript/ps_picture.h"

namespace quanvex {
namespace {

// Fills a crystal's tables by hand, without the construction, and times the writing of its page
// into memory. The faces are separate squares on a grid, so each brings four vertices of its own
// and none is shared. The tables count from 1, and the benchmark copies the finished model for
// every page.
CrystalModel HundredFaces()
{
    CrystalModel model;
    for (int f = 1; f <= MaxFaces; ++f) {
        // Squares of side 2 stand 3 apart, which leaves a gap of 1. Face 23 starts at y = 3 * 3 -
        // 15 = -6 and z = 2 * 3 - 15 = -9.
        const float y = static_cast<float>(f % 10) * 3 - 15;
        const float z = static_cast<float>(f / 10) * 3 - 15;
        CornerList& corners = model.cornerLists[f];
        corners.count = 4;
        const float offsets[4][2] = {{0, 0}, {2, 0}, {2, 2}, {0, 2}};
        for (int k = 0; k < 4; ++k) {
            model.vertexTable[++model.vertexCount] = Vertex{0, y + offsets[k][0], z + offsets[k][1]};
            corners.corner[k + 1] = static_cast<std::uint16_t>(model.vertexCount);
        }
        // The first corner is repeated after the last to close the outline: face 2 lists vertices
        // 5, 6, 7, 8, 5.
        corners.corner[5] = corners.corner[1];
        const float angle = static_cast<float>(f) * 0.1f;
        model.planeList[f] = FacePlane{-std::cos(angle), std::sin(angle) * 0.5f, 0.3f, 1};
        model.faceList[f] = MillerFace{static_cast<float>(f % 7), -1, static_cast<float>(f % 3), 1};
        model.faceColour[f] = static_cast<std::int16_t>(f % 16);
        // Set directly, not worked out from the plane, whose first component changes sign between
        // faces 15 and 16 (angles 1.5 and 1.6).
        model.faceVisible[f] = true;
    }
    model.faceCount = MaxFaces;
    return model;
}

void BM_PostScriptPage(benchmark::State& state)
{
    const CrystalModel model = HundredFaces();
    ViewSettings view;
    view.renderMode = static_cast<RenderMode>(state.range(0));
    view.labelAll = true;
    view.stereoOn = state.range(1) != 0;
    view.stereoAngle = 3;
    PostScriptSettings settings;
    settings.psColour = true;
    settings.psShadeHue = 0.6f;
    PageHooks hooks;
    std::size_t bytes = 0;
    for (auto _ : state) {
        // Each round starts from the same untouched model, whatever the writing does to its copy.
        // The copying is inside the timed part.
        CrystalModel copy = model;
        PsWriter writer = PsWriter::InMemory();
        WritePostScriptPage(writer, "PS\\BENCH.PS", copy, view, settings, PanNone, hooks);
        bytes = writer.text().size();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["page_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_PostScriptPage)->ArgsProduct({{1, 3, 4}, {0, 1}})->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace quanvex
