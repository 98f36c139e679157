// One step of a workbench slider: the row's distance changed, the crystal
// rebuilt and measured (WorkbenchDocument::setDistance), and the 3D view's
// picture drawn into an image as the view draws it while the slider moves
// (labels only up to 40 faces), at 26, 100, 200 and 1000 faces; and the
// picture alone, with and without labels.
#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <set>
#include <vector>

#include "workbench/crystal_picture.h"
#include "workbench/workbench_document.h"

namespace quanvex {
namespace {

// A cubic crystal of `count` faces at one distance: the 26 faces of {100},
// {110} and {111}, or whole-number directions spread evenly over the sphere.
DocumentState RoundCrystal(int count)
{
    DocumentState state;
    std::set<std::array<int, 3>> seen;
    const auto add = [&](int h, int k, int l) {
        if (seen.insert({h, k, l}).second)
            state.rows.push_back({{double(h), double(k), double(l)}, 1.0f, static_cast<int>(seen.size() % 16), true});
    };
    if (count == 26) {
        for (int h = -1; h <= 1; ++h)
            for (int k = -1; k <= 1; ++k)
                for (int l = -1; l <= 1; ++l)
                    if (h != 0 || k != 0 || l != 0)
                        add(h, k, l);
        return state;
    }
    // A Fibonacci sphere, each point rounded to indices of up to 60.
    for (int i = 0; static_cast<int>(state.rows.size()) < count; ++i) {
        const double z = 1.0 - 2.0 * (i + 0.5) / (count + 8);
        const double r = std::sqrt(std::max(0.0, 1.0 - z * z));
        const double phi = i * std::numbers::pi * (3.0 - std::sqrt(5.0));
        add(static_cast<int>(std::lround(60 * r * std::cos(phi))), static_cast<int>(std::lround(60 * r * std::sin(phi))),
            static_cast<int>(std::lround(60 * z)));
    }
    return state;
}

void Prepare(benchmark::State& state, WorkbenchDocument& document)
{
    const int faces = static_cast<int>(state.range(0));
    if (!document.reset(RoundCrystal(faces)).ok() || document.isOpen() || document.crystal().model->faceCount != faces)
        state.SkipWithError("the crystal could not be built");
}

void BM_SliderStep(benchmark::State& state)
{
    WorkbenchDocument document;
    Prepare(state, document);
    int step = 0;
    for (auto _ : state) {
        document.setDistance(0, ++step % 2 == 0 ? 1.0f : 0.98f);
        benchmark::DoNotOptimize(document.measures().volume);
    }
    state.counters["present"] = document.measures().presentCount;
}
BENCHMARK(BM_SliderStep)->Arg(26)->Arg(100)->Arg(200)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_SliderStepWithPicture(benchmark::State& state)
{
    WorkbenchDocument document;
    Prepare(state, document);
    ViewPictureRequest request;
    request.size = {800, 600};
    request.labels = state.range(0) <= 40;
    int step = 0;
    for (auto _ : state) {
        document.setDistance(0, ++step % 2 == 0 ? 1.0f : 0.98f);
        const ViewPicture picture = DrawViewPicture(document.crystal(), document.view(), request);
        benchmark::DoNotOptimize(picture.faces.size());
    }
}
BENCHMARK(BM_SliderStepWithPicture)->Arg(26)->Arg(100)->Arg(200)->Arg(1000)->Unit(benchmark::kMillisecond);

// The picture alone, without labels (0) and with them (1): the labels'
// placement is most of a large crystal's picture.
void BM_ViewPicture(benchmark::State& state)
{
    WorkbenchDocument document;
    Prepare(state, document);
    ViewPictureRequest request;
    request.size = {800, 600};
    request.labels = state.range(1) != 0;
    for (auto _ : state) {
        const ViewPicture picture = DrawViewPicture(document.crystal(), document.view(), request);
        benchmark::DoNotOptimize(picture.faces.size());
    }
}
BENCHMARK(BM_ViewPicture)->ArgsProduct({{26, 100, 200, 1000}, {0, 1}})->Unit(benchmark::kMillisecond);

} // namespace
} // namespace quanvex
