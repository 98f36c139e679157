// Twins: a penetration twin of two 36-face crystals ({110} and {211} of a
// cubic crystal, twinned by the mirror across (111)) joined into one solid,
// and measured.
#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <set>
#include <string>
#include <tuple>

#include "model/crystal_file.h"
#include "model/text_stream.h"
#include "solid/twin_measures.h"
#include "solid/twin_solid.h"

namespace quanvex {
namespace {

// Composes a crystal description as text, reads it into a model, and times joining the twin
// together with measuring it. The reader takes the face count from the second line, so the rows
// generated below must come to exactly 36: 12 from the first form and 24 from the second. Null
// means the text was refused, and the benchmark checks the count as well before it starts. The
// model is made once and reused in every round.
std::unique_ptr<CrystalModel> ThirtySixFaces()
{
    std::string text = "1 1 1 90 90 90\r\n36\r\n";
    const auto add = [&text](int h, int k, int l, double distance, int colour) {
        text += std::to_string(h) + " " + std::to_string(k) + " " + std::to_string(l) + " " + std::to_string(distance) +
                " " + std::to_string(colour) + "\r\n";
    };
    // Every arrangement and sign of (1 1 0) and (2 1 1), each once.
    const int orders[6][3] = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};
    for (const auto& [base, distance, colour] : {std::tuple{std::array<int, 3>{1, 1, 0}, 1.0, 3},
                                                 std::tuple{std::array<int, 3>{2, 1, 1}, 1.08, 5}}) {
        // Starts empty for each form, and drops the repeats among the 6 * 8 = 48 candidates.
        std::set<std::array<int, 3>> seen;
        for (const auto& order : orders)
            for (int signs = 0; signs < 8; ++signs) {
                std::array<int, 3> hkl{};
                // Bit i of signs flips index i. For (1 1 0) in the first order, signs 1 and signs
                // 5 both give (-1 1 0), because flipping the zero changes nothing; the set lets
                // the second one go. Swapping two equal indices repeats a face in the same way.
                for (int i = 0; i < 3; ++i)
                    hkl[static_cast<std::size_t>(i)] = base[static_cast<std::size_t>(order[i])] * ((signs >> i) & 1 ? -1 : 1);
                if (seen.insert(hkl).second)
                    add(hkl[0], hkl[1], hkl[2], distance, colour);
            }
    }
    auto model = std::make_unique<CrystalModel>();
    TextStream in = TextStream::FromMemory(text);
    if (!ReadCrystalDescription(*model, in, "bench").ok())
        return nullptr;
    return model;
}

void BM_PenetrationTwinOfTwo36FaceCrystals(benchmark::State& state)
{
    const std::unique_ptr<CrystalModel> model = ThirtySixFaces();
    if (!model || model->faceCount != 36) {
        state.SkipWithError("the 36-face crystal could not be read");
        return;
    }
    const TwinRequest request{{{TwinElement::Mirror, {1, 1, 1}}}, {}};
    std::size_t facets = 0;
    for (auto _ : state) {
        const TwinResult twin = BuildTwin(*model, request);
        if (!twin.ok())
            state.SkipWithError(twin.problem.c_str());
        const TwinMeasures measures = MeasureTwin(twin.solid);
        benchmark::DoNotOptimize(measures.volume);
        // Counted on the surface of the joined solid, not taken as twice 36.
        facets = twin.solid.surface.faces.size();
    }
    state.counters["facets"] = static_cast<double>(facets);
}
BENCHMARK(BM_PenetrationTwinOfTwo36FaceCrystals)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace quanvex
