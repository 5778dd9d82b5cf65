// The keys from the terminal, read without ever blocking. poll() may call
// the terminal readable with nothing to read (the kernel wakes readers when
// the suspend character flushes the input): a blocking read there would hold
// the loop until the next key, with the suspend's wake-up unread.
#pragma once

#include <optional>
#include <string>

class TerminalInput {
 public:
  // Opens the terminal behind `fd` once more, for reading only, so that its
  // non-blocking mode is ours alone: `fd` is the shell's too. Where the
  // terminal cannot be opened again, `fd` is read only while the terminal
  // says bytes wait.
  explicit TerminalInput(int fd);
  ~TerminalInput();
  TerminalInput(const TerminalInput&) = delete;
  TerminalInput& operator=(const TerminalInput&) = delete;

  // The descriptor to poll for input.
  int fd() const { return fd_; }

  // What waits now, perhaps nothing; none when the terminal went away.
  std::optional<std::string> read();

 private:
  int fd_;
  bool own_fd_;
};
