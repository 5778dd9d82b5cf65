// Ending the program. end_program unwinds the program thread back to the
// runner that started it (program_runner.h); the front-end then gives the
// real console back and exits, or, in tests, simply reports the status.
#pragma once

struct ProgramEnded {
  int status;
};

// Thrown out of the program's wait for a key when its front-end stops it.
struct ProgramStopped {};

// Plays out the note queue, restores the cursor and screen mode the program
// started with, and ends the program with status 0.
[[noreturn]] void end_program();
