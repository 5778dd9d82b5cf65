// The bytes for the terminal, written without ever blocking: what the
// terminal does not take at once waits in a buffer of our own until it takes
// more. A terminal that stops reading (a stalled link, a paused window) can
// never hold the program up, its signals and its keys included.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

class TerminalOutput {
 public:
  // Opens the terminal behind `fd` once more, for writing only, so that its
  // non-blocking mode is ours alone: the shell shares `fd` itself. Where the
  // terminal cannot be opened again, `fd` is used as it is, blocking.
  explicit TerminalOutput(int fd);
  ~TerminalOutput();
  TerminalOutput(const TerminalOutput&) = delete;
  TerminalOutput& operator=(const TerminalOutput&) = delete;

  int fd() const { return fd_; }

  // Queues `bytes` behind what waits and writes what the terminal takes now.
  void write(std::string_view bytes);
  // Writes more of what waits; for when fd() is writable.
  void flush();
  bool pending() const { return !pending_.empty(); }
  // Waits up to `limit` for everything to be written; true when it was.
  bool drain(std::chrono::milliseconds limit);
  // Forgets what waits (the terminal is being given back regardless).
  void discard() { pending_.clear(); }

 private:
  int fd_;
  bool own_fd_;
  std::string pending_;
};

// Writes as much of `data` as the terminal takes within `milliseconds`, with
// nothing but async-signal-safe calls; returns how much that was.
std::size_t write_within(int fd, const char* data, std::size_t length, int milliseconds);
