// The desktop window and what it shows: the 640 x 350 picture in palette
// colours, scaled nearest-neighbour into a 4:3 area on black, painted by us
// pixel by pixel at the window's full resolution.
#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "console/screen/picture.h"
#include "console/window/window_canvas.h"
#include "console/window/window_cursor.h"
#include "console/window/window_layout.h"

class WindowDisplay {
 public:
  // Opens the window on the initialised SDL video subsystem; on failure
  // returns null and sets `error`.
  static std::unique_ptr<WindowDisplay> open(std::string& error);
  ~WindowDisplay();
  WindowDisplay(const WindowDisplay&) = delete;
  WindowDisplay& operator=(const WindowDisplay&) = delete;

  // Shows a whole frame: the picture, and the cursor over it.
  void show_picture(const Picture& picture, const std::optional<CursorMark>& cursor);
  // Shows only what a blink changes: the picture again where the cursor
  // was, the cursor where it is now. The whole frame when the window's size
  // changed since the last one.
  void show_cursor(const Picture& picture, const std::optional<CursorMark>& was,
                   const std::optional<CursorMark>& now);
  // False while the window is minimised or hidden: nothing to draw then.
  bool on_screen() const;
  void toggle_full_screen();
  // After a GPU reset, where the frames go through a renderer.
  void forget_textures();
  SDL_Window* window() const { return window_; }

 private:
  WindowDisplay() = default;
  // The window's surface, locked, with the picture area in it; null when
  // SDL has none to give right now.
  SDL_Surface* begin_painting();
  void end_painting(SDL_Surface* surface);
  void paint_cursor(SDL_Surface* surface, const std::optional<CursorMark>& cursor) const;

  SDL_Window* window_ = nullptr;
  std::unique_ptr<WindowCanvas> canvas_;
  Uint32 colours_format_ = 0;
  std::array<std::uint32_t, 16> colours_{};
  WindowSize shown_size_{0, 0};
  Rect area_{0, 0, 0, 0};
};
