#include "console/window/window_cursor.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

namespace {

using std::chrono::milliseconds;

constexpr std::uint8_t untouched = 9;

ScreenModel text_screen_with_cursor(CursorShape shape) {
  ScreenModel model;
  model.cursor_visible = true;
  model.cursor_shape = shape;
  model.row = 3;
  model.column = 5;
  model.cell(3, 5).foreground = 14;
  model.cell(3, 5).background = 1;
  return model;
}

// The rows of the cursor cell (row 3, column 5) that the cursor covers;
// every pixel elsewhere must stay as it was.
std::vector<int> covered_rows(const Picture& picture) {
  std::vector<int> rows;
  for (int y = 0; y < pixel_height; ++y) {
    for (int x = 0; x < pixel_width; ++x) {
      const bool in_cell = x >= 32 && x < 40 && y >= 28 && y < 42;
      const std::uint8_t colour = picture[y * pixel_width + x];
      if (!in_cell) {
        EXPECT_EQ(colour, untouched) << x << "," << y;
        continue;
      }
      if (x == 32 && colour == 14) rows.push_back(y - 28);
      EXPECT_EQ(colour, picture[y * pixel_width + 32]) << "a cursor row is the whole cell wide: " << x << "," << y;
    }
  }
  return rows;
}

TEST(WindowCursor, ShapeIsScaledFromEightScanLinesToTheFourteenRowCell) {
  const struct {
    CursorShape shape;
    std::vector<int> rows;
  } cases[] = {
      {{6, 7}, {10, 11, 12, 13}},                                // thick underline
      {{0, 7}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}},  // full cell
      {{7, 7}, {12, 13}},
      {{0, 0}, {0}},
      {{3, 4}, {5, 6, 7}},
      {{5, 2}, {}},  // start after stop: no cursor
  };
  for (const auto& c : cases) {
    Picture picture;
    picture.fill(untouched);
    draw_text_cursor(text_screen_with_cursor(c.shape), picture);
    EXPECT_EQ(covered_rows(picture), c.rows) << c.shape.start << "-" << c.shape.stop;
  }
}

TEST(WindowCursor, BlinksSixteenFramesOnSixteenOffAndOnlyWhereShown) {
  const ScreenModel shown = text_screen_with_cursor({6, 7});
  const struct {
    milliseconds at;
    bool lit;
  } blink[] = {
      {milliseconds(0), true},   {milliseconds(266), true},     {milliseconds(267), false}, {milliseconds(533), false},
      {milliseconds(534), true}, {milliseconds(60'000), false},  // frame 3600 starts an off phase
  };
  for (const auto& b : blink) EXPECT_EQ(cursor_lit(shown, b.at), b.lit) << b.at.count() << " ms";

  ScreenModel hidden = shown;
  hidden.cursor_visible = false;
  EXPECT_FALSE(cursor_lit(hidden, milliseconds(0)));
  ScreenModel graphics = shown;
  graphics.mode = ScreenMode::GraphicsMode;
  EXPECT_FALSE(cursor_lit(graphics, milliseconds(0)));
}

}  // namespace
