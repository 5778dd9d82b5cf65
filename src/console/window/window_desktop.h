// The desktop a window opens on, as each system has it
// (window_desktop_linux.cpp, window_desktop_windows.cpp).
#pragma once

#include <string>

// Whether there is a desktop at all: on Linux a display named by DISPLAY or
// WAYLAND_DISPLAY; Windows always has one.
bool desktop_present();

// Starts SDL's video on the desktop; false, with why in a few German words,
// when it cannot be used.
bool start_desktop_video(std::string& why);

// While it lives, what the libraries beneath SDL write to stderr as they
// connect does not reach the user, who learns from our own message when no
// window opens.
class QuietStderr {
 public:
  QuietStderr();
  ~QuietStderr();
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_ = -1;
};
