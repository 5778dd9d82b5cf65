#include "console/terminal/session/session.h"

#include <fcntl.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string_view>

namespace {

// CAN: ends any escape sequence the terminal is in the middle of, so that
// one cut short when the signal came cannot swallow the restore text.
constexpr char cancel = '\x18';
// How long the way out may wait for a terminal that does not read.
constexpr int restore_milliseconds = 1000;
constexpr int signal_restore_milliseconds = 100;

// What the signal handlers need, filled before they are installed.
struct SignalState {
  char restore_text[256];
  std::size_t restore_length = 0;
  // Where in it the digit of the cursor shape is, if anywhere, and the digit
  // to write there, which changes once the terminal tells its own shape.
  std::size_t shape_digit_at = 0;
  bool has_shape_digit = false;
  volatile sig_atomic_t shape_digit = '0';
  termios user_modes{};
  int input_fd = -1;
  int output_fd = -1;
  int wake_pipe[2] = {-1, -1};
  struct sigaction previous[NSIG]{};
  bool handled[NSIG]{};
  volatile sig_atomic_t restored = 0;
};
SignalState signal_state;

constexpr int forwarded_signals[] = {SIGWINCH, SIGTSTP, SIGCONT};

// Gives the user's modes back even when the shell has already taken the
// terminal (Ctrl+Z stops the shell script around us first): from the
// background that would raise SIGTTOU and stop us halfway. At once, not
// after the output drained: a terminal that does not read would hold us.
void give_back_modes() {
  struct sigaction ignore {}, previous{};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGTTOU, &ignore, &previous);
  tcsetattr(signal_state.input_fd, TCSANOW, &signal_state.user_modes);
  sigaction(SIGTTOU, &previous, nullptr);
}

// The restore text from `from` on, with the cursor shape's digit in place,
// in one write; async-signal-safe.
void write_restore_text(int fd, std::size_t from, int milliseconds) {
  const SignalState& s = signal_state;
  char text[sizeof s.restore_text];
  for (std::size_t i = from; i < s.restore_length; ++i) text[i - from] = s.restore_text[i];
  if (s.has_shape_digit && s.shape_digit_at >= from) text[s.shape_digit_at - from] = static_cast<char>(s.shape_digit);
  write_within(fd, text, s.restore_length - from, milliseconds);
}

extern "C" void forward_signal(int number) {
  const int saved_errno = errno;
  const char byte = static_cast<char>(number);
  (void)!::write(signal_state.wake_pipe[1], &byte, 1);
  errno = saved_errno;
}

// The terminal first, then the handler that was there before us, then the
// signal's own default: the process ends as it would have. Ctrl+C exits
// with status 130 like every other way the user ends the program.
extern "C" void ending_handler(int number, siginfo_t* info, void* context) {
  if (!signal_state.restored) {
    signal_state.restored = 1;
    write_restore_text(signal_state.output_fd, 0, signal_restore_milliseconds);
    give_back_modes();
  }
  const struct sigaction& before = signal_state.previous[number];
  if (before.sa_flags & SA_SIGINFO) {
    if (before.sa_sigaction) before.sa_sigaction(number, info, context);
  } else if (before.sa_handler != SIG_DFL && before.sa_handler != SIG_IGN) {
    before.sa_handler(number);
  }
  if (number == SIGINT) _Exit(128 + SIGINT);
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  sigaction(number, &fallback, nullptr);
  // Blocked while this runs: delivered, with its default action, on return;
  // a fault returns to its instruction and faults again.
  raise(number);
}

void install(int number, void (*handler)(int), int flags) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = flags;
  sigaction(number, &action, nullptr);
}

void reset_to_default(int number) { install(number, SIG_DFL, 0); }

void install_ending_handlers() {
  struct sigaction action {};
  action.sa_sigaction = ending_handler;
  action.sa_flags = SA_SIGINFO | SA_ONSTACK;
  // No other ending signal in between: the restore text goes out once.
  sigemptyset(&action.sa_mask);
  for (int number : ending_signals()) sigaddset(&action.sa_mask, number);
  for (int number : ending_signals()) {
    struct sigaction& before = signal_state.previous[number];
    if (sigaction(number, nullptr, &before) != 0) continue;
    // A signal ignored when we started (nohup) stays ignored.
    if (!(before.sa_flags & SA_SIGINFO) && before.sa_handler == SIG_IGN) continue;
    signal_state.handled[number] = sigaction(number, &action, nullptr) == 0;
  }
}

void remove_ending_handlers() {
  for (int number : ending_signals())
    if (signal_state.handled[number]) {
      sigaction(number, &signal_state.previous[number], nullptr);
      signal_state.handled[number] = false;
    }
}

}  // namespace

