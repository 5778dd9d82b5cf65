#include "console/terminal/session/input.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>

#include "console/terminal/session/reopen.h"

TerminalInput::TerminalInput(int fd) : fd_(open_terminal_again(fd, O_RDONLY)), own_fd_(fd_ >= 0) {
  if (!own_fd_) fd_ = fd;
}

TerminalInput::~TerminalInput() {
  if (own_fd_) close(fd_);
}

std::optional<std::string> TerminalInput::read() {
  if (!own_fd_) {
    // The shared descriptor blocks: read only when bytes wait or the
    // terminal hung up, both of which make read() return at once.
    int waiting = 0;
    pollfd hang_up{fd_, 0, 0};
    if (ioctl(fd_, FIONREAD, &waiting) == 0 && waiting == 0 && poll(&hang_up, 1, 0) == 0) return std::string();
  }
  char bytes[4096];
  const ssize_t count = ::read(fd_, bytes, sizeof bytes);
  if (count > 0) return std::string(bytes, static_cast<std::size_t>(count));
  if (count < 0 && (errno == EINTR || errno == EAGAIN)) return std::string();
  return std::nullopt;  // end of file, or the terminal is gone
}
