#include "console/window/window_frontend.h"

#include <SDL.h>

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

#include "console/keyboard.h"
#include "console/program_runner.h"
#include "console/screen/screen_feed.h"
#include "console/window/window_desktop.h"
#include "console/window/window_destroyed.h"
#include "console/window/window_display.h"
#include "console/window/window_keys.h"
#include "console/window/window_presenter.h"

namespace {

std::string& open_error() {
  static std::string error;
  return error;
}

using Clock = std::chrono::steady_clock;
// At most 60 frames a second while the screen changes. A change after a
// quiet spell waits for the rest of what the program does at once (the
// whole form, the effect of a key) until the program waits for a key again,
// a moment at most, so that is what the frame shows.
constexpr auto frame_interval = std::chrono::microseconds(1'000'000 / 60);
constexpr auto settle_time = std::chrono::milliseconds(1);

extern "C" void interrupted(int number) { end_by_signal(number); }

// What a window event means to the program and the display.
struct WindowEvents {
  WindowDisplay& display;
  const DestroyedWindowWatch& destruction;
  TypedText typed;
  bool redraw = false;
};

// Handles one event; false when the window was closed or destroyed.
bool handle_event(const SDL_Event& event, WindowEvents& events) {
  WindowDisplay& display = events.display;
  if (events.destruction.tells_destroyed(event)) return false;
  switch (event.type) {
    case SDL_QUIT:  // the window's close button
      return false;
    case SDL_KEYDOWN: {
      events.typed.key_pressed(event.key.keysym.sym);
      const WindowKey key = key_of_keydown(event.key.keysym.sym, event.key.keysym.mod);
      if (key.toggles_full_screen && !event.key.repeat) display.toggle_full_screen();
      if (!key.key_text.empty()) push_key(key.key_text);
      break;
    }
    case SDL_TEXTINPUT:
      for (char c : events.typed.keys_of(event.text.text)) push_key(std::string(1, c));
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
          event.window.event == SDL_WINDOWEVENT_SHOWN || event.window.event == SDL_WINDOWEVENT_RESTORED)
        events.redraw = true;
      break;
    case SDL_RENDER_DEVICE_RESET:
      display.forget_textures();
      events.redraw = true;
      break;
    case SDL_RENDER_TARGETS_RESET:
      events.redraw = true;
      break;
    default:
      break;
  }
  return true;
}

// Like Ctrl+C in the terminal: the program may be blocked anywhere, so the
// process ends without waiting for it. Nothing is torn down: the display
// server drops the window with the connection, and a teardown here would race
// the program thread's wake-ups to a window that is already gone.
[[noreturn]] void close_at_once() { std::_Exit(exit_status::ended); }

}  // namespace

std::optional<int> run_in_window(const std::function<void()>& program) {
  open_error().clear();
  if (!desktop_present()) return std::nullopt;
  std::unique_ptr<WindowDisplay> display;
  {
    const QuietStderr quiet;
    // A calculator has no business keeping the screen saver away.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // Signals end the program as in the terminal, not as a window close.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (!start_desktop_video(open_error())) return std::nullopt;
    display = WindowDisplay::open(open_error());
  }
  if (!display) {
    open_error() = "das Fenster lässt sich nicht anlegen";  // SDL says why, in English
    SDL_Quit();
    return std::nullopt;
  }
  SDL_StartTextInput();
  signal(SIGINT, interrupted);
  DestroyedWindowWatch destruction(display->window());
  WindowEvents events{.display = *display, .destruction = destruction, .typed = {}, .redraw = false};

  // The program's thread tells this one of a change or of its end with an
  // event of our own; between events this thread sleeps.
  const Uint32 wake_event = SDL_RegisterEvents(1);
  const auto wake = [wake_event] {
    SDL_Event event{};
    event.type = wake_event;
    SDL_PushEvent(&event);
  };
  ScreenFeed feed(wake);
  WindowPresenter presenter(feed);
  ProgramRunner runner(program, wake);

  // The first frame comes with the exposure of the new window, or with the
  // program's first change.
  std::optional<Clock::time_point> frame_due;
  Clock::time_point last_frame{};
  while (!runner.ended()) {
    std::optional<Clock::time_point> deadline = frame_due;
    if (const auto blink = presenter.next_blink(); blink && display->on_screen())
      deadline = deadline ? std::min(*deadline, *blink) : *blink;
    int timeout = -1;
    if (deadline) {
      const auto wait = std::chrono::ceil<std::chrono::milliseconds>(*deadline - Clock::now()).count();
      timeout = static_cast<int>(std::max<decltype(wait)>(wait, 0));
    }
    SDL_Event event;
    bool changed = false;
    if (SDL_WaitEventTimeout(&event, timeout)) {
      do {
        if (event.type == wake_event)
          changed = true;
        else if (!handle_event(event, events))
          close_at_once();
      } while (SDL_PollEvent(&event));
    }
    const Clock::time_point now = Clock::now();
    if (changed || events.redraw) {
      const bool settle = changed && !feed.at_rest();
      const Clock::time_point due = std::max(settle ? now + settle_time : now, last_frame + frame_interval);
      frame_due = frame_due ? std::min(*frame_due, due) : due;
    }
    // A blink edge that has come is served by the refresh below as well.
    if ((frame_due && now >= *frame_due) || (deadline && now >= *deadline)) {
      presenter.refresh(*display, events.redraw);
      events.redraw = false;
      if (frame_due && now >= *frame_due) {
        last_frame = now;
        frame_due.reset();
      }
    }
  }
  const std::optional<int> status = runner.wait();
  // The window goes, but SDL is not shut down: the program thread's last
  // wake-up message may reach the display server, over SDL's other
  // connection, after the window is gone, and closing that connection reads
  // the server's error for it, which Xlib answers by ending the process with
  // status 1. The connections close with the process. Such an error is no
  // more the sign of a window destroyed by another client.
  destruction.stop();
  display.reset();
  return status.value_or(exit_status::ended);
}

std::string window_open_error() { return open_error(); }
