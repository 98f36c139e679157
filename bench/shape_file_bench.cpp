// Writing and reading the shape file of the bundled garnet, in memory: the
// text of the planes, vertices and corner lists, and every count checked on
// the way back.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "model/crystal_builder.h"
#include "model/shape_file.h"
#include "model/text_stream.h"

namespace quanvex {
namespace {

// Prepares the garnet once and times the two directions of its shape file on text held in memory.
// The constructor reads the description, builds the crystal and writes the shape text. That text
// is the input of the reading benchmark and the byte count of both. Both benchmarks reach the one
// shared object through a const reference, so neither can change what the other starts from.
struct GarnetShape {
    std::unique_ptr<CrystalModel> model = std::make_unique<CrystalModel>();
    std::string description;
    std::string shape;

    GarnetShape()
    {
        // The path is used again after the working directory has changed, so __FILE__ has to be
        // absolute for the build to find the file.
        const std::string path =
            (std::filesystem::path(__FILE__).parent_path().parent_path() / "examples" / "SHAPE" / "GARNET.IND")
                .string();
        // Binary mode keeps the line ends exactly as they are in the file.
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        description = text.str();
        // The construction leaves its scratch files in the working directory.
        const std::filesystem::path previous = std::filesystem::current_path();
        std::filesystem::current_path(std::filesystem::temp_directory_path());
        BuildCrystalAt(*model, path);
        std::filesystem::current_path(previous);
        TextStream source = TextStream::FromMemory(description);
        TextStream target = TextStream::ToMemory();
        WriteShapeText(*model, source, "GARNET.IND", target);
        shape = target.memoryText();
    }
};

const GarnetShape& Garnet()
{
    // Built at the first call and kept until the program ends. Both benchmarks call this before
    // their loops, so the preparation is not timed.
    static const GarnetShape garnet;
    return garnet;
}

void BM_WriteShapeText(benchmark::State& state)
{
    const GarnetShape& garnet = Garnet();
    for (auto _ : state) {
        // Writing reads through the description, so every round needs a fresh source as well as an
        // empty target.
        TextStream source = TextStream::FromMemory(garnet.description);
        TextStream target = TextStream::ToMemory();
        WriteShapeText(*garnet.model, source, "GARNET.IND", target);
        benchmark::DoNotOptimize(target.memoryText().size());
    }
    // The rate counts the shape text written, not the description read along the way.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * garnet.shape.size()));
}
BENCHMARK(BM_WriteShapeText);

void BM_ReadShapeText(benchmark::State& state)
{
    const GarnetShape& garnet = Garnet();
    auto model = std::make_unique<CrystalModel>();
    for (auto _ : state) {
        TextStream in = TextStream::FromMemory(garnet.shape);
        benchmark::DoNotOptimize(ReadShapeText(*model, in, "GARNET.SHP").ok());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * garnet.shape.size()));
}
BENCHMARK(BM_ReadShapeText);

} // namespace
} // namespace quanvex
