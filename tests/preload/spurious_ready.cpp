// Preloaded into the program by the suspend test. The kernel now and then
// wakes a poll() on the terminal with nothing to read (when the suspend
// character flushes the input); here SIGURG, which the program leaves alone,
// makes that happen on demand: the main thread's next poll() that watches a
// terminal for input returns at once with only the terminal readable, and
// says so on stderr for the test to wait for.
#include <dlfcn.h>
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace {

volatile std::sig_atomic_t asked = 0;

bool on_main_thread() { return gettid() == getpid(); }

extern "C" void ask(int) {
  asked = 1;
  // Only the main thread's poll() can be woken for it.
  if (!on_main_thread()) syscall(SYS_tgkill, getpid(), getpid(), SIGURG);
}

// Blocked everywhere but in the main thread's poll(), so it cannot come
// between the look at `asked` and the wait.
__attribute__((constructor)) void install() {
  struct sigaction action {};
  action.sa_handler = ask;
  sigemptyset(&action.sa_mask);
  sigaction(SIGURG, &action, nullptr);
  sigset_t urgent;
  sigemptyset(&urgent);
  sigaddset(&urgent, SIGURG);
  sigprocmask(SIG_BLOCK, &urgent, nullptr);
}

// The readiness asked for, if `fds` watches a terminal for input.
bool report_terminal_readable(pollfd* fds, nfds_t count) {
  for (nfds_t i = 0; i < count; ++i) {
    if (!(fds[i].events & POLLIN) || !isatty(fds[i].fd)) continue;
    for (nfds_t j = 0; j < count; ++j) fds[j].revents = 0;
    fds[i].revents = POLLIN;
    asked = 0;
    constexpr char said[] = "spurious_ready: poll() said the terminal is readable\n";
    (void)!write(STDERR_FILENO, said, sizeof said - 1);
    return true;
  }
  return false;
}

}  // namespace

extern "C" int poll(pollfd* fds, nfds_t count, int milliseconds) {
  static const auto real_poll = reinterpret_cast<int (*)(pollfd*, nfds_t, int)>(dlsym(RTLD_NEXT, "poll"));
  if (!on_main_thread()) return real_poll(fds, count, milliseconds);
  sigset_t waiting;
  sigprocmask(SIG_SETMASK, nullptr, &waiting);
  sigdelset(&waiting, SIGURG);
  timespec limit{milliseconds / 1000, (milliseconds % 1000) * 1'000'000L};
  if (asked && report_terminal_readable(fds, count)) return 1;
  const int result = ppoll(fds, count, milliseconds < 0 ? nullptr : &limit, &waiting);
  if (result < 0 && errno == EINTR && asked && report_terminal_readable(fds, count)) return 1;
  return result;
}
