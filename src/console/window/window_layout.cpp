#include "console/window/window_layout.h"

#include <algorithm>

#include "console/screen_model.h"

namespace {
constexpr int base_width = 640;
constexpr int base_height = 480;
// Room left for the window's title bar and frame, which the desktop's usable
// area still contains.
constexpr int frame_width = 32;
constexpr int frame_height = 64;

// Of `shown` window lines showing `lines` picture lines, the first that
// shows picture line `line` or a later one: the least y with
// (2 y + 1) lines - 1 >= 2 line shown, that is (2 line shown - lines + 1) / (2 lines)
// rounded up.
int first_window_line(int line, int lines, int shown) { return (2 * line * shown + lines) / (2 * lines); }
}  // namespace

// On a tie the exact quotient is a whole number; one less before the
// division takes the line above it.
int picture_line_of(int at, int lines, int shown) { return ((2 * at + 1) * lines - 1) / (2 * shown); }

WindowSize first_window_size(WindowSize usable_desktop) {
  const int fit_x = (usable_desktop.width - frame_width) / base_width;
  const int fit_y = (usable_desktop.height - frame_height) / base_height;
  const int factor = std::max(1, std::min(fit_x, fit_y));
  return {base_width * factor, base_height * factor};
}

Rect picture_area(WindowSize drawable) {
  int width = drawable.width;
  int height = drawable.width * 3 / 4;
  if (height > drawable.height) {
    height = drawable.height;
    width = drawable.height * 4 / 3;
  }
  return {(drawable.width - width) / 2, (drawable.height - height) / 2, width, height};
}

Rect window_rect_of(Rect area, Rect pixels) {
  const int left = first_window_line(pixels.x, pixel_width, area.width);
  const int right = first_window_line(pixels.x + pixels.width, pixel_width, area.width);
  const int top = first_window_line(pixels.y, pixel_height, area.height);
  const int bottom = first_window_line(pixels.y + pixels.height, pixel_height, area.height);
  return {area.x + left, area.y + top, right - left, bottom - top};
}
