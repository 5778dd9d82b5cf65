#include "console/window/window_frontend.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <memory>
#include <thread>

#include "console/keyboard.h"
#include "console/program_end.h"
#include "console/window/window_display.h"
#include "console/window/window_keys.h"
#include "console/window/window_presenter.h"

namespace {

std::string& open_error() {
  static std::string error;
  return error;
}

bool set(const char* variable) {
  const char* value = std::getenv(variable);
  return value && *value;
}

struct ProgramOutcome {
  std::atomic<bool> ended{false};
  int status = 0;
  std::exception_ptr failure;
};

void run_program_thread(const std::function<void()>& program, ProgramOutcome& outcome) {
  try {
    outcome.status = run_until_end(program);
  } catch (...) {
    outcome.failure = std::current_exception();
  }
  outcome.ended.store(true);
}

// Only the desktops whose variables are set: left to itself SDL would try
// the others (with complaints on stderr) and fall back to an invisible
// off-screen display. A driver the user names in SDL_VIDEODRIVER wins.
bool start_video(bool x11, bool wayland) {
  SDL_SetHint(SDL_HINT_VIDEODRIVER, x11 && wayland ? "x11,wayland" : x11 ? "x11" : "wayland");
  // A calculator has no business keeping the screen saver away or turning
  // the desktop's compositor off.
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  if (SDL_Init(SDL_INIT_VIDEO) == 0) return true;
  open_error() = SDL_GetError();
  return false;
}

void push_text(const char* utf8) {
  for (char c : cp437_keys_of_text(utf8)) push_key(std::string(1, c));
}

// Handles one event; false when the window was closed.
bool handle_event(const SDL_Event& event, WindowDisplay& display, bool& redraw) {
  switch (event.type) {
    case SDL_QUIT:  // the window's close button, or SIGINT / SIGTERM
      return false;
    case SDL_KEYDOWN: {
      const WindowKey key = key_of_keydown(event.key.keysym.sym, event.key.keysym.mod);
      if (key.toggles_full_screen && !event.key.repeat) display.toggle_full_screen();
      if (!key.key_text.empty()) push_key(key.key_text);
      break;
    }
    case SDL_TEXTINPUT:
      push_text(event.text.text);
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
          event.window.event == SDL_WINDOWEVENT_SHOWN || event.window.event == SDL_WINDOWEVENT_RESTORED)
        redraw = true;
      break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
      redraw = true;
      break;
    default:
      break;
  }
  return true;
}

// Like Ctrl+C in the terminal: the program may be blocked anywhere, so the
// process ends without waiting for it.
[[noreturn]] void close_at_once(std::unique_ptr<WindowDisplay> display) {
  display.reset();
  SDL_Quit();
  std::_Exit(0);
}

}  // namespace

std::optional<int> run_in_window(const std::function<void()>& program) {
  open_error().clear();
  const bool x11 = set("DISPLAY");
  const bool wayland = set("WAYLAND_DISPLAY");
  if (!x11 && !wayland) return std::nullopt;
  if (!start_video(x11, wayland)) return std::nullopt;
  std::unique_ptr<WindowDisplay> display = WindowDisplay::open(open_error());
  if (!display) {
    SDL_Quit();
    return std::nullopt;
  }
  SDL_StartTextInput();

  ProgramOutcome outcome;
  std::thread program_thread(run_program_thread, std::cref(program), std::ref(outcome));
  WindowPresenter presenter;
  // Frames on a steady grid at the display's refresh rate. With vsync the
  // present waits for the display as well; without it (software rendering)
  // the grid alone keeps the loop from spinning.
  const auto frame = std::chrono::nanoseconds(std::chrono::seconds(1)) / display->refresh_rate();
  auto next_frame = std::chrono::steady_clock::now();
  bool redraw = true;
  while (!outcome.ended.load()) {
    const auto now = std::chrono::steady_clock::now();
    if (now >= next_frame) {
      presenter.refresh(*display, redraw);
      redraw = false;
      // After a stall, start a new grid rather than catch up.
      next_frame = std::max(next_frame + frame, now);
    }
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(next_frame - std::chrono::steady_clock::now());
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, static_cast<int>(std::max<std::int64_t>(wait.count(), 0)))) {
      do {
        if (!handle_event(event, *display, redraw)) close_at_once(std::move(display));
      } while (SDL_PollEvent(&event));
    }
  }
  program_thread.join();
  display.reset();
  SDL_Quit();
  if (outcome.failure) std::rethrow_exception(outcome.failure);
  return outcome.status;
}

std::string window_open_error() { return open_error(); }
