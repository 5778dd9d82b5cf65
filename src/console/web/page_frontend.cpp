#include "console/web/page_frontend.h"

#include <emscripten.h>

#include <chrono>

#include "console/keyboard.h"
#include "console/program_runner.h"
#include "console/program_waits.h"
#include "console/web/page_bridge.h"
#include "console/web/page_clock.h"
#include "console/web/page_presenter.h"
#include "console/web/web_keys.h"
#include "console/window/window_layout.h"

namespace {

PageClock& page_clock() {
  static PageClock clock;
  return clock;
}

PagePresenter& presenter() {
  static PagePresenter the_presenter;
  return the_presenter;
}

// The modifier bits page.js passes with a key.
enum Modifier : int { Shift = 1, Ctrl = 2, Alt = 4, Meta = 8, AltGraph = 16 };
// What page_key_down answers: the browser must not act on the key; the key
// toggles full screen.
enum KeyAnswer : int { TakenFromBrowser = 1, TogglesFullScreen = 2 };

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE int page_key_down(const char* key, const char* code, int modifiers) {
  const PageKey page_key = key_of_page_event(PageKeyEvent{
      .key = key,
      .code = code,
      .shift = (modifiers & Shift) != 0,
      .ctrl = (modifiers & Ctrl) != 0,
      .alt = (modifiers & Alt) != 0,
      .meta = (modifiers & Meta) != 0,
      .alt_graph = (modifiers & AltGraph) != 0,
  });
  if (!page_key.key_text.empty()) {
    push_key(page_key.key_text);
    page_wake();
  }
  return (page_key.taken_from_browser() ? TakenFromBrowser : 0) |
         (page_key.toggles_full_screen ? TogglesFullScreen : 0);
}

// Draws what changed; returns the whole milliseconds until the cursor's
// blink changes, or -1 when nothing changes by itself. Rounded up: the
// browser's timers count whole milliseconds, and a timer that fired just
// before the edge would only come back for the rest.
EMSCRIPTEN_KEEPALIVE int page_present() {
  const ClockTime now = page_clock().now();
  const auto edge = presenter().present(now);
  return edge ? static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(*edge - now).count()) : -1;
}

// The 4:3 area of the picture in a page of width x height device pixels,
// as x, y, width, height into `area`.
EMSCRIPTEN_KEEPALIVE void page_picture_area(int width, int height, int* area) {
  const Rect r = picture_area(WindowSize{width, height});
  area[0] = r.x;
  area[1] = r.y;
  area[2] = r.width;
  area[3] = r.height;
}

}  // extern "C"

int run_in_page(const std::function<void()>& program) {
  set_program_clock(&page_clock());
  // An empty keyboard suspends the program until a key comes. The screen is
  // then at rest: presented once more, even when nothing changed since the
  // last frame, so that its text is said.
  set_key_wait([] {
    page_request_present();
    page_wait(-1, true);
  });
  presenter();  // follows the screen from the start
  int status = 1;
  bool failed = false;
  try {
    // Nothing stops the program in the page, so it always has a status.
    status = run_to_end(program).value_or(1);
  } catch (...) {
    failed = true;
  }
  page_show_end(failed);
  return status;
}
