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

// The first window: the largest whole multiple of 640 x 480 that leaves room
// for the desktop's panels and the window's frame, at least 640 x 480.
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
