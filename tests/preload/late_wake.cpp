// Preloaded into the program by the terminal kinds test: the main thread
// runs late as on a busy machine whose scheduler runs it late. It comes back
// from a poll() that waited at most a key's time limit (50 ms) and found the
// terminal readable 30 ms late, and from reading the terminal 60 ms late, so
// that it looks again only after the time limit of a key begun.
#include <dlfcn.h>
#include <poll.h>
#include <unistd.h>

#include <ctime>

namespace {

void sleep_milliseconds(long milliseconds) {
  const timespec late{0, milliseconds * 1'000'000L};
  nanosleep(&late, nullptr);
}

bool on_main_thread() { return gettid() == getpid(); }

}  // namespace

extern "C" int poll(pollfd* fds, nfds_t count, int milliseconds) {
  static const auto real_poll = reinterpret_cast<int (*)(pollfd*, nfds_t, int)>(dlsym(RTLD_NEXT, "poll"));
  const int result = real_poll(fds, count, milliseconds);
  if (!on_main_thread() || milliseconds <= 0 || milliseconds > 50 || result <= 0) return result;
  for (nfds_t i = 0; i < count; ++i)
    if ((fds[i].revents & POLLIN) && isatty(fds[i].fd)) {
      sleep_milliseconds(30);
      break;
    }
  return result;
}

extern "C" ssize_t read(int fd, void* buffer, size_t size) {
  static const auto real_read = reinterpret_cast<ssize_t (*)(int, void*, size_t)>(dlsym(RTLD_NEXT, "read"));
  const ssize_t result = real_read(fd, buffer, size);
  if (on_main_thread() && result > 0 && isatty(fd)) sleep_milliseconds(60);
  return result;
}
