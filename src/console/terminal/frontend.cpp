#include "console/terminal/frontend.h"

#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <initializer_list>
#include <cstdlib>
#include <string>
#include <memory>
#include <optional>
#include <vector>

#include "console/keyboard.h"
#include "console/program_runner.h"
#include "console/runtime/wake_fd.h"
#include "console/screen/screen_feed.h"
#include "console/terminal/drawing/canvas.h"
#include "console/terminal/drawing/colours.h"
#include "console/terminal/images/image_detection.h"
#include "console/terminal/message.h"
#include "console/terminal/picture.h"
#include "console/terminal/reading/answers.h"
#include "console/terminal/reading/keys.h"
#include "console/terminal/session/capabilities.h"
#include "console/terminal/session/input.h"
#include "console/terminal/session/session.h"

namespace {

using Clock = std::chrono::steady_clock;
// Frames go out only after the screen changed, at most 60 a second: during
// the chart's animation changes are coalesced into the next frame. A change
// after a quiet spell waits for the rest of what the program does at once
// (the whole form, the effect of a key) until the program waits for a key
// again, a moment at most, so that is what the frame shows.
constexpr auto frame_interval = std::chrono::microseconds(1'000'000 / 60);
constexpr auto settle_time = std::chrono::milliseconds(1);
// A terminal that has not answered by then is taken to show no images.
constexpr auto answer_timeout = std::chrono::seconds(2);

struct TerminalSize {
  int rows = screen_rows;
  int columns = screen_columns;
  std::optional<CellSize> cell;
};

TerminalSize terminal_size() {
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0) return {};
  return {size.ws_row, size.ws_col, cell_size_of_window(size.ws_row, size.ws_col, size.ws_xpixel, size.ws_ypixel)};
}

std::string environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

ImagePolicy image_policy_here() {
  return image_policy({environment("AUTOKOSTEN_GRAPHICS"), environment("TERM"), std::getenv("TMUX") != nullptr,
                       std::getenv("STY") != nullptr});
}

// Keeps the terminal in step with the screen.
class Presenter {
 public:
  Presenter(TerminalSession& session, ScreenFeed& feed, const TerminalTraits& traits)
      : session_(session),
        feed_(feed),
        depth_(choose_colour_depth(traits.colours)),
        picture_({depth_, traits.cursor_shapes, traits.charset, !traits.cursor_colour_reset.empty()},
                 block_rules(traits.blocks, traits.charset, depth_ != ColourDepth::Colours8)),
        model_(std::make_unique<ScreenModel>()) {
    if (policy_ == ImagePolicy::Sixel || policy_ == ImagePolicy::Kitty)
      picture_.use_images(image_mode(policy_, nullptr, size_.cell));
    // Before the first shape of ours: the answer tells the user's.
    if (traits.cursor_shapes == CursorShapes::Decscusr) ask(cursor_shape_question, Clock::now());
  }

  // Large enough for the console on some screen (23 rows may do).
  bool may_fit() const { return size_.rows >= fewest_rows && size_.columns >= screen_columns; }

  // The notice stands instead of the picture: keys typed now must wait.
  bool picture_hidden() const { return picture_.notice_shown() || !may_fit(); }

  // The terminal was disturbed (resized, or used by the shell meanwhile):
  // the next frame draws everything.
  void redraw_all() {
    size_ = terminal_size();
    picture_.forget();
    // A new font size comes with a resize.
    if (picture_.uses_images()) picture_.use_images(image_mode(policy_, asked_ ? &answers_ : nullptr, size_.cell));
    whole_ = true;
  }

  // Once the console is shown, the terminal is asked whether it shows images;
  // its answer comes in with the keys.
  void ask_for_images(Clock::time_point now) {
    if (policy_ != ImagePolicy::Ask || asked_ || !drawn_) return;
    ask(image_question, now);
    asked_ = true;
  }

