// The window front-end is a module of its own (a shared object) that the
// program loads only when a display is set, so a run in the terminal never
// loads the display libraries. This is the module's one entry point, seen by
// both sides; the module takes the console from the program itself.
#pragma once

#include <cstddef>
#include <functional>

// File name of the module, and its place relative to the program's own
// directory once installed (the build tree keeps both in one directory).
constexpr const char* window_module_file = "autokosten-window.so";

using WindowRunEntry = int (*)(const std::function<void()>* program, int* status, char* why, std::size_t why_size);
constexpr const char* window_run_entry_name = "autokosten_run_in_window";

// Runs `program` in a window, as run_in_window does: returns 1 with its exit
// status in `status` when a window was opened, 0 when none could be, with
// run_in_window's reason (empty when no display is set) copied into `why`.
extern "C" int autokosten_run_in_window(const std::function<void()>* program, int* status, char* why,
                                         std::size_t why_size);
