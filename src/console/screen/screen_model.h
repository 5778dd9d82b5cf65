// The whole visible console state as plain data. The program thread changes
// the one shared screen through the services (shared_screen.h); a front-end
// gets copies of it through its feed (screen_feed.h). Nothing here knows how
// it is shown.
#pragma once

#include <array>
#include <cstdint>

#include "console/screen/screen_mode.h"

constexpr int screen_rows = 25;
constexpr int screen_columns = 80;
constexpr int cell_width = 8;
constexpr int cell_height = 14;
constexpr int pixel_width = screen_columns * cell_width;   // 640
constexpr int pixel_height = screen_rows * cell_height;    // 350

struct TextCell {
  std::uint8_t character = ' ';  // code page 437
  std::uint8_t foreground = 7;   // 0-15
  std::uint8_t background = 0;   // 0-7
  bool operator==(const TextCell&) const = default;
};

// Scan lines within an 8-line character cell, 0 = top.
struct CursorShape {
  int start = 6;
  int stop = 7;
  bool operator==(const CursorShape&) const = default;
};

struct ScreenModel {
  ScreenMode mode = ScreenMode::TextMode;

  // Text mode: the screen itself. Graphics mode: the character last printed
  // into each cell, meaningful only where cell_is_text is set.
  std::array<TextCell, screen_rows * screen_columns> cells{};
  // Graphics mode: the cell's last content is a printed character; any pixel
  // drawn into the cell afterwards clears it. Front-ends that cannot show
  // pixels show such cells as real text.
  std::array<bool, screen_rows * screen_columns> cell_is_text{};
  // Graphics mode: colour number 0-15 per pixel, row by row.
  std::array<std::uint8_t, pixel_width * pixel_height> pixels{};

  // Cursor position, 1-based. pending: column 80 of row 25 was filled by the
  // last character written and the scroll is put off until more output comes.
  int row = 1;
  int column = 1;
  bool pending = false;
  bool cursor_visible = false;
  CursorShape cursor_shape{};

  // Text mode colours; in graphics mode only foreground counts.
  std::uint8_t foreground = 7;
  std::uint8_t background = 0;

  // Bumped on every change a front-end could show, and on every mode switch,
  // so front-ends know when and how much to redraw.
  std::uint64_t version = 0;
  std::uint64_t mode_switches = 0;

  TextCell& cell(int r, int c) { return cells[(r - 1) * screen_columns + (c - 1)]; }
  const TextCell& cell(int r, int c) const { return cells[(r - 1) * screen_columns + (c - 1)]; }
  std::uint8_t& pixel(int x, int y) { return pixels[y * pixel_width + x]; }
  std::uint8_t pixel(int x, int y) const { return pixels[y * pixel_width + x]; }
};

// Marks a pixel change in graphics mode: the pixel's cell is no longer text.
inline void set_model_pixel(ScreenModel& model, int x, int y, std::uint8_t colour) {
  model.pixel(x, y) = colour & 0x0F;
  model.cell_is_text[(y / cell_height) * screen_columns + x / cell_width] = false;
}
