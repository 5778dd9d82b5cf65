// The terminal while the program owns it: raw input (signals still raised by
// Ctrl+C and Ctrl+Z), the alternate screen, no autowrap, the cursor hidden
// until the console shows it. Everything is put back when the session ends,
// and by the handlers of every signal whose default action ends the
// process, which write a restore text built in advance with nothing but
// async-signal-safe calls and then let the signal end the process as it
// would have (after the handler that was there before, if any).
//
// Output never blocks (TerminalOutput): a terminal that stops reading cannot
// keep a signal from ending the program.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "console/terminal/session/capabilities.h"
#include "console/terminal/session/output.h"

class TerminalSession {
 public:
  TerminalSession(int input_fd, int output_fd, const TerminalTraits& traits);
  ~TerminalSession();
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;

  // Puts the terminal into program mode (again, after a stop).
  void enter();
  // Gives the terminal back as the user had it, after what is still to be
  // written (for at most a second); safe to repeat.
  void restore();

  // The terminal told its cursor shape (a DECSCUSR number): it is the one
  // given back, by restore() and by the signal handlers.
  void restore_cursor_shape(int shape);

  // Readable when a signal the loop handles arrived or wake() was called.
  int event_fd() const;
  // Those signals since the last call, oldest first; wake() gives 0.
  std::vector<int> take_events();
  // Safe from any thread.
  static void wake();

  // Ctrl+Z: gives the terminal back, stops the process, and takes the
  // terminal again once the shell continues it.
  void suspend();

  // Queues bytes for the terminal and writes what it takes now.
  void write(const std::string& bytes) { output_.write(bytes); }
  // Bytes wait for the terminal: write_more() once output_fd() is writable.
  bool output_waiting() const { return output_.pending(); }
  int output_fd() const { return output_.fd(); }
  void write_more() { output_.flush(); }

 private:
  int input_fd_;
  TerminalOutput output_;
  std::string enter_text_;
  bool entered_ = false;
};

// Gives the calling thread the alternate stack the crash handlers run on, so
// a stack overflow still restores the terminal.
void prepare_thread_for_crashes();

// The signals whose default action ends the process, real-time ones included.
std::vector<int> ending_signals();
