#include "chart/cost_chart.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "console/graphics.h"
#include "console/headless/headless_run.h"
#include "console/keyboard.h"
#include "console/text_screen.h"
#include "console/testing.h"
#include "flow/cost_model.h"
#include "flow/program.h"
#include "support/golden_image.h"
#include "support/screen_text.h"

namespace {

constexpr int black = 0, green = 2, brown = 6, light_grey = 7, dark_grey = 8, yellow = 14;

struct Entries {
  const char* km;
  const char* litres;
  const char* price;
  const char* insurance;
  const char* tax;
};

// The chart of one calculation, drawn by the whole program, up to the prompt.
ScreenModel chart_of(const Entries& e, HeadlessRun& run) {
  for (const char* text : {e.km, e.litres, e.price, e.insurance, e.tax}) run.type(std::string(text) + "\r");
  run.wait_until_idle();
  return run.screen();
}

const Entries worked_example{"1000", "8", "1.50", "300", "250"};

TEST(CostChart, WorkedExampleFiguresStandInTheirColumns) {
  HeadlessRun run(run_program);
  const ScreenModel s = chart_of(worked_example, run);
  ASSERT_EQ(s.mode, ScreenMode::GraphicsMode);
  const struct {
    int row;
    int column;
    std::string text;
  } texts[] = {
      {2, 8, "Gesamt"},    {2, 26, "Benzin"},   {2, 44, "Steuer"},  {2, 62, "Versicherung"},
      {4, 7, " 2290 DM"},  {4, 25, " 1440 DM"}, {4, 43, " 250 DM"}, {4, 61, " 600 DM"},
      {6, 7, " 100 %"},    {6, 25, " 62.88 %"}, {6, 43, " 10.92 %"}, {6, 61, " 26.2 %"},
  };
  for (const auto& t : texts) {
    EXPECT_EQ(row_text(s, t.row, t.column, static_cast<int>(t.text.size())), t.text) << t.row << "," << t.column;
    for (int c = t.column; c < t.column + static_cast<int>(t.text.size()); ++c) {
      EXPECT_TRUE(s.cell_is_text[(t.row - 1) * screen_columns + c - 1]);
      EXPECT_EQ(s.cell(t.row, c).foreground, 3);
    }
  }
  const CostValues& v = cost_values();
  EXPECT_EQ(std::vector<float>(v.bar_top, v.bar_top + 4), (std::vector<float>{149, 223, 327, 297}));
}

// Checks one finished bar against its expected shape: the front face, the
// 100-pixel rows of the top face, the side face right after both, and the
// base line below it.
void expect_finished_bar(const ScreenModel& s, int i, int level) {
  const int x = 144 * i;
  const int top = std::max(level, 149);
  SCOPED_TRACE("bar " + std::to_string(i));
  for (int y = top; y <= 349; ++y)
    for (int c = x + 47; c <= x + 147; ++c) ASSERT_EQ(s.pixel(c, y), yellow) << c << "," << y;

  for (int y = top - 16; y <= 349; ++y) {
    // Along the row: the grey or yellow run, then the dark grey run, and
    // nothing of the bar's colours on either side.
    const auto is = [&](int c, std::initializer_list<int> colours) {
      return c <= x + 175 && std::find(colours.begin(), colours.end(), s.pixel(c, y)) != colours.end();
    };
    int c = x + 40;
    while (c <= x + 175 && !is(c, {light_grey, yellow})) ++c;
    const int run_start = c;
    while (is(c, {light_grey, yellow})) ++c;
    const int face_end = c - 1;
    while (is(c, {dark_grey})) ++c;
    const int side_end = c - 1;
    for (int o = x + 40; o <= x + 175; ++o) {
      if (o >= run_start && o <= side_end) continue;
      const int colour = s.pixel(o, y);
      ASSERT_TRUE(colour != light_grey && colour != yellow && colour != dark_grey) << o << "," << y;
    }
    if (y < top) {
      ASSERT_EQ(face_end - run_start + 1, 100) << "top face row " << y;
      ASSERT_TRUE(s.pixel(run_start, y) == light_grey) << y;
    }
    if (y == top - 1) { ASSERT_EQ(std::make_pair(run_start, face_end), std::make_pair(x + 48, x + 147)); }
    if (y == top - 16) { ASSERT_EQ(std::make_pair(run_start, face_end), std::make_pair(x + 67, x + 166)); }
    if (y >= top) { ASSERT_EQ(face_end, x + 147) << y; }
    ASSERT_GE(side_end, face_end + 1) << "side face right after row " << y;
    if (y <= 334) { ASSERT_EQ(side_end, x + 167) << y; }
  }
  // The side face's lower edge runs from (x + 148, 349) up to (x + 167, 334).
  for (int y = std::max(335, top); y <= 348; ++y) {
    int c = x + 148;
    while (s.pixel(c, y) == dark_grey) ++c;
    ASSERT_NEAR(c - 1, x + 148 + (349 - y) * 19 / 15, 1) << y;
  }
  EXPECT_EQ(s.pixel(x + 148, 349), dark_grey);
  for (int c = x + 149; c <= x + 190 && c <= 639; ++c) EXPECT_EQ(s.pixel(c, 349), brown) << c;
}

void expect_frame_and_grid(const ScreenModel& s, const std::vector<int>& levels) {
  for (int c = 0; c <= 639; ++c) EXPECT_EQ(s.pixel(c, 32), brown) << c;
  for (int y = 10; y <= 348; ++y) {
    EXPECT_EQ(s.pixel(10, y), brown) << y;
    EXPECT_EQ(s.pixel(629, y), brown) << y;
  }
  for (int c = 0; c < 47; ++c) EXPECT_EQ(s.pixel(c, 349), brown) << c;
  for (int g = 149; g <= 329; g += 20) {
    // Green between the posts wherever no bar stands.
    for (int c = 11; c <= 628; ++c) {
      const int i = (c - 47) / 144;
      const int offset = c - 144 * i;
      const bool under_bar = c >= 47 && i < 4 && offset >= 47 && offset <= 167 && g >= std::max(levels[i], 149) - 16;
      if (!under_bar) { ASSERT_EQ(s.pixel(c, g), green) << c << "," << g; }
    }
  }
}

TEST(CostChart, WorkedExampleBarsFrameAndGrid) {
  HeadlessRun run(run_program);
  const ScreenModel s = chart_of(worked_example, run);
  const std::vector<int> levels{149, 223, 327, 297};
  for (int i = 0; i < 4; ++i) expect_finished_bar(s, i, levels[i]);
  expect_frame_and_grid(s, levels);
}

TEST(CostChart, ZeroShareIsAFlatSlabAndOverHundredEndsLevelWithTheTotal) {
  {
    HeadlessRun run(run_program);
    const ScreenModel s = chart_of({"", "", "", "", "5"}, run);
    expect_finished_bar(s, Fuel, 349);
    expect_finished_bar(s, Insurance, 349);
    expect_finished_bar(s, Tax, 149);
    EXPECT_EQ(s.pixel(144 + 100, 332), black) << "nothing above the slab's top face";
  }
  {
    HeadlessRun run(run_program);
    const ScreenModel s = chart_of({"", "", "", "", "1.004"}, run);
    ASSERT_EQ(cost_values().bar_top[Tax], 148);
    expect_finished_bar(s, Tax, 149);
    expect_finished_bar(s, Total, 149);
    for (int c = 144 * Tax + 48; c <= 144 * Tax + 147; ++c) EXPECT_EQ(s.pixel(c, 148), light_grey) << c;
  }
}

int count_of(const ScreenModel& s, int colour) {
  return static_cast<int>(std::count(s.pixels.begin(), s.pixels.end(), colour));
}

TEST(CostChart, TopFaceFillPaintsOnlyAtTheFirstLevel) {
  std::vector<int> painted_first, painted_later;
  HeadlessRun run([&] {
    set_screen_mode(ScreenMode::GraphicsMode);
    for (int i = 0; i < 4; ++i) {
      const int x = 144 * i;
      draw_top_face_outline(x, 349);
      const int before = count_of(snapshot_screen(), light_grey);
      flood_fill(x + 50, 347);
      painted_first.push_back(count_of(snapshot_screen(), light_grey) - before);
      draw_bar_step(i, 349);
      draw_top_face_outline(x, 348);
      const ScreenModel outlined = snapshot_screen();
      flood_fill(x + 50, 346);
      const ScreenModel filled = snapshot_screen();
      int changed = 0;
      for (std::size_t p = 0; p < filled.pixels.size(); ++p) changed += filled.pixels[p] != outlined.pixels[p];
      painted_later.push_back(changed);
    }
    for (;;) poll_key();
  });
  run.wait_until_idle();
  EXPECT_EQ(painted_first, (std::vector<int>{1366, 1366, 1366, 1366}));
  EXPECT_EQ(painted_later, (std::vector<int>{0, 0, 0, 0}));
}

TEST(CostChart, LeavesColourEightAndTheCursorOnRow7) {
  HeadlessRun run([] {
    set_screen_mode(ScreenMode::GraphicsMode);
    apply_entry(1, "1000");
    apply_entry(2, "8");
    apply_entry(3, "1.50");
    apply_entry(4, "300");
    apply_entry(5, "250");
    ASSERT_TRUE(compute_total());
    draw_cost_chart();
    for (;;) poll_key();
  });
  run.wait_until_idle();
  const ScreenModel s = run.screen();
  EXPECT_EQ(s.foreground, 8);
  EXPECT_EQ(std::make_pair(s.row, s.column), std::make_pair(7, 1));
}

// The finished worked-example chart against a golden image.
TEST(CostChart, WorkedExampleMatchesTheGoldenImage) {
  HeadlessRun run(run_program);
  run.type("1000\r8\r1.50\r300\r250\r");
  run.wait_until_idle();
  expect_golden_image(run.screen(), "worked_example_chart");
}

}  // namespace
