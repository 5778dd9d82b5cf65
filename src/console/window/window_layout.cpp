#include "console/window/window_layout.h"

#include <algorithm>

#include "console/screen/screen_model.h"

namespace {
// Seven eighths of the desktop's usable area leave room for the window's
// title bar and frame, which that area still contains, and for panels a
// desktop does not report (Wayland's usable area is the whole output).
constexpr int share_eighths = 7;
// When the desktop's size is unknown.
constexpr WindowSize fallback_size{640, 480};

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
  if (usable_desktop.width <= 0 || usable_desktop.height <= 0) return fallback_size;
  // Whole steps of 4 x 3, so the window is exactly 4:3.
  const int steps =
      std::min(usable_desktop.width * share_eighths / 8 / 4, usable_desktop.height * share_eighths / 8 / 3);
  const WindowSize size{steps * 4, steps * 3};
  return size.width < smallest_window_size.width ? smallest_window_size : size;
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
