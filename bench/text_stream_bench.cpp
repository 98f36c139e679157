// The number forms in use, one real at a time, and reading number tokens.
#include "model/text_stream.h"

#include <benchmark/benchmark.h>

#include <array>
#include <string>

namespace quanvex {
namespace {

// Values of the sizes the files hold: coordinates, distances, colours.
constexpr std::array<float, 8> Values = {1.5f, -0.25f, 123.456f, 0.1f, 2.0f / 3.0f, -17.875f, 0.00001f, 999.9996f};

void BM_FormatScientific23(benchmark::State& state)
{
    std::size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(FormatReal(Values[i++ % Values.size()], 23));
}
BENCHMARK(BM_FormatScientific23);

void BM_FormatFixed(benchmark::State& state)
{
    const int width = static_cast<int>(state.range(0));
    const int decimals = static_cast<int>(state.range(1));
    std::size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(FormatReal(Values[i++ % Values.size()], width, decimals));
}
BENCHMARK(BM_FormatFixed)->Args({7, 3})->Args({5, 2})->Args({6, 4});

void BM_WriteRealToMemory(benchmark::State& state)
{
    TextStream out = TextStream::ToMemory();
    std::size_t i = 0;
    for (auto _ : state) {
        WriteReal(out, Values[i++ % Values.size()], 7, 3);
        if (i % 4096 == 0)
            out = TextStream::ToMemory();
    }
}
BENCHMARK(BM_WriteRealToMemory);

std::string Tokens(bool reals)
{
    std::string text;
    for (int line = 0; line < 1000; ++line)
        text += reals ? " 1.23456001281738E+0002\t -0.250\r\n" : "  12\t-7\r\n";
    return text;
}

// Reads the two tokens of each line over and over, starting the text again
// (outside the timing) whenever it runs out.
template <typename ReadToken>
void ReadTokens(benchmark::State& state, bool reals, ReadToken readToken)
{
    const std::string text = Tokens(reals);
    TextStream in = TextStream::FromMemory(text);
    for (auto _ : state) {
        if (AtEndOfFile(in)) {
            state.PauseTiming();
            in = TextStream::FromMemory(text);
            state.ResumeTiming();
        }
        benchmark::DoNotOptimize(readToken(in));
        readToken(in);
        ReadLineEnd(in);
    }
    state.SetItemsProcessed(state.iterations() * 2);
}

void BM_ReadRealToken(benchmark::State& state)
{
    ReadTokens(state, true, [](TextStream& in) { return ReadReal(in); });
}
BENCHMARK(BM_ReadRealToken);

void BM_ReadIntegerToken(benchmark::State& state)
{
    ReadTokens(state, false, [](TextStream& in) { return ReadInteger(in); });
}
BENCHMARK(BM_ReadIntegerToken);

} // namespace
} // namespace quanvex
