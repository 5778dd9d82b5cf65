// Cost of the drawing behind the bar animation: one level must stay well
// under one note (about 22.3 ms) for the notes to set the pace.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>

#include "chart/cost_chart.h"
#include "console/graphics.h"
#include "console/screen/shared_screen.h"
#include "console/testing.h"
#include "console/text_screen.h"

namespace {

constexpr int base_level = 349;
constexpr int top_level = 149;

// One level of all four bars after the first, whose fills find their start
// pixel grey and paint nothing: 28 lines, 4 fills, 8 colour changes.
void BM_ChartLevel(benchmark::State& state) {
  set_screen_mode(ScreenMode::GraphicsMode);
  for (int i = 0; i < 4; ++i) draw_bar_step(i, base_level);
  int y = base_level;
  for (auto _ : state) {
    y = y == top_level ? base_level - 1 : y - 1;
    for (int i = 0; i < 4; ++i) draw_bar_step(i, y);
  }
}
BENCHMARK(BM_ChartLevel);

void BM_Line(benchmark::State& state, int x1, int y1, int x2, int y2) {
  set_screen_mode(ScreenMode::GraphicsMode);
  for (auto _ : state) draw_line(x1, y1, x2, y2, 14);
  state.SetItemsProcessed(state.iterations() * (std::max(std::abs(x2 - x1), std::abs(y2 - y1)) + 1));
}
BENCHMARK_CAPTURE(BM_Line, front_face_row_101_pixels, 47, 349, 147, 349);
BENCHMARK_CAPTURE(BM_Line, side_face_edge_20_pixels, 167, 334, 148, 349);
BENCHMARK_CAPTURE(BM_Line, left_post_340_pixels, 10, 10, 10, 349);

// The fill of the total's top face at the first level: 1366 pixels inside
// an outline that closes only diagonally at its lower right corner.
void BM_BarTopFill(benchmark::State& state) {
  set_screen_mode(ScreenMode::GraphicsMode);
  const int y = base_level;
  draw_top_face_outline(0, y);
  const ScreenModel outline = snapshot_screen();
  long painted = 0;
  for (auto _ : state) {
    state.PauseTiming();
    {
      ScreenChange change;
      change.model().pixels = outline.pixels;
    }
    state.ResumeTiming();
    flood_fill(50, y - 2);
    state.PauseTiming();
    const ScreenModel filled = snapshot_screen();
    painted = std::count(filled.pixels.begin(), filled.pixels.end(), 7) -
              std::count(outline.pixels.begin(), outline.pixels.end(), 7);
    state.ResumeTiming();
  }
  if (painted != 1366) state.SkipWithError("the fill did not paint the 1366 pixels of the top face");
  state.SetItemsProcessed(state.iterations() * painted);
}
BENCHMARK(BM_BarTopFill);

void BM_WholeScreenFill(benchmark::State& state) {
  set_screen_mode(ScreenMode::GraphicsMode);
  int colour = 0;
  for (auto _ : state) {
    colour = colour % 15 + 1;  // a new colour each time, so every pixel is painted
    set_color(colour);
    flood_fill(320, 175);
  }
  state.SetItemsProcessed(state.iterations() * pixel_width * pixel_height);
}
BENCHMARK(BM_WholeScreenFill);

}  // namespace

BENCHMARK_MAIN();
