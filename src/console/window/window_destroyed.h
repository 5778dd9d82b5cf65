// The window destroyed by another X client (xdotool windowclose, a session
// cleaning up) ends the program as a close does: status 0, nothing said.
// X tells of it with the window's DestroyNotify. Requests SDL made for the
// window before that was read (a frame, a wake-up) come back as errors,
// which Xlib's default handler would print before ending with status 1.
#pragma once

#include <SDL.h>

// Only on X11; on other drivers it does nothing.
class DestroyedWindowWatch {
 public:
  explicit DestroyedWindowWatch(SDL_Window* window);
  ~DestroyedWindowWatch();
  DestroyedWindowWatch(const DestroyedWindowWatch&) = delete;
  DestroyedWindowWatch& operator=(const DestroyedWindowWatch&) = delete;

  // From here on errors and events are no more taken as the window's
  // destruction by another client (the program destroys it itself).
  void stop();
  // True for the event that tells the window is gone.
  bool tells_destroyed(const SDL_Event& event) const;
};
