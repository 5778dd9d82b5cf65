// The desktop window front-end: the console shown in a window of its own,
// the keyboard taken from it, the program on a thread of its own.
#pragma once

#include <functional>
#include <optional>
#include <string>

// Runs `program` with the console in a window until it ends, and returns its
// exit status. Returns nullopt at once, having shown and changed nothing,
// when no window can be opened: no display is set (DISPLAY,
// WAYLAND_DISPLAY) or the display cannot be used. Closing the window ends
// the whole process at once with status 0.
std::optional<int> run_in_window(const std::function<void()>& program);

// Why the last run_in_window opened no window: empty when no display is set
// (the terminal is then simply the choice), else the display's complaint.
std::string window_open_error();
