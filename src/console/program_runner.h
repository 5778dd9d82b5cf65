// One way for every front-end to run the program and to end it: the program
// on a thread of its own, its exit status, an exception that escaped it, and
// stopping it; and the exit statuses of the ways out, the same in every
// front-end: Escape and "n" 0, closing the window 0, Ctrl+C (SIGINT) 130,
// SIGTERM 143, SIGHUP 129.
#pragma once

#include <atomic>
#include <exception>
#include <functional>
#include <optional>
#include <thread>

// Runs `program` on the calling thread until it ends: its exit status, or
// nullopt when its front-end stopped it. Any other exception passes through.
std::optional<int> run_to_end(const std::function<void()>& program);

class ProgramRunner {
 public:
  // Starts `program` on a thread of its own. `on_end` runs on that thread
  // once the program has ended, in whatever way: a front-end wakes its loop
  // with it.
  explicit ProgramRunner(std::function<void()> program, std::function<void()> on_end = nullptr);
  // Stops the program if it still runs and waits for its thread.
  ~ProgramRunner();
  ProgramRunner(const ProgramRunner&) = delete;
  ProgramRunner& operator=(const ProgramRunner&) = delete;

  bool ended() const { return ended_.load(); }
  // Waits for the end: the exit status, or nullopt when stopped. An
  // exception that escaped the program is thrown again here.
  std::optional<int> wait();
  // Ends the program at its next wait for a key (at once if it waits now).
  // A program busy elsewhere, in a pause or the chart, runs on to that wait.
  void stop();

 private:
  std::atomic<bool> ended_{false};
  std::optional<int> status_;
  std::exception_ptr failure_;
  std::thread thread_;
};

namespace exit_status {
constexpr int ended = 0;
constexpr int of_signal(int number) { return 128 + number; }
}  // namespace exit_status

// Ends the process at once for a signal that asks it to end, once the
// front-end has given back what it took. SIGINT exits with status 130: the
// user pressed Ctrl+C, and a shell script that started the program goes on.
// SIGTERM and SIGHUP end it as their default action would (143, 129).
[[noreturn]] void end_by_signal(int number);
