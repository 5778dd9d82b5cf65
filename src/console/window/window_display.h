// The desktop window and what it shows: the 640 x 350 picture in palette
// colours, scaled nearest-neighbour into a 4:3 area on black.
#pragma once

#include <SDL.h>

#include <memory>
#include <optional>
#include <string>

#include "console/picture.h"
#include "console/window/window_cursor.h"

class WindowDisplay {
 public:
  // Opens the window on the initialised SDL video subsystem; on failure
  // returns null and sets `error`.
  static std::unique_ptr<WindowDisplay> open(std::string& error);
  ~WindowDisplay();
  WindowDisplay(const WindowDisplay&) = delete;
  WindowDisplay& operator=(const WindowDisplay&) = delete;

  // Takes the picture that the following frames show.
  void set_picture(const Picture& picture);
  // Shows a frame: the picture, and the cursor over it.
  void present(const std::optional<CursorMark>& cursor);
  // False while the window is minimised or hidden: nothing to draw then.
  bool on_screen() const;
  void toggle_full_screen();

 private:
  WindowDisplay() = default;

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
};
