#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>

#include "console/window/window_desktop.h"

namespace {

bool set(const char* variable) {
  const char* value = std::getenv(variable);
  return value && *value;
}

}  // namespace

bool desktop_present() { return set("DISPLAY") || set("WAYLAND_DISPLAY"); }

// Only the desktops whose variables are set: left to itself SDL would try
// the others (with complaints on stderr) and fall back to an invisible
// off-screen display. A driver the user names in SDL_VIDEODRIVER wins.
bool start_desktop_video(std::string& why) {
  const bool x11 = set("DISPLAY");
  const bool wayland = set("WAYLAND_DISPLAY");
  SDL_SetHint(SDL_HINT_VIDEODRIVER, x11 && wayland ? "x11,wayland" : x11 ? "x11" : "wayland");
  // Nor any business turning the desktop's compositor off.
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  if (SDL_Init(SDL_INIT_VIDEO) == 0) return true;
  // SDL's own text says the same in English.
  std::string which;
  for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY"})
    if (set(variable)) which += std::string(which.empty() ? "" : ", ") + variable + "=" + std::getenv(variable);
  why = "die Anzeige (" + which + ") lässt sich nicht öffnen";
  return false;
}

// libwayland complains of XDG_RUNTIME_DIR, Mesa and ALSA of what they miss.
QuietStderr::QuietStderr() : saved_(dup(STDERR_FILENO)) {
  const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
  if (null >= 0) close(null);
}

QuietStderr::~QuietStderr() {
  if (saved_ < 0) return;
  dup2(saved_, STDERR_FILENO);
  close(saved_);
}