  // The keys `decoder` makes of the bytes read, less the terminal's
  // answers. Sets `redraw` when the answer came and everything must be
  // drawn anew.
  std::vector<std::string> read_keys(std::string_view bytes, Clock::time_point now, KeyDecoder& decoder,
                                     bool& redraw) {
    if (!awaiting_answer_) return decoder.feed(bytes, now);
    if (now > answer_deadline_) return decoder.feed(unanswered(redraw) + std::string(bytes), now);
    std::vector<std::string> keys = answers_.keys(bytes, now, decoder);
    if (answers_.cursor_shape()) session_.restore_cursor_shape(*answers_.cursor_shape());
    if (answers_.attributes_answers() < questions_) return keys;
    awaiting_answer_ = false;
    for (std::string& key : decoder.feed(answers_.release(), now)) keys.push_back(std::move(key));
    if (asked_ && !images_decided_) {
      images_decided_ = true;
      picture_.use_images(image_mode(policy_, &answers_, size_.cell));
      // PuTTY shows exact colours, whatever its type says (where that has
      // bright ones: the blocks stay as they are).
      const auto& secondary = answers_.secondary_attributes();
      if (secondary && takes_direct_colours(*secondary) &&
          (depth_ == ColourDepth::Colours16 || depth_ == ColourDepth::Colours256))
        picture_.use_colour_depth(ColourDepth::TrueColour);
      // Drawn anew in any case: a terminal that does not know one of the
      // questions may have printed part of it.
      whole_ = true;
      redraw = true;
    }
    return keys;
  }

  // While the answer is waited for: when it stops being.
  std::optional<Clock::time_point> answer_deadline() const {
    if (!awaiting_answer_) return std::nullopt;
    return answer_deadline_;
  }

  // The time limit of a key begun, in the decoder or in an ESC kept back
  // while answers are awaited, if it was still ahead when the terminal was
  // last looked at (`looked_at`).
  std::optional<Clock::time_point> key_deadline(const KeyDecoder& decoder, Clock::time_point looked_at) const {
    std::optional<Clock::time_point> deadline = decoder.deadline();
    if (awaiting_answer_) {
      const std::optional<Clock::time_point> escape = answers_.escape_deadline();
      if (escape && (!deadline || *escape < *deadline)) deadline = escape;
    }
    if (deadline && *deadline <= looked_at) return std::nullopt;
    return deadline;
  }

  // What was held back as the possible start of an answer, once none is
  // expected any more: it was typed (Escape, say) and goes to the keys.
  std::string release_unanswered(Clock::time_point now, bool& redraw) {
    if (!awaiting_answer_ || now <= answer_deadline_) return {};
    return unanswered(redraw);
  }

  // No answer came in time: blocks, and the screen drawn anew, as a
  // terminal that knows none of the questions may have printed them.
  std::string unanswered(bool& redraw) {
    awaiting_answer_ = false;
    if (asked_ && !images_decided_) {
      images_decided_ = true;
      picture_.forget();
      whole_ = true;
      redraw = true;
    }
    return answers_.release();
  }

  // Each question ends with the device attributes, which nearly every
  // terminal answers (one that answers nothing is given up on after
  // answer_timeout): the answers come in with the keys.
  void ask(std::string_view question, Clock::time_point now) {
    session_.write(picture_.ask(question));
    ++questions_;
    awaiting_answer_ = true;
    answer_deadline_ = now + answer_timeout;
  }

  void present() {
    bool changed = whole_;
    if (whole_) feed_.take(*model_);
    else changed = feed_.take_if_changed(*model_);
    whole_ = false;
    // Unchanged: only a notice not yet shown on a terminal far too small.
    if (!changed && (drawn_ || picture_.notice_shown() || may_fit())) return;
    const bool mode_switched = model_->mode_switches != shown_mode_switches_;
    session_.write(picture_.update(*model_, size_.rows, size_.columns, mode_switched));
    if (!picture_.notice_shown()) drawn_ = true;
    shown_mode_switches_ = model_->mode_switches;
  }

