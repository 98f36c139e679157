// The screens of the program on a headless platform: drawing the title strip
// and the whole main screen, and keeping the working area in the three band
// files and drawing it back (what the chooser does around every list).
#include <benchmark/benchmark.h>

#include <filesystem>

#include "platform/null_host.h"
#include "shell/application.h"
#include "shell/main_screen.h"

namespace quanvex {
namespace {

void BM_TitleStripAndMainScreen(benchmark::State& state)
{
    NullHost host;
    Platform platform(host);
    Application app(platform);
    app.toolkit.StartGraphics();
    for (auto _ : state) {
        DrawTitleStrip(app);
        DrawMainScreen(app);
        benchmark::DoNotOptimize(platform.screen.data());
    }
}
BENCHMARK(BM_TitleStripAndMainScreen)->Unit(benchmark::kMillisecond);

void BM_BandFilesRoundTrip(benchmark::State& state)
{
    const auto directory = std::filesystem::temp_directory_path() / "quanvex_band_bench";
    std::filesystem::create_directories(directory);
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(directory);
    {
        NullHost host;
        Platform platform(host);
        Application app(platform);
        app.toolkit.StartGraphics();
        DrawTitleStrip(app);
        DrawMainScreen(app);
        for (auto _ : state) {
            app.toolkit.SaveScreenToFiles("v");
            app.toolkit.LoadScreenFromFiles("v");
            app.toolkit.DeleteScreenFiles("v");
        }
    }
    std::filesystem::current_path(previous);
    std::filesystem::remove_all(directory);
}
BENCHMARK(BM_BandFilesRoundTrip)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace quanvex
