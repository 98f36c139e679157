// The costliest drawing operations over the whole screen.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/graphics.h"

namespace quanvex {
namespace {

// A closed 15-corner polygon filling most of the screen, like a large face.
std::vector<Point> ScreenSizedPolygon() {
    std::vector<Point> points;
    constexpr int Corners = 15;
    for (int i = 0; i < Corners; ++i) {
        const double angle = 2.0 * 3.141592653589793 * i / Corners;
        points.push_back({320 + static_cast<int>(std::lround(330 * std::cos(angle))),
                          240 + static_cast<int>(std::lround(250 * std::sin(angle)))});
    }
    points.push_back(points.front());
    return points;
}

void BM_FillPolyFullScreen(benchmark::State& state) {
    Framebuffer screen;
    Graphics g(screen);
    g.InitGraph();
    g.SetFillStyle(static_cast<int>(state.range(0)), LightBlue);
    g.SetColor(Yellow);
    const std::vector<Point> polygon = ScreenSizedPolygon();
    for (auto _ : state) {
        g.FillPoly(polygon);
        benchmark::DoNotOptimize(screen.data());
    }
    state.SetItemsProcessed(state.iterations() * ScreenWidth * ScreenHeight);
}
BENCHMARK(BM_FillPolyFullScreen)->Arg(SolidFill)->Arg(CloseDotFill)->Unit(benchmark::kMicrosecond);

// The whole open screen from one seed, as the title strip's background is
// painted; a border of the fill's own colour in the middle keeps each round a
// real fill instead of a repaint of unchanged pixels.
void BM_FloodFillFullScreen(benchmark::State& state) {
    Framebuffer screen;
    Graphics g(screen);
    g.InitGraph();
    g.SetColor(LightGray);
    g.Rectangle(200, 150, 440, 330);
    g.SetFillStyle(static_cast<int>(state.range(0)), DarkGray);
    for (auto _ : state) {
        g.FloodFill(5, 5, LightGray);
        benchmark::DoNotOptimize(screen.data());
    }
    state.SetItemsProcessed(state.iterations() * ScreenWidth * ScreenHeight);
}
BENCHMARK(BM_FloodFillFullScreen)->Arg(SolidFill)->Arg(InterleaveFill)->Unit(benchmark::kMicrosecond);

// 60 lines of 80 characters: the screen covered with text.
void BM_OutTextXYFullScreen(benchmark::State& state) {
    Framebuffer screen;
    Graphics g(screen);
    g.InitGraph();
    g.SetTextStyle(static_cast<int>(state.range(0)));
    g.SetColor(LightCyan);
    std::string line;
    for (int i = 0; i < 80; ++i) {
        line += static_cast<char>(32 + i);
    }
    for (auto _ : state) {
        if (state.range(0) == HorizDir) {
            for (int row = 0; row < 60; ++row) {
                g.OutTextXY(0, 8 * row, line);
            }
        } else {
            for (int column = 0; column < 80; ++column) {
                g.OutTextXY(8 * column, 0, line.substr(0, 60));
            }
        }
        benchmark::DoNotOptimize(screen.data());
    }
    state.SetItemsProcessed(state.iterations() * 80 * 60);
}
BENCHMARK(BM_OutTextXYFullScreen)->Arg(HorizDir)->Arg(VertDir)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace quanvex