std::vector<int> ending_signals() {
  std::vector<int> signals = {SIGHUP,  SIGINT,  SIGQUIT, SIGILL,  SIGTRAP,   SIGABRT, SIGBUS, SIGFPE,
                              SIGUSR1, SIGSEGV, SIGUSR2, SIGPIPE, SIGALRM,   SIGTERM, SIGSTKFLT, SIGXCPU,
                              SIGXFSZ, SIGVTALRM, SIGPROF, SIGIO, SIGPWR, SIGSYS};
  for (int number = SIGRTMIN; number <= SIGRTMAX; ++number) signals.push_back(number);
  return signals;
}

void prepare_thread_for_crashes() {
  // A stack someone else gave the thread (a sanitizer's) stays: its owner
  // frees it when the thread ends.
  stack_t current{};
  if (sigaltstack(nullptr, &current) == 0 && !(current.ss_flags & SS_DISABLE)) return;
  constexpr std::size_t size = 64 * 1024;
  thread_local std::unique_ptr<char[]> stack = std::make_unique<char[]>(size);
  stack_t alternate{};
  alternate.ss_sp = stack.get();
  alternate.ss_size = size;
  sigaltstack(&alternate, nullptr);
}

TerminalSession::TerminalSession(int input_fd, int output_fd, const TerminalTraits& traits)
    : input_fd_(input_fd), output_(output_fd) {
  if (tcgetattr(input_fd, &signal_state.user_modes) != 0) throw std::runtime_error("not a terminal");
  if (pipe2(signal_state.wake_pipe, O_NONBLOCK | O_CLOEXEC) != 0) throw std::runtime_error("no pipe");
  signal_state.input_fd = input_fd;
  signal_state.output_fd = output_.fd();
  signal_state.restored = 0;

  enter_text_ = session_enter_text(traits);
  const std::string restore = cancel + session_restore_text(traits);
  signal_state.restore_length = std::min(restore.size(), sizeof signal_state.restore_text);
  std::memcpy(signal_state.restore_text, restore.data(), signal_state.restore_length);
  // DECSCUSR: ESC [ digit SP q.
  const std::string_view copied(signal_state.restore_text, signal_state.restore_length);
  const std::size_t shape_end = copied.rfind(" q");
  signal_state.has_shape_digit = shape_end != std::string_view::npos && shape_end >= 1 &&
                                 std::isdigit(static_cast<unsigned char>(copied[shape_end - 1]));
  if (signal_state.has_shape_digit) {
    signal_state.shape_digit_at = shape_end - 1;
    signal_state.shape_digit = copied[shape_end - 1];
  }

  prepare_thread_for_crashes();
  for (int number : forwarded_signals) install(number, forward_signal, SA_RESTART);
  install_ending_handlers();
  enter();
}

TerminalSession::~TerminalSession() {
  restore();
  remove_ending_handlers();
  for (int number : forwarded_signals) reset_to_default(number);
  close(signal_state.wake_pipe[0]);
  close(signal_state.wake_pipe[1]);
  signal_state.wake_pipe[0] = signal_state.wake_pipe[1] = -1;
}

void TerminalSession::enter() {
  termios raw = signal_state.user_modes;
  raw.c_iflag &= ~static_cast<tcflag_t>(BRKINT | ICRNL | INLCR | IGNCR | ISTRIP | IXON | PARMRK);
  // ISIG stays: Ctrl+C and Ctrl+Z raise their signals, handled below.
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | IEXTEN);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  tcsetattr(input_fd_, TCSANOW, &raw);
  write(enter_text_);
  entered_ = true;
  signal_state.restored = 0;
}

void TerminalSession::restore() {
  if (!entered_) return;
  // What the terminal has not taken in time is given up, perhaps in the
  // middle of a sequence: the restore text then starts by cancelling it.
  const bool all_written = output_.drain(std::chrono::milliseconds(restore_milliseconds));
  output_.discard();
  write_restore_text(output_.fd(), all_written ? 1 : 0, restore_milliseconds);
  give_back_modes();
  entered_ = false;
  signal_state.restored = 1;
}

void TerminalSession::restore_cursor_shape(int shape) {
  if (shape >= 0 && shape <= 9) signal_state.shape_digit = '0' + shape;
}

int TerminalSession::event_fd() const { return signal_state.wake_pipe[0]; }

std::vector<int> TerminalSession::take_events() {
  std::vector<int> events;
  char bytes[64];
  ssize_t count;
  while ((count = read(signal_state.wake_pipe[0], bytes, sizeof bytes)) > 0)
    events.insert(events.end(), bytes, bytes + count);
  return events;
}

void TerminalSession::wake() { forward_signal(0); }

void TerminalSession::suspend() {
  restore();
  reset_to_default(SIGTSTP);
  raise(SIGTSTP);
  // Here again after the shell's SIGCONT.
  install(SIGTSTP, forward_signal, SA_RESTART);
  enter();
}
