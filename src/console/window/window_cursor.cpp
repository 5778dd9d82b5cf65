/*
 * Works out from the screen model and the elapsed time whether the cursor is lit, which picture
 * pixels it covers and when that next changes. Both functions count the same half periods, so a
 * redraw at the returned edge finds the other phase.
 */
#include "console/window/window_cursor.h"

namespace {
constexpr auto blink_half_period = std::chrono::nanoseconds(std::chrono::seconds(16)) / 60;
constexpr int shape_lines = 8;

bool cursor_shown(const ScreenModel& model) { return model.mode == ScreenMode::TextMode && model.cursor_visible; }
}  // namespace

std::optional<std::chrono::nanoseconds> next_blink_edge(const ScreenModel& model, std::chrono::nanoseconds since_start) {
  if (!cursor_shown(model)) return std::nullopt;
  // Strictly later than since_start: exactly on an edge it gives the following one.
  return (since_start / blink_half_period + 1) * blink_half_period;
}

std::optional<CursorMark> lit_cursor(const ScreenModel& model, std::chrono::nanoseconds since_start) {
  if (!cursor_shown(model)) return std::nullopt;
  if ((since_start / blink_half_period) % 2 != 0) return std::nullopt;
  // Line n of 8 covers rows [n * 14 / 8, (n + 1) * 14 / 8) of the cell. A
  // start after the stop shows no cursor.
  const int top = model.cursor_shape.start * cell_height / shape_lines;
  // Shape 6 to 7 gives top 10 and bottom 14, the lowest four rows.
  const int bottom = (model.cursor_shape.stop + 1) * cell_height / shape_lines;
  if (top >= bottom) return std::nullopt;
  const Rect pixels{(model.column - 1) * cell_width, (model.row - 1) * cell_height + top, cell_width, bottom - top};
  return CursorMark{pixels, model.cell(model.row, model.column).foreground};
}
