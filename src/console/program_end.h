// Ending the program. end_program unwinds the program thread back to the
// front-end that started it, which then restores the real console and exits
// (or, in tests, simply reports the status).
#pragma once

#include <functional>

struct ProgramEnded {
  int status;
};

// Plays out the note queue, restores the cursor and screen mode the program
// started with, and ends the program with status 0.
[[noreturn]] void end_program();

// Runs `program` until it ends through end_program; returns the exit status.
int run_until_end(const std::function<void()>& program);
