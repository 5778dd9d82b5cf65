// Where the 640 x 350 picture goes: a 4:3 area, as on the monitors it was
// made for, so a pixel is 1.37 times as high as it is wide.
#pragma once

struct WindowSize {
  int width;
  int height;
  bool operator==(const WindowSize&) const = default;
};

struct PictureArea {
  int x;
  int y;
  int width;
  int height;
  bool operator==(const PictureArea&) const = default;
};

// The first window: the largest whole multiple of 640 x 480 that leaves room
// for the desktop's panels and the window's frame, at least 640 x 480.
WindowSize first_window_size(WindowSize usable_desktop);

// The largest 4:3 area centred in the drawable, letter-boxed or
// pillar-boxed; whole pixels.
PictureArea picture_area(WindowSize drawable);
