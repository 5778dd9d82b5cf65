#include "console/window/window_cursor.h"

namespace {
constexpr auto blink_half_period = std::chrono::nanoseconds(std::chrono::seconds(16)) / 60;
constexpr int shape_lines = 8;
}  // namespace

bool cursor_lit(const ScreenModel& model, std::chrono::nanoseconds since_start) {
  return model.mode == ScreenMode::TextMode && model.cursor_visible && (since_start / blink_half_period) % 2 == 0;
}

void draw_text_cursor(const ScreenModel& model, Picture& picture) {
  // Line n of 8 covers rows [n * 14 / 8, (n + 1) * 14 / 8) of the cell. A
  // start after the stop shows no cursor.
  const int first = model.cursor_shape.start * cell_height / shape_lines;
  const int last = (model.cursor_shape.stop + 1) * cell_height / shape_lines - 1;
  const std::uint8_t colour = model.cell(model.row, model.column).foreground;
  const int x0 = (model.column - 1) * cell_width;
  const int y0 = (model.row - 1) * cell_height;
  for (int y = y0 + first; y <= y0 + last; ++y)
    for (int x = x0; x < x0 + cell_width; ++x) picture[y * pixel_width + x] = colour;
}