  // The last screen, where it changed, and the cursor where the shell's next
  // line can go.
  void present_last() {
    present();
    if (!picture_.notice_shown()) session_.write(picture_.leave());
  }

 private:
  TerminalSession& session_;
  ScreenFeed& feed_;
  const ColourDepth depth_;  // as the terminal's type and the environment tell
  TerminalPicture picture_;
  std::unique_ptr<ScreenModel> model_;
  TerminalSize size_ = terminal_size();
  bool whole_ = false;
  bool drawn_ = false;
  const ImagePolicy policy_ = image_policy_here();
  TerminalAnswers answers_;
  bool asked_ = false;  // for images
  bool images_decided_ = false;
  int questions_ = 0;
  bool awaiting_answer_ = false;
  Clock::time_point answer_deadline_{};
  std::uint64_t shown_mode_switches_ = 0;
};

// At once, without waiting for the program thread, which may be busy
// anywhere; the terminal is given back first.
[[noreturn]] void end_at_once(TerminalSession& session, int signal_number) {
  session.restore();
  end_by_signal(signal_number);
}

// Ctrl+L is no key of the program: as in the shell and full-screen
// programs, it draws the whole screen anew (after another program wrote on
// it). Returns whether it was typed.
bool take_repaint_key(std::vector<std::string>& typed) {
  const auto repaint = std::remove(typed.begin(), typed.end(), std::string("\x0c"));
  const bool found = repaint != typed.end();
  typed.erase(repaint, typed.end());
  return found;
}

// Keys typed while the picture cannot be shown wait until it is shown
// again: nobody types blind into a form they cannot see.
class KeyGate {
 public:
  void give(std::vector<std::string> keys, bool held) {
    for (std::string& key : keys) {
      if (held) waiting_.push_back(std::move(key));
      else push_key(std::move(key));
    }
  }
  void release() {
    for (std::string& key : waiting_) push_key(std::move(key));
    waiting_.clear();
  }

 private:
  std::vector<std::string> waiting_;
};

// Milliseconds from now to the earliest deadline, rounded up, for poll(); -1
// (no time limit) when there is none.
int wait_milliseconds(Clock::time_point now, std::initializer_list<std::optional<Clock::time_point>> deadlines) {
  std::optional<Clock::time_point> deadline;
  for (const auto& d : deadlines)
    if (d && (!deadline || *d < *deadline)) deadline = d;
  if (!deadline) return -1;
  if (*deadline <= now) return 0;
  return static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(*deadline - now).count());
}

// When bytes that poll() found waiting count as read: not after the time
// limit of a key that was still ahead when the terminal was last looked at,
// since they may have come before it. A loop that runs late on a busy
// machine, in poll() or between reading a key's ESC and the next poll(),
// must not split a key: the rest of a cursor key read apart from its ESC
// makes Escape, which ends the program.
Clock::time_point arrival_time(Clock::time_point now, std::optional<Clock::time_point> key_deadline) {
  if (!key_deadline || now < *key_deadline) return now;
  return *key_deadline - Clock::duration(1);
}

}  // namespace

