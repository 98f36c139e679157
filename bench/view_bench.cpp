// One turn plus one full screen picture, the work of every turn command.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "model/crystal_builder.h"
#include "tests/view/hand_built_crystals.h"
#include "view/view.h"

namespace quanvex {
namespace {

// Times turning a crystal and drawing it into an in-memory screen, and turning on its own. One
// shared function sets up the screen and view, draws once untimed, then makes one turn and one
// picture per round. The turns are applied to the caller's model, which is not set back between
// rounds, so the pictures differ from round to round. Each benchmark call makes a new crystal, so
// no run starts from another's orientation.
void TurnAndRender(benchmark::State& state, CrystalModel& model, RenderMode mode, bool stereo,
                   bool perspective)
{
    auto screen = std::make_unique<Framebuffer>();
    Graphics graphics(*screen);
    graphics.InitGraph();
    ViewSettings view;
    view.renderMode = mode;
    view.labelAll = true;
    view.stereoOn = stereo;
    view.perspectiveOn = perspective;
    view.stereoAngle = 3.0f;
    view.stereoScale = 5.0f;
    UpdateTargets targets{graphics, nullptr, {}};
    // Draws the starting picture with no turn, so first-time work falls outside the timing.
    UpdateView(model, view, targets, AxisRedraw, PanNone, 0);
    int axis = AxisX;
    for (auto _ : state) {
        UpdateView(model, view, targets, axis, PanNone, TurnPositive);
        // Steps through X, Y, Z and back to X, which needs the axis constants to be consecutive
        // integers with AxisX first.
        axis = axis == AxisZ ? AxisX : axis + 1;
        benchmark::DoNotOptimize(screen->generation());
    }
    state.counters["faces"] = model.faceCount;
    state.counters["vertices"] = model.vertexCount;
}

void BM_TurnAndRenderHundredFaces(benchmark::State& state)
{
    testing::HandBuiltCrystal spindle = testing::MakeHundredFaceSpindle();
    TurnAndRender(state, spindle.model(), static_cast<RenderMode>(state.range(0)), state.range(1) != 0,
                  state.range(2) != 0);
}
// Stereo and perspective are each switched on alone, in mode 3, so {3, 0, 0} is the run to compare
// both with.
BENCHMARK(BM_TurnAndRenderHundredFaces)
    ->ArgNames({"mode", "stereo", "perspective"})
    ->Args({1, 0, 0})
    ->Args({3, 0, 0})
    ->Args({4, 0, 0})
    ->Args({3, 1, 0})
    ->Args({3, 0, 1})
    ->Unit(benchmark::kMicrosecond);

// The largest bundled crystal, built by the construction. Its scratch files
// go to a temporary directory, not to the directory the benchmark runs in.
void BM_TurnAndRenderGarnet(benchmark::State& state)
{
    const std::filesystem::path source =
        std::filesystem::path(__FILE__).parent_path().parent_path() / "examples" / "SHAPE" / "GARNET.IND";
    const std::filesystem::path here = std::filesystem::current_path();
    const std::filesystem::path scratch = std::filesystem::temp_directory_path() / "quanvex_view_bench";
    std::filesystem::create_directories(scratch);
    std::filesystem::current_path(scratch);
    auto model = std::make_unique<CrystalModel>();
    const LoadResult built = BuildCrystalAt(*model, source.string());
    // Restored before the result is looked at, so the early return for a failed build also leaves
    // the process in its old directory.
    std::filesystem::current_path(here);
    if (!built.ok()) {
        state.SkipWithError(("cannot build " + source.string()).c_str());
        return;
    }
    TurnAndRender(state, *model, static_cast<RenderMode>(state.range(0)), false, false);
}
BENCHMARK(BM_TurnAndRenderGarnet)->ArgName("mode")->Arg(1)->Arg(3)->Arg(4)->Unit(benchmark::kMicrosecond);

void BM_TurnOnlyHundredFaces(benchmark::State& state)
{
    testing::HandBuiltCrystal spindle = testing::MakeHundredFaceSpindle();
    for (auto _ : state) {
        // No picture is drawn here, so this shows how little or much of a full step the turn
        // takes. The axis stays at Y throughout.
        RotateModel(spindle.model(), AxisY, TurnPositive, 30.0f);
        benchmark::DoNotOptimize(spindle.model().vertexTable[1].x);
    }
}
BENCHMARK(BM_TurnOnlyHundredFaces)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace quanvex
