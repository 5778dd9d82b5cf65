#include "console/window/window_destroyed.h"

#include <SDL_syswm.h>

#include <cstdlib>

#include "console/program_runner.h"

namespace {

// One window per process; the X error handler is process-wide.
Window watched = 0;
XErrorHandler earlier_handler = nullptr;

// Errors about our window's id come only once it is gone: the program ends
// at once, as a close ends it. Any other error goes to the handler before
// ours (SDL's, which restores the screen's mode before Xlib's default).
extern "C" int on_x_error(Display* display, XErrorEvent* error) {
  if (watched != 0 && error->resourceid == watched &&
      (error->error_code == BadWindow || error->error_code == BadDrawable))
    std::_Exit(exit_status::ended);
  return earlier_handler ? earlier_handler(display, error) : 0;
}

}  // namespace

DestroyedWindowWatch::DestroyedWindowWatch(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  watched = info.info.x11.window;
  earlier_handler = XSetErrorHandler(on_x_error);
  // SDL passes on every X event it reads; it selects the window's structure
  // events itself.
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

DestroyedWindowWatch::~DestroyedWindowWatch() { stop(); }

void DestroyedWindowWatch::stop() {
  if (watched == 0) return;
  SDL_EventState(SDL_SYSWMEVENT, SDL_DISABLE);
  XSetErrorHandler(earlier_handler);
  watched = 0;
}

bool DestroyedWindowWatch::tells_destroyed(const SDL_Event& event) const {
  if (event.type != SDL_SYSWMEVENT || watched == 0 || event.syswm.msg->subsystem != SDL_SYSWM_X11) return false;
  const XEvent& x = event.syswm.msg->msg.x11.event;
  return x.type == DestroyNotify && x.xdestroywindow.window == watched;
}
