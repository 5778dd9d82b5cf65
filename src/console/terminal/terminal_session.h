// The terminal while the program owns it: raw input (signals still raised by
// Ctrl+C and Ctrl+Z), the alternate screen, no autowrap, the cursor hidden
// until the console shows it. Everything is put back when the session ends,
// and by the crash handlers, which write a restore text built in advance
// with nothing but async-signal-safe calls.
#pragma once

#include <string>
#include <vector>

#include "console/terminal/terminal_capabilities.h"

class TerminalSession {
 public:
  TerminalSession(int input_fd, int output_fd, const TerminalTraits& traits);
  ~TerminalSession();
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;

  // Puts the terminal into program mode (again, after a stop).
  void enter();
  // Gives the terminal back as the user had it; safe to repeat.
  void restore();

  // Readable when a signal arrived or wake() was called.
  int event_fd() const;
  // The signals that arrived since the last call, oldest first; wake() gives 0.
  std::vector<int> take_events();
  // Safe from any thread.
  static void wake();

  // Ctrl+Z: gives the terminal back, stops the process, and takes the
  // terminal again once the shell continues it.
  void suspend();

  void write(const std::string& bytes) const;

 private:
  int input_fd_;
  int output_fd_;
  std::string enter_text_;
  bool entered_ = false;
};

// Gives the calling thread the alternate stack the crash handlers run on, so
// a stack overflow still restores the terminal.
void prepare_thread_for_crashes();
