// Preloaded into the program by the terminal kinds test: the main thread
// comes back from a poll() that waited at most a key's time limit (50 ms)
// and found the terminal readable 30 ms late, as on a busy machine whose
// scheduler runs it late.
#include <dlfcn.h>
#include <poll.h>
#include <unistd.h>

#include <ctime>

extern "C" int poll(pollfd* fds, nfds_t count, int milliseconds) {
  static const auto real_poll = reinterpret_cast<int (*)(pollfd*, nfds_t, int)>(dlsym(RTLD_NEXT, "poll"));
  const int result = real_poll(fds, count, milliseconds);
  if (gettid() != getpid() || milliseconds <= 0 || milliseconds > 50 || result <= 0) return result;
  for (nfds_t i = 0; i < count; ++i)
    if ((fds[i].revents & POLLIN) && isatty(fds[i].fd)) {
      const timespec late{0, 30'000'000L};
      nanosleep(&late, nullptr);
      break;
    }
  return result;
}
