// Bytes the terminal front-end sends for the result chart of the worked
// example, as kitty's images and as sixel images (10 x 20 pixel cells), and
// as block characters:
// the whole chart drawn at once, and each level of the rising bars. Levels
// are caught by watching the top of the first bar in real time. Prints
// figures; run by hand.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "console/headless/headless_run.h"
#include "console/runtime/clock.h"
#include "console/terminal/picture.h"
#include "console/testing.h"
#include "flow/program.h"

namespace {

constexpr CellSize cell{10, 20};

// The top row of the first bar's front face, or 0 before it rises.
int level_of(const ScreenModel& model) {
  for (int y = 149; y < pixel_height; ++y)
    if (model.pixel(100, y) == 14) return y;
  return 0;
}

bool prompt_shown(const ScreenModel& model) {
  return model.mode == ScreenMode::GraphicsMode && model.cell(9, 29).character == 'N';
}

// One way of showing the chart in an 80 x 26 terminal.
struct Output {
  explicit Output(std::optional<ImageMode> mode) { picture.use_images(mode); }
  TerminalPicture picture{CanvasStyle{}, BlockRules{}};

  std::size_t bytes(const ScreenModel& model, bool whole) { return picture.update(model, 26, 80, whole).size(); }
};

void report(const char* name, std::optional<ImageMode> mode, const std::vector<std::unique_ptr<ScreenModel>>& levels) {
  // Steps of exactly one level; the first levels come faster than they are
  // caught while the note queue fills, several to a step.
  Output whole(mode);
  const std::size_t chart = whole.bytes(*levels.back(), true);
  Output step(mode);
  step.bytes(*levels.front(), true);
  std::vector<std::size_t> sizes;
  std::size_t total = 0;
  for (std::size_t i = 1; i < levels.size(); ++i) {
    const std::size_t size = step.bytes(*levels[i], false);
    total += size;
    if (i > 1 && level_of(*levels[i - 1]) - level_of(*levels[i]) == 1) sizes.push_back(size);
  }
  std::sort(sizes.begin(), sizes.end());
  std::printf(
      "%-7s whole chart %6zu bytes; %zu single levels: min %4zu median %4zu max %4zu bytes; all levels %6zu bytes\n",
      name, chart, sizes.size(), sizes.front(), sizes[sizes.size() / 2], sizes.back(), total);
}

}  // namespace

int main() {
  SteadyClock clock;
  HeadlessRun run(run_program, clock);
  run.type("1000\r8\r1.50\r300\r");
  run.wait_until_idle();
  run.type("250\r");
  // The last picture of each level, the one before the bars first (the last
  // one with the prompt): each is complete, the next level starting with the
  // first bar.
  std::vector<std::unique_ptr<ScreenModel>> levels;
  int level = -1;
  while (true) {
    auto model = std::make_unique<ScreenModel>(snapshot_screen());
    if (model->mode != ScreenMode::GraphicsMode) continue;
    const bool done = prompt_shown(*model);
    const int now = level_of(*model);
    if (now == level && !levels.empty())
      levels.back() = std::move(model);
    else
      levels.push_back(std::move(model));
    level = now;
    if (done) break;
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  std::printf("%zu steps caught, the first up to line %d, the last at line %d (cell %d x %d pixels)\n",
              levels.size() - 1, level_of(*levels[1]), level_of(*levels.back()), cell.width, cell.height);
  report("kitty", ImageMode{ImageProtocol::Kitty, cell, true}, levels);
  report("sixel", ImageMode{ImageProtocol::Sixel, cell}, levels);
  report("blocks", std::nullopt, levels);
}
