#include "console/terminal/terminal_frontend.h"

#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <thread>

#include "console/keyboard.h"
#include "console/program_end.h"
#include "console/screen_model.h"
#include "console/terminal/terminal_canvas.h"
#include "console/terminal/terminal_capabilities.h"
#include "console/terminal/terminal_keys.h"
#include "console/terminal/terminal_session.h"
#include "console/terminal/terminal_view.h"

namespace {

using Clock = std::chrono::steady_clock;
// The model is looked at 60 times a second while it changes or keys come in,
// and only 10 times a second after two quiet seconds, so a waiting form
// costs next to nothing. A key typed then is shown within a few milliseconds.
constexpr auto frame_interval = std::chrono::microseconds(1'000'000 / 60);
constexpr auto quiet_interval = std::chrono::milliseconds(100);
constexpr auto quiet_after = std::chrono::seconds(2);
constexpr auto key_to_frame = std::chrono::milliseconds(3);

struct TerminalSize {
  int rows = screen_rows;
  int columns = screen_columns;
};

TerminalSize terminal_size() {
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0) return {};
  return {size.ws_row, size.ws_col};
}

// Keeps the terminal in step with the model.
class Presenter {
 public:
  Presenter(TerminalSession& session, ColourDepth depth, bool cursor_shapes)
      : session_(session), canvas_(depth, cursor_shapes) {}

  // The terminal was disturbed (resized, or used by the shell meanwhile).
  void redraw_all() {
    size_ = terminal_size();
    canvas_.forget();
    shown_version_.reset();
  }

  // Returns whether the model had changed.
  bool present() {
    if (!fits_console(size_.rows, size_.columns)) {
      if (shown_version_ != notice_shown) session_.write(canvas_.notice(size_.rows, size_.columns));
      shown_version_ = notice_shown;
      return false;
    }
    ScreenModel model;
    {
      std::lock_guard lock(console().mutex);
      if (shown_version_ == console().model.version) return false;
      model = console().model;
    }
    const bool mode_switched = model.mode_switches != shown_mode_switches_;
    session_.write(canvas_.update(viewer_.view_of(model), centred(size_.rows, size_.columns), mode_switched));
    shown_version_ = model.version;
    shown_mode_switches_ = model.mode_switches;
    return true;
  }

 private:
  // No model version is this large, so it marks the notice as shown.
  static constexpr std::uint64_t notice_shown = ~std::uint64_t{0};

  TerminalSession& session_;
  TerminalCanvas canvas_;
  ScreenViewer viewer_;
  TerminalSize size_ = terminal_size();
  std::optional<std::uint64_t> shown_version_;
  std::uint64_t shown_mode_switches_ = 0;
};

[[noreturn]] void end_by_signal(TerminalSession& session, int number) {
  session.restore();
  // Ctrl+C ends the program like closing its window: status 130 at once,
  // without waiting for the program thread.
  if (number == SIGINT) std::_Exit(130);
  signal(number, SIG_DFL);
  raise(number);
  std::_Exit(128 + number);
}

void push_keys(const std::vector<std::string>& keys) {
  for (const std::string& key : keys) push_key(key);
}

// Milliseconds from now to the deadline, rounded up, for poll().
int wait_milliseconds(Clock::time_point now, Clock::time_point deadline) {
  if (deadline <= now) return 0;
  return static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(deadline - now).count());
}

}  // namespace

int run_in_terminal(const std::function<void()>& program) {
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    std::fputs("autokosten: Ein- und Ausgabe müssen ein Terminal sein.\n", stderr);
    return 2;
  }
  const TerminalTraits traits = probe_terminal(STDOUT_FILENO);
  TerminalSession session(STDIN_FILENO, STDOUT_FILENO, traits);
  Presenter presenter(session, choose_colour_depth(traits.colours), traits.cursor_shapes);
  KeyDecoder decoder(traits.keys);

  std::atomic<bool> ended{false};
  int status = 0;
  std::thread runner([&] {
    prepare_thread_for_crashes();
    status = run_until_end(program);
    ended = true;
    TerminalSession::wake();
  });

  Clock::time_point next_frame = Clock::now();
  Clock::time_point last_activity = next_frame;
  while (!ended) {
    Clock::time_point now = Clock::now();
    Clock::time_point deadline = next_frame;
    if (const auto key_deadline = decoder.deadline(); key_deadline && *key_deadline < deadline) deadline = *key_deadline;
    pollfd watched[] = {{STDIN_FILENO, POLLIN, 0}, {session.event_fd(), POLLIN, 0}};
    poll(watched, 2, wait_milliseconds(now, deadline));
    now = Clock::now();

    if (watched[1].revents & POLLIN) {
      for (int event : session.take_events()) {
        switch (event) {
          case SIGINT: case SIGTERM: case SIGHUP:
            end_by_signal(session, event);
          case SIGTSTP:
            session.suspend();
            presenter.redraw_all();
            break;
          case SIGCONT:
            session.enter();
            presenter.redraw_all();
            break;
          case SIGWINCH:
            presenter.redraw_all();
            break;
          default:  // a wake-up: the program ended
            break;
        }
      }
    }
    if (watched[0].revents & (POLLIN | POLLHUP | POLLERR)) {
      char bytes[4096];
      const ssize_t count = read(STDIN_FILENO, bytes, sizeof bytes);
      if (count < 0 && errno == EINTR) continue;
      if (count <= 0) end_by_signal(session, SIGHUP);  // the terminal went away
      push_keys(decoder.feed(std::string_view(bytes, static_cast<std::size_t>(count)), now));
      last_activity = now;
      next_frame = std::min(next_frame, now + key_to_frame);
    }
    push_keys(decoder.expire(now));
    if (now >= next_frame) {
      if (presenter.present()) last_activity = now;
      next_frame = now + (now - last_activity < quiet_after ? frame_interval : quiet_interval);
    }
  }

  runner.join();
  session.restore();
  return status;
}
