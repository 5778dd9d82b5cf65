// Where the window's frames are painted. Where the video driver has a
// software framebuffer (X11) that is the window's own surface, with no GL
// stack: without a GPU that is a software rasteriser many times our size.
// Where it has none (Wayland) it is a surface of ours, shown through the
// renderer SDL picks, at the size of the window's drawable, so a HiDPI
// output gets every one of its pixels.
#pragma once

#include <SDL.h>

#include <memory>
#include <string>

class WindowCanvas {
 public:
  // On failure returns null and sets `error`.
  static std::unique_ptr<WindowCanvas> open(SDL_Window* window, std::string& error);
  ~WindowCanvas();
  WindowCanvas(const WindowCanvas&) = delete;
  WindowCanvas& operator=(const WindowCanvas&) = delete;

  // The surface to paint, as large as the window's drawable; null when
  // there is none right now. Its contents stay from frame to frame.
  SDL_Surface* surface();
  // Puts the whole surface, or only the rectangles given, on the screen.
  void show_all();
  void show(const SDL_Rect* rects, int count);
  // The renderer lost its textures (a GPU reset): they are made anew.
  void forget_textures();

 private:
  explicit WindowCanvas(SDL_Window* window) : window_(window) {}
  void present();

  SDL_Window* window_;
  // Only where the driver has no software framebuffer.
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  SDL_Surface* pixels_ = nullptr;
};
