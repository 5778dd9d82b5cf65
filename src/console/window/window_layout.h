// Where the 640 x 350 picture goes: a 4:3 area, as on the monitors it was
// made for, so a pixel is 1.37 times as high as it is wide.
#pragma once

struct WindowSize {
  int width;
  int height;
  bool operator==(const WindowSize&) const = default;
};

struct Rect {
  int x;
  int y;
  int width;
  int height;
  bool operator==(const Rect&) const = default;
};

// The window is never made smaller than this.
inline constexpr WindowSize smallest_window_size{320, 240};

// The first window: the largest 4:3 size within seven eighths of the
// desktop's usable area, at least the window's smallest size (320 x 240);
// 640 x 480 when the desktop's size is unknown. The picture is scaled
// nearest-neighbour into any size, so no whole multiple of it is needed.
WindowSize first_window_size(WindowSize usable_desktop);

// The largest 4:3 area centred in the drawable, letter-boxed or
// pillar-boxed; whole pixels.
Rect picture_area(WindowSize drawable);

// Nearest-neighbour scaling: line `at` of `shown` window lines shows picture
// line floor((at + 0.5) * lines / shown), where a window line centred exactly
// on the border of two picture lines shows the upper (left) one.
int picture_line_of(int at, int lines, int shown);

// The window pixels that show `pixels` of the picture when it is scaled
// into `area` by that rule, rows and columns alike.
Rect window_rect_of(Rect area, Rect pixels);
