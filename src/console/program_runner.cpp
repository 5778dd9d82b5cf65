/*
 * Runs the program on its own thread and turns the way it ends into a status, nullopt or a stored
 * exception, which wait() hands over after joining.
 */
#include "console/program_runner.h"

#include <signal.h>

#include <cstdlib>

#include "console/program_end.h"
#include "console/program_waits.h"

std::optional<int> run_to_end(const std::function<void()>& program) {
  try {
    program();
  } catch (const ProgramEnded& ended) {
    return ended.status;
  } catch (const ProgramStopped&) {
    return std::nullopt;
  }
  return exit_status::ended;
}

ProgramRunner::ProgramRunner(std::function<void()> program, std::function<void()> on_end) {
  allow_waiting_for_keys();
  thread_ = std::thread([this, program = std::move(program), on_end = std::move(on_end)] {
    try {
      status_ = run_to_end(program);
    } catch (...) {
      failure_ = std::current_exception();
    }
    // Set before on_end runs, so a front-end woken by it already finds ended() true.
    ended_.store(true);
    if (on_end) on_end();
  });
}

// The next program run waits for keys again, however this one ended.
ProgramRunner::~ProgramRunner() {
  if (thread_.joinable()) {
    // Must come before the join, which would otherwise block for as long as the program waits for
    // a key.
    stop();
    thread_.join();
  }
  allow_waiting_for_keys();
}

std::optional<int> ProgramRunner::wait() {
  if (thread_.joinable()) thread_.join();
  if (failure_) std::rethrow_exception(failure_);
  return status_;
}

void ProgramRunner::stop() { stop_waiting_for_keys(); }

void end_by_signal(int number) {
  if (number == SIGINT) std::_Exit(exit_status::of_signal(SIGINT));
  // With the default action back, raise normally ends the process here; _Exit covers a raise that
  // returns.
  signal(number, SIG_DFL);
  raise(number);
  std::_Exit(exit_status::of_signal(number));
}
