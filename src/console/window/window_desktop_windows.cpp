#include <SDL.h>

#include "console/window/window_desktop.h"

bool desktop_present() { return true; }

bool start_desktop_video(std::string& why) {
  if (SDL_Init(SDL_INIT_VIDEO) == 0) return true;
  why = std::string("die Anzeige lässt sich nicht öffnen (") + SDL_GetError() + ")";
  return false;
}

// A windowed program on Windows has no stderr a user sees, and Windows'
// libraries write nothing there.
QuietStderr::QuietStderr() = default;

QuietStderr::~QuietStderr() = default;
