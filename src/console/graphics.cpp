#include "console/graphics.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "console/number_text.h"
#include "console/screen/shared_screen.h"

namespace {

struct Point {
  int x;
  int y;
};

// The program passes whole numbers, which are taken as they are: the full
// rounding of round_to_int16 costs more than drawing a short line.
int coordinate(double value) {
  if (value >= -32768 && value <= 32767 && static_cast<double>(static_cast<int>(value)) == value)
    return static_cast<int>(value);
  return round_to_int16(value);
}

Point rounded(double x, double y) { return {coordinate(x), coordinate(y)}; }

bool on_screen(int x, int y) { return x >= 0 && x < pixel_width && y >= 0 && y < pixel_height; }

// Calls put(k, q) for k = 0 to length, with q = floor(k * rise / length + 1/2)
// (rise <= length): the step across is taken at the half-way point, towards
// the far end. remainder tracks 2 k rise + length - 2 q length.
template <class Put>
void walk_line(int length, int rise, Put put) {
  int q = 0;
  int remainder = length;
  for (int k = 0; k <= length; ++k) {
    put(k, q);
    remainder += 2 * rise;
    if (remainder >= 2 * length) {
      ++q;
      remainder -= 2 * length;
    }
  }
}

}  // namespace

void set_screen_mode(ScreenMode mode) {
  ScreenChange change;
  ScreenModel& m = change.model();
  m.mode = mode;
  m.cells.fill(TextCell{' ', 7, 0});
  m.cell_is_text.fill(false);
  m.pixels.fill(0);
  m.row = 1;
  m.column = 1;
  m.pending = false;
  m.foreground = mode == ScreenMode::TextMode ? 7 : 15;
  m.background = 0;
  if (mode == ScreenMode::GraphicsMode) m.cursor_visible = false;
  ++m.mode_switches;
}

// Walked from the end with the smaller x, so both orders of the end points
// give the same pixels. Pixels off the screen are left out.
void draw_line(double x1, double y1, double x2, double y2, std::optional<int> colour) {
  const Point p1 = rounded(x1, y1);
  const Point p2 = rounded(x2, y2);
  const Point a = p1.x <= p2.x ? p1 : p2;
  const Point b = p1.x <= p2.x ? p2 : p1;
  const int wx = b.x - a.x;
  const int wy = std::abs(b.y - a.y);
  const int s = b.y > a.y ? 1 : -1;

  ScreenChange change;
  ScreenModel& m = change.model();
  const auto c = static_cast<std::uint8_t>(colour.value_or(m.foreground) & 0x0F);
  const auto plot = [&](int x, int y) {
    if (on_screen(x, y)) set_model_pixel(m, x, y, c);
  };
  if (wx >= wy)
    walk_line(wx, wy, [&](int k, int q) { plot(a.x + k, a.y + s * q); });
  else
    walk_line(wy, wx, [&](int k, int q) { plot(a.x + q, a.y + s * k); });
}

// Span by span with an explicit stack of seeds, so even a whole-screen fill
// needs no deep recursion. Filled pixels take the border colour, which marks
// them as done.
void flood_fill(double x, double y) {
  const Point start = rounded(x, y);
  ScreenChange change;
  ScreenModel& m = change.model();
  const std::uint8_t border = m.foreground & 0x0F;
  if (!on_screen(start.x, start.y) || m.pixel(start.x, start.y) == border) {
    change.cancel();
    return;
  }

  std::vector<Point> seeds{start};
  while (!seeds.empty()) {
    const Point p = seeds.back();
    seeds.pop_back();
    if (m.pixel(p.x, p.y) == border) continue;
    int left = p.x;
    int right = p.x;
    while (left > 0 && m.pixel(left - 1, p.y) != border) --left;
    while (right < pixel_width - 1 && m.pixel(right + 1, p.y) != border) ++right;
    for (int px = left; px <= right; ++px) set_model_pixel(m, px, p.y, border);
    // One seed per run of open pixels right above and below the span: the
    // fill moves between rows only straight up or down, never diagonally.
    for (const int ny : {p.y - 1, p.y + 1}) {
      if (ny < 0 || ny >= pixel_height) continue;
      bool in_run = false;
      for (int px = left; px <= right; ++px) {
        const bool open = m.pixel(px, ny) != border;
        if (open && !in_run) seeds.push_back({px, ny});
        in_run = open;
      }
    }
  }
}
