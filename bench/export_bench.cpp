// Each export of the 100-face crystal: the solid, STL, OBJ and glTF to
// memory, and the publication picture as SVG, PDF and a 1600-pixel PNG.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/hundred_face_crystal.h"
#include "export/glb_writer.h"
#include "export/obj_writer.h"
#include "export/publication_picture.h"
#include "export/solid.h"
#include "export/stl_writer.h"
#include "model/crystal_builder.h"
#include "view/view_choice.h"

namespace quanvex {
namespace {

// Times each encoder on a crystal that is built before the timed loop, so its construction stays
// out of the figures. The crystal is built in a scratch directory that is removed when the
// function returns, while the model lives on in memory. Null stands for a failed build or a face
// count other than 100, and every benchmark turns it into a skipped run. The STL, OBJ and glTF
// runs share one template; the solid and the picture have loops of their own.
std::unique_ptr<CrystalModel> HundredFaceCrystal()
{
    BenchDirectory here;
    auto model = std::make_unique<CrystalModel>();
    if (!BuildCrystalAt(*model, "HUNDRED.IND").ok() || model->faceCount != 100)
        return nullptr;
    return model;
}

template <typename Encode>
void EncodeModel(benchmark::State& state, Encode encode)
{
    const auto model = HundredFaceCrystal();
    if (!model) {
        state.SkipWithError("the crystal did not build");
        return;
    }
    // Made once ahead of the loop, so the figures cover the encoding alone. BM_SolidOfHundredFaces
    // times this same call by itself.
    const SolidResult made = MakeSolid(*model, false, 0.0);
    std::size_t bytes = 0;
    for (auto _ : state) {
        bytes = encode(made.solid).size();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}

void BM_SolidOfHundredFaces(benchmark::State& state)
{
    const auto model = HundredFaceCrystal();
    if (!model) {
        state.SkipWithError("the crystal did not build");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(MakeSolid(*model, false, 0.0).solid.faces.size());
}
BENCHMARK(BM_SolidOfHundredFaces)->Unit(benchmark::kMicrosecond);

void BM_StlOfHundredFaces(benchmark::State& state) { EncodeModel(state, EncodeBinaryStl); }
BENCHMARK(BM_StlOfHundredFaces)->Unit(benchmark::kMicrosecond);

void BM_ObjOfHundredFaces(benchmark::State& state)
{
    // EncodeModel calls size() on what its callable returns, and EncodeObj returns a struct, so
    // the lambda hands on the obj member. The byte counter covers that member alone.
    EncodeModel(state, [](const Solid& solid) { return EncodeObj(solid, "hundred.mtl").obj; });
}
BENCHMARK(BM_ObjOfHundredFaces)->Unit(benchmark::kMicrosecond);

void BM_GlbOfHundredFaces(benchmark::State& state) { EncodeModel(state, EncodeGlb); }
BENCHMARK(BM_GlbOfHundredFaces)->Unit(benchmark::kMicrosecond);

void BM_PictureOfHundredFaces(benchmark::State& state)
{
    const auto model = HundredFaceCrystal();
    if (!model) {
        state.SkipWithError("the crystal did not build");
        return;
    }
    ViewChoice choice;
    choice.clinographic = true;
    choice.labels = true;
    const ViewSettings view = ApplyViewChoice(*model, ViewSettings{}, choice);
    // Benchmark arguments are integers, so the registration casts each PictureFormat to int and
    // this line casts it back.
    const auto format = static_cast<PictureFormat>(state.range(0));
    std::size_t bytes = 0;
    for (auto _ : state) {
        bytes = EncodePublicationPicture(*model, view, PictureOptions{}, format).size();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_PictureOfHundredFaces)
    ->Arg(static_cast<int>(PictureFormat::Svg))
    ->Arg(static_cast<int>(PictureFormat::Pdf))
    ->Arg(static_cast<int>(PictureFormat::Png))
    ->Unit(benchmark::kMillisecond);

} // namespace
} // namespace quanvex