int run_in_terminal(const std::function<void()>& program) {
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    tell_user("Ein- und Ausgabe müssen ein Terminal sein.");
    return 2;
  }
  const TerminalTraits traits = probe_terminal(STDOUT_FILENO, locale_codeset());
  if (!traits.cursor_addressing) {
    const char* term = std::getenv("TERM");
    tell_user(std::string("Das Terminal (TERM=") + (term ? term : "") +
              ") kann den Cursor nicht setzen; das Programm braucht ein Terminal mit Cursorsteuerung.");
    return 2;
  }
  TerminalSession session(STDIN_FILENO, STDOUT_FILENO, traits);
  TerminalInput input(STDIN_FILENO);
  KeyDecoder decoder(traits.keys);
  KeyGate keys;
  // The feed before the program: its first change must already wake us.
  WakeFd screen_changed;
  ScreenFeed feed([&screen_changed] { screen_changed.wake(); });
  Presenter presenter(session, feed, traits);
  ProgramRunner runner(
      [&program] {
        prepare_thread_for_crashes();
        program();
      },
      [] { TerminalSession::wake(); });

  // Nothing is written before the program has drawn, unless the terminal is
  // too small for it.
  std::optional<Clock::time_point> frame_due;
  if (!presenter.may_fit()) frame_due = Clock::now();
  Clock::time_point last_frame{};
  // When the last poll() came back: bytes read since came after that.
  Clock::time_point looked_at{};
  const auto frame_wanted = [&](Clock::time_point earliest) {
    const Clock::time_point due = std::max(earliest, last_frame + frame_interval);
    frame_due = frame_due ? std::min(*frame_due, due) : due;
  };

  while (!runner.ended()) {
    // While the terminal has not taken the last frame, the next one waits:
    // frames are coalesced however slowly the terminal reads.
    const bool output_waiting = session.output_waiting();
    pollfd watched[] = {{input.fd(), POLLIN, 0},
                        {session.event_fd(), POLLIN, 0},
                        {screen_changed.fd(), POLLIN, 0},
                        {session.output_fd(), static_cast<short>(output_waiting ? POLLOUT : 0), 0}};
    const Clock::time_point polled_at = Clock::now();
    // A key whose limit passed since the last look is looked for once more
    // at once (poll() without waiting) before it is settled.
    const std::optional<Clock::time_point> key_deadline = presenter.key_deadline(decoder, looked_at);
    poll(watched, 4,
         wait_milliseconds(polled_at, {output_waiting ? std::nullopt : frame_due, decoder.deadline(), key_deadline,
                                       presenter.answer_deadline()}));
    const Clock::time_point now = Clock::now();
    looked_at = now;
    if (watched[3].revents & (POLLOUT | POLLERR | POLLHUP)) session.write_more();

    if (watched[1].revents & POLLIN) {
      for (int event : session.take_events()) {
        switch (event) {
          case SIGTSTP:
            session.suspend();
            presenter.redraw_all();
            frame_wanted(now);
            break;
          case SIGCONT: case SIGWINCH:
            if (event == SIGCONT) session.enter();
            presenter.redraw_all();
            frame_wanted(now);
            break;
          default:  // a wake-up: the program ended
            break;
        }
      }
    }
    if (watched[2].revents & POLLIN) {
      screen_changed.clear();
      frame_wanted(feed.at_rest() ? now : now + settle_time);
    }
    // Readable may mean nothing to read (see TerminalInput).
    std::optional<std::string> bytes;
    if (watched[0].revents & (POLLIN | POLLHUP | POLLERR)) {
      bytes = input.read();
      if (!bytes) end_at_once(session, SIGHUP);  // the terminal went away
    }
    if (bytes && !bytes->empty()) {
      bool redraw = false;
      std::vector<std::string> typed = presenter.read_keys(*bytes, arrival_time(now, key_deadline), decoder, redraw);
      if (redraw) frame_wanted(now);
      if (take_repaint_key(typed)) {
        presenter.redraw_all();
        frame_wanted(now);
      }
      keys.give(std::move(typed), presenter.picture_hidden());
    }
    bool unanswered_redraw = false;
    if (const std::string typed = presenter.release_unanswered(now, unanswered_redraw); !typed.empty())
      keys.give(decoder.feed(typed, now), presenter.picture_hidden());
    if (unanswered_redraw) frame_wanted(now);
    keys.give(decoder.expire(now), presenter.picture_hidden());
    if (frame_due && now >= *frame_due && !session.output_waiting()) {
      presenter.present();
      if (!presenter.picture_hidden()) keys.release();
      presenter.ask_for_images(now);
      last_frame = now;
      frame_due.reset();
    }
  }

  const std::optional<int> status = runner.wait();
  // The program's last screen (blanked as it ends) reaches the terminal
  // before it is given back: where there is no second screen it stays.
  presenter.present_last();
  session.restore();
  return status.value_or(exit_status::ended);
}
