/*
 * Sends bytes to a terminal that may stop reading. TerminalOutput appends to pending_ and flush()
 * writes from its front until the terminal refuses more; the rest waits for a later flush() or for
 * drain(), which gives write_within() a time limit.
 */
#include "console/terminal/session/output.h"

#include <fcntl.h>
#include <poll.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>

#include "console/terminal/session/reopen.h"

namespace {

// The nanosecond part may be negative and still adds up: from 1.9 s to 2.1 s is 1000 - 800 = 200.
long milliseconds_since(const timespec& start) {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return (now.tv_sec - start.tv_sec) * 1000 + (now.tv_nsec - start.tv_nsec) / 1'000'000;
}

}  // namespace

std::size_t write_within(int fd, const char* data, std::size_t length, int milliseconds) {
  timespec start{};
  clock_gettime(CLOCK_MONOTONIC, &start);
  std::size_t done = 0;
  while (done < length) {
    const ssize_t written = ::write(fd, data + done, length - done);
    if (written > 0) {
      done += static_cast<std::size_t>(written);
      continue;
    }
    if (written < 0 && errno == EINTR) continue;
    if (written < 0 && errno != EAGAIN) break;  // the terminal is gone
    // The limit covers the whole call: after 40 of 100 ms, poll() gets 60. Its result is not
    // needed, as the next write() shows whether there is room.
    const long left = milliseconds - milliseconds_since(start);
    if (left <= 0) break;
    pollfd writable{fd, POLLOUT, 0};
    poll(&writable, 1, static_cast<int>(left));
  }
  return done;
}

// fd_ is declared before own_fd_, so it is set when own_fd_ is derived from it. The caller's
// descriptor, taken as fallback, must not be closed here.
TerminalOutput::TerminalOutput(int fd) : fd_(open_terminal_again(fd, O_WRONLY)), own_fd_(fd_ >= 0) {
  if (!own_fd_) fd_ = fd;
}

TerminalOutput::~TerminalOutput() {
  if (own_fd_) close(fd_);
}

void TerminalOutput::write(std::string_view bytes) {
  pending_.append(bytes);
  flush();
}

void TerminalOutput::flush() {
  std::size_t done = 0;
  while (done < pending_.size()) {
    const ssize_t written = ::write(fd_, pending_.data() + done, pending_.size() - done);
    if (written > 0) {
      done += static_cast<std::size_t>(written);
    } else if (written < 0 && errno == EINTR) {
      continue;
    } else if (written < 0 && errno == EAGAIN) {
      break;
    } else {
      // Dropping the rest ends the loop and makes pending() false.
      done = pending_.size();  // the terminal is gone: nothing can reach it
    }
  }
  pending_.erase(0, done);
}

bool TerminalOutput::drain(std::chrono::milliseconds limit) {
  pending_.erase(0, write_within(fd_, pending_.data(), pending_.size(), static_cast<int>(limit.count())));
  return pending_.empty();
}
