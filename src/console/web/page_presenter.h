// What the page shows: the screen as the program left it, drawn when it
// changed, the blinking cursor over it, and the screen's text in the page
// for assistive technology.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>

#include "console/screen/picture.h"
#include "console/screen/screen_feed.h"
#include "console/screen/screen_model.h"
#include "console/web/page_mirror.h"
#include "console/window/window_cursor.h"

class PagePresenter {
 public:
  // Asks the page for a frame (page_request_present) whenever the screen changes.
  PagePresenter();

  // Draws what changed since the last call. Returns when the cursor's blink
  // changes next, counted like since_start; nullopt when nothing changes by
  // itself.
  std::optional<std::chrono::nanoseconds> present(std::chrono::nanoseconds since_start);

 private:
  using Rgba = std::array<std::uint8_t, pixel_width * pixel_height * 4>;

  ScreenFeed feed_;
  std::unique_ptr<ScreenModel> shown_;
  std::unique_ptr<Picture> picture_;
  std::unique_ptr<Rgba> rgba_;
  bool drawn_ = false;
  std::optional<CursorMark> cursor_shown_;
  PageMirror mirror_;
};
