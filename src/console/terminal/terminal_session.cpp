#include "console/terminal/terminal_session.h"

#include <fcntl.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <stdexcept>

namespace {

// What the signal handlers need, filled before they are installed.
struct SignalState {
  char restore_text[256];
  std::size_t restore_length = 0;
  termios user_modes{};
  int input_fd = -1;
  int output_fd = -1;
  int wake_pipe[2] = {-1, -1};
};
SignalState signal_state;

constexpr int forwarded_signals[] = {SIGINT, SIGTERM, SIGHUP, SIGWINCH, SIGTSTP, SIGCONT};
constexpr int crash_signals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGQUIT};

void write_all(int fd, const char* data, std::size_t length) {
  while (length > 0) {
    const ssize_t written = ::write(fd, data, length);
    if (written < 0) {
      if (errno == EINTR) continue;
      return;  // the terminal is gone; nothing more to do
    }
    data += written;
    length -= static_cast<std::size_t>(written);
  }
}

// Gives the user's modes back even when the shell has already taken the
// terminal (Ctrl+Z stops the shell script around us first): from the
// background that would raise SIGTTOU and stop us halfway.
void give_back_modes(int when) {
  struct sigaction ignore {}, previous{};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGTTOU, &ignore, &previous);
  tcsetattr(signal_state.input_fd, when, &signal_state.user_modes);
  sigaction(SIGTTOU, &previous, nullptr);
}

void restore_from_handler() {
  write_all(signal_state.output_fd, signal_state.restore_text, signal_state.restore_length);
  give_back_modes(TCSANOW);
}

extern "C" void forward_signal(int number) {
  const int saved_errno = errno;
  const char byte = static_cast<char>(number);
  (void)!::write(signal_state.wake_pipe[1], &byte, 1);
  errno = saved_errno;
}

// Installed with SA_RESETHAND: once it returns, the signal is raised again
// with its default action and ends the process as it would have.
extern "C" void crash_handler(int number) {
  restore_from_handler();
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

}  // namespace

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
    : input_fd_(input_fd), output_fd_(output_fd) {
  if (tcgetattr(input_fd, &signal_state.user_modes) != 0) throw std::runtime_error("not a terminal");
  if (pipe2(signal_state.wake_pipe, O_NONBLOCK | O_CLOEXEC) != 0) throw std::runtime_error("no pipe");
  signal_state.input_fd = input_fd;
  signal_state.output_fd = output_fd;

  enter_text_ = session_enter_text(traits);
  const std::string restore = session_restore_text(traits);
  signal_state.restore_length = std::min(restore.size(), sizeof signal_state.restore_text);
  std::memcpy(signal_state.restore_text, restore.data(), signal_state.restore_length);

  prepare_thread_for_crashes();
  for (int number : forwarded_signals) install(number, forward_signal, SA_RESTART);
  for (int number : crash_signals) install(number, crash_handler, SA_RESETHAND | SA_ONSTACK);
  enter();
}

TerminalSession::~TerminalSession() {
  restore();
  for (int number : crash_signals) reset_to_default(number);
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
}

void TerminalSession::restore() {
  if (!entered_) return;
  write_all(output_fd_, signal_state.restore_text, signal_state.restore_length);
  give_back_modes(TCSADRAIN);
  entered_ = false;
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

void TerminalSession::write(const std::string& bytes) const { write_all(output_fd_, bytes.data(), bytes.size()); }
