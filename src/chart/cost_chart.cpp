/*
 * Draws the still parts of the chart first, then raises the four bars one pixel row at a time.
 * draw_figures stores the bar tops in the shared cost values and the rising loop reads them, so
 * the figures must come before the bars. Lines and fills given no colour use the current one, so
 * the order of colour changes matters.
 */
#include "chart/cost_chart.h"

#include "console/graphics.h"
#include "console/number_text.h"
#include "console/sound.h"
#include "console/text_screen.h"
#include "flow/cost_model.h"

namespace {

constexpr int base_line = 349;
constexpr int top_level = 149;  // 100 %, the top grid line

void draw_frame() {
  set_color(6);
  draw_line(0, 32, 639, 32);
  draw_line(10, 10, 10, 349);
  draw_line(629, 10, 629, 349);
  draw_line(0, 349, 639, 349);
}

void draw_grid() {
  set_color(2);
  for (int y = 149; y <= 329; y += 20) draw_line(11, y, 628, y);
}

void draw_headings() {
  set_color(3);
  locate(2, 8);
  print_text("Gesamt");
  tab_to(26);
  print_text("Benzin");
  tab_to(44);
  print_text("Steuer");
  tab_to(62);
  print_text("Versicherung");
  end_line();
}

// Each category's share is computed and shown before the next one's, and the
// shares after the total are taken of the rounded total.
void draw_figures(CostValues& values) {
  for (int i = 0; i < 4; ++i) {
    share_and_round(static_cast<CostIndex>(i));
    locate(4, 18 * i + 7);
    print_number(values.amount[i]);
    print_text("DM");
    end_line();
    locate(6, 18 * i + 7);
    print_number(values.percent[i]);
    print_text("%");
    end_line();
    values.bar_top[i] = bar_top_of(values.percent[i]);
  }
}

}  // namespace

void draw_top_face_outline(int x, int y) {
  set_color(7);
  draw_line(x + 48, y - 1, x + 67, y - 16);
  draw_line(x + 67, y - 16, x + 166, y - 16);
  draw_line(x + 166, y - 16, x + 148, y - 2);
  draw_line(x + 48, y - 1, x + 147, y - 1);
}

void draw_bar_step(int i, int y) {
  const int x = 144 * i;
  draw_line(x + 47, y, x + 147, y, 14);
  draw_top_face_outline(x, y);
  // The fill takes the current colour, 7, as border and paint, so it must precede the change to 8.
  // For the first bar, the outline at y = 349 already covers (50, 346), the start pixel at y =
  // 348, so later fills end at once.
  flood_fill(x + 50, y - 2);
  set_color(8);
  draw_line(x + 167, y - 16, x + 148, y - 1);
  draw_line(x + 167, y - 15, x + 148, y);
}

void draw_cost_chart() {
  CostValues& values = cost_values();
  draw_frame();
  draw_grid();
  draw_headings();
  draw_figures(values);
  delay(1);
  for (int y = base_line; y >= top_level; --y) {
    tone(32767, 0.4);
    // A bar with bar_top 249 is drawn for y = 349 to 249, while the notes continue for all 201
    // levels.
    for (int i = 0; i < 4; ++i)
      if (!(static_cast<float>(y) < values.bar_top[i])) draw_bar_step(i, y);
  }
}
