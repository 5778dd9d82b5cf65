// Frame times of the window while the chart's bars rise: the worked example
// runs in real time and every change is shown as the window front-end shows
// it (a copy of the screen, the picture, the scaled window). Full screen by
// default: run it on a display of the size to measure, e.g. under
// `Xvfb -screen 0 1920x1080x24`; with the argument "window" in the first
// window instead. Prints figures; run by hand.
#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include "console/headless/headless_run.h"
#include "console/runtime/clock.h"
#include "console/screen/screen_feed.h"
#include "console/window/window_display.h"
#include "console/window/window_presenter.h"
#include "flow/program.h"

namespace {

using Wall = std::chrono::steady_clock;

double milliseconds(Wall::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double percentile(std::vector<double> values, double p) {
  std::sort(values.begin(), values.end());
  return values[static_cast<std::size_t>(p * static_cast<double>(values.size() - 1))];
}

}  // namespace

int main(int argc, char** argv) {
  const bool full_screen = !(argc > 1 && std::strcmp(argv[1], "window") == 0);
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "window_frame_bench: %s\n", SDL_GetError());
    return 1;
  }
  std::string error;
  auto display = WindowDisplay::open(error);
  if (!display) {
    std::fprintf(stderr, "window_frame_bench: %s\n", error.c_str());
    return 1;
  }
  if (full_screen) display->toggle_full_screen();
  // Let the window settle at its size before the measurement.
  for (const auto until = Wall::now() + std::chrono::milliseconds(500); Wall::now() < until;) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }

  std::mutex mutex;
  std::condition_variable woken;
  std::atomic<bool> changed{false};
  // A wake-up missed between the check and the wait costs at most the
  // wait's time limit.
  ScreenFeed feed([&] {
    changed = true;
    woken.notify_one();
  });
  WindowPresenter presenter(feed);
  SteadyClock clock;
  HeadlessRun run(run_program, clock);
  run.type("1000\r8\r1.50\r300\r");
  run.wait_until_idle();
  std::atomic<bool> at_prompt{false};
  run.type("250\r");
  std::thread watcher([&] {
    run.wait_until_idle();
    at_prompt = true;
    woken.notify_one();
  });

  std::vector<double> frames;
  const auto start = Wall::now();
  auto last_frame = start;
  while (!at_prompt) {
    {
      std::unique_lock lock(mutex);
      woken.wait_for(lock, std::chrono::milliseconds(50), [&] { return changed.load() || at_prompt.load(); });
      changed = false;
    }
    // At most 60 frames a second, as the window front-end shows them.
    std::this_thread::sleep_until(last_frame + std::chrono::microseconds(1'000'000 / 60));
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
    }
    const auto before = Wall::now();
    presenter.refresh(*display, true);
    last_frame = Wall::now();
    frames.push_back(milliseconds(last_frame - before));
  }
  const double seconds = milliseconds(Wall::now() - start) / 1000;
  watcher.join();

  int width = 0;
  int height = 0;
  SDL_GetWindowSizeInPixels(SDL_GetWindowFromID(1), &width, &height);
  std::printf("window %dx%d%s: %zu frames in %.2f s (%.1f a second) while the bars rise\n", width, height,
              full_screen ? " (full screen)" : "", frames.size(), seconds, static_cast<double>(frames.size()) / seconds);
  std::printf("frame time (copy, picture, scaling, sending): median %.2f ms, 95th percentile %.2f ms, worst %.2f ms\n",
              percentile(frames, 0.5), percentile(frames, 0.95), percentile(frames, 1.0));
  display.reset();
  SDL_Quit();
}
