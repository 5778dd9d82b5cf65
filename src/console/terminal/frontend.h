// The default front-end: the console shown in the terminal the program was
// started in, and the keys typed there.
#pragma once

#include <functional>

// Runs `program` on a thread of its own until it ends, while this thread
// reads keys into the keyboard buffer and shows the console, at most about
// 60 times a second and only after a change. Returns the program's exit
// status; 2 with a one-line message when standard input or output is not a
// terminal. Ctrl+C ends the process at once with status 130, SIGTERM and
// SIGHUP with their own; the terminal is restored in every case.
int run_in_terminal(const std::function<void()>& program);
