// Decides when the window shows a new frame and what is in it: the screen
// as the program left it, plus the blinking cursor.
#pragma once

#include <chrono>
#include <memory>
#include <optional>

#include "console/screen/picture.h"
#include "console/screen/screen_feed.h"
#include "console/screen/screen_model.h"
#include "console/window/window_cursor.h"
#include "console/window/window_display.h"

class WindowPresenter {
 public:
  explicit WindowPresenter(ScreenFeed& feed);

  // Shows a frame if the screen changed or the cursor's blink changed phase
  // since the last one, or always when `redraw` (the window was exposed or
  // resized). A minimised window is left alone; restoring it asks for a
  // redraw.
  void refresh(WindowDisplay& display, bool redraw);

  // When the frame shown goes stale by itself: the cursor's next blink;
  // nullopt while no cursor shows.
  std::optional<std::chrono::steady_clock::time_point> next_blink() const;

 private:
  ScreenFeed& feed_;
  std::chrono::steady_clock::time_point start_;
  std::unique_ptr<ScreenModel> shown_;
  std::unique_ptr<Picture> picture_;
  std::optional<CursorMark> cursor_shown_;
};
