// Decides when the window shows a new frame and what is in it: the screen
// model as the program left it, plus the blinking cursor.
#pragma once

#include <chrono>
#include <memory>
#include <optional>

#include "console/picture.h"
#include "console/screen_model.h"
#include "console/window/window_cursor.h"
#include "console/window/window_display.h"

class WindowPresenter {
 public:
  WindowPresenter();

  // Shows a frame if the model or the cursor's blink changed since the last
  // one, or always when `redraw` (the window was exposed or resized). A
  // minimised window is left alone; restoring it asks for a redraw.
  void refresh(WindowDisplay& display, bool redraw);

 private:
  // Copies the model when the program changed it; the copy is taken under
  // the console's lock, so a frame never shows half of a service's change.
  bool take_changed_model();

  std::chrono::steady_clock::time_point start_;
  std::unique_ptr<ScreenModel> shown_;
  std::unique_ptr<Picture> picture_;
  std::optional<CursorMark> cursor_shown_;
};
