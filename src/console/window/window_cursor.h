// The blinking text cursor, drawn by the window itself over the picture as
// the display hardware did: it is not part of the screen contents.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

#include "console/screen/screen_model.h"
#include "console/window/window_layout.h"

// Picture pixels covered by the cursor, and its colour.
struct CursorMark {
  Rect pixels;
  std::uint8_t colour;
  bool operator==(const CursorMark&) const = default;
};

// The cursor if it is lit at this moment: only in text mode, only while
// visible, and then on for 16 frames and off for 16 at 60 frames a second,
// starting lit. It covers the scan lines of its shape, scaled from the
// 8-line numbering to the 14-row cell, in the cell's foreground colour.
std::optional<CursorMark> lit_cursor(const ScreenModel& model, std::chrono::nanoseconds since_start);

// When the cursor next turns on or off, counted like since_start; nullopt
// when the screen shows no cursor, so nothing changes by itself.
std::optional<std::chrono::nanoseconds> next_blink_edge(const ScreenModel& model, std::chrono::nanoseconds since_start);
