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

// What is wrong with the top face of the bar at offset x for level y, or
// nothing: it must be one solid 16-row parallelogram of 100-pixel rows, from
// x+48 on its lowest row to x+67 on its highest, with no light grey anywhere
// else on the screen. The fault names the rows of light grey as drawn.
std::string top_face_fault(const ScreenModel& s, int x, int y) {
  std::string rows;
  bool sound = true;
  int grey_rows = 0;
  for (int r = 0; r < pixel_height; ++r) {
    int first = -1, last = -1, count = 0;
    for (int c = 0; c < pixel_width; ++c) {
      if (s.pixel(c, r) != light_grey) continue;
      if (first < 0) first = c;
      last = c;
      ++count;
    }
    if (count == 0) continue;
    ++grey_rows;
    sound = sound && r >= y - 16 && r <= y - 1 && count == 100 && last - first == 99 &&
            (r != y - 1 || first == x + 48) && (r != y - 16 || first == x + 67);
    if (grey_rows <= 18)
      rows += "\n  row " + std::to_string(r) + ": " + std::to_string(count) + " pixels from x+" +
              std::to_string(first - x) + " to x+" + std::to_string(last - x);
  }
  if (grey_rows > 18) rows += "\n  and " + std::to_string(grey_rows - 18) + " more rows";
  if (sound && grey_rows == 16) return "";
  return "level " + std::to_string(y) + ", light grey on " + std::to_string(grey_rows) + " rows:" + rows;
}

// As each bar rises step by step on an empty screen: the fill of the first
// level stays inside its outline, and every later outline closes the face
// again one row higher.
TEST(CostChart, TopFaceIsOneSolidParallelogramAtEveryLevel) {
  std::string fault;
  HeadlessRun run([&] {
    for (int i = 0; i < 4 && fault.empty(); ++i) {
      set_screen_mode(ScreenMode::GraphicsMode);
      for (int y = 349; y >= 320 && fault.empty(); --y) {
        draw_bar_step(i, y);
        if (const std::string f = top_face_fault(snapshot_screen(), 144 * i, y); !f.empty())
          fault = "bar " + std::to_string(i) + ", " + f;
      }
    }
    for (;;) poll_key();
  });
  run.wait_until_idle();
  EXPECT_TRUE(fault.empty()) << fault;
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
