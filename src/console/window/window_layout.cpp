#include "console/window/window_layout.h"

#include <algorithm>

namespace {
constexpr int base_width = 640;
constexpr int base_height = 480;
// Room left for the window's title bar and frame, which the desktop's usable
// area still contains.
constexpr int frame_width = 32;
constexpr int frame_height = 64;
}  // namespace

WindowSize first_window_size(WindowSize usable_desktop) {
  const int fit_x = (usable_desktop.width - frame_width) / base_width;
  const int fit_y = (usable_desktop.height - frame_height) / base_height;
  const int factor = std::max(1, std::min(fit_x, fit_y));
  return {base_width * factor, base_height * factor};
}

PictureArea picture_area(WindowSize drawable) {
  int width = drawable.width;
  int height = drawable.width * 3 / 4;
  if (height > drawable.height) {
    height = drawable.height;
    width = drawable.height * 4 / 3;
  }
  return {(drawable.width - width) / 2, (drawable.height - height) / 2, width, height};
}
