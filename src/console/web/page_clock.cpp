#include "console/web/page_clock.h"

#include <emscripten.h>

#include <cmath>

#include "console/web/page_bridge.h"

namespace {
constexpr double ns_per_ms = 1e6;
}

PageClock::PageClock() : start_ms_(emscripten_get_now()) {}

ClockTime PageClock::now() { return ClockTime{std::llround((emscripten_get_now() - start_ms_) * ns_per_ms)}; }

// The browser's timers fire in whole milliseconds, at the deadline or a
// little later; a wait that comes back early is simply waited again.
void PageClock::sleep_until(ClockTime when) {
  for (ClockTime left = when - now(); left.count() > 0; left = when - now())
    page_wait(static_cast<double>(left.count()) / ns_per_ms, false);
}
