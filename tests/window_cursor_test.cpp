/*
 * Checks where and when the window's text cursor is drawn. A small model supplies position, shape
 * and colours; lit_cursor turns it and a time into a marked rectangle or nothing, and
 * next_blink_edge gives the time at which that answer next changes. The last test uses the first
 * function to judge the second, so the two must agree.
 */
#include "console/window/window_cursor.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

using std::chrono::milliseconds;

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

// Row 3, column 5 is the cell of pixels x 32-39, y 28-41.
TEST(WindowCursor, ShapeIsScaledFromEightScanLinesToTheFourteenRowCell) {
  // The marks fit rows from start x 14 / 8 up to (stop + 1) x 14 / 8, both rounded down. For 3-4
  // that is 5.25 to 8.75, so rows 5 to 7: y = 28 + 5 = 33, height 3. The 14 at the end is the
  // cell's foreground.
  const struct {
    CursorShape shape;
    std::optional<CursorMark> mark;
  } cases[] = {
      {{6, 7}, CursorMark{{32, 38, 8, 4}, 14}},   // thick underline: rows 10-13
      {{0, 7}, CursorMark{{32, 28, 8, 14}, 14}},  // full cell
      {{7, 7}, CursorMark{{32, 40, 8, 2}, 14}},
      {{0, 0}, CursorMark{{32, 28, 8, 1}, 14}},
      {{3, 4}, CursorMark{{32, 33, 8, 3}, 14}},  // rows 5-7
      {{5, 2}, std::nullopt},                    // start after stop: no cursor
  };
  for (const auto& c : cases)
    EXPECT_EQ(lit_cursor(text_screen_with_cursor(c.shape), milliseconds(0)), c.mark)
        << c.shape.start << "-" << c.shape.stop;
}

TEST(WindowCursor, BlinksSixteenFramesOnSixteenOffAndOnlyWhereShown) {
  const ScreenModel shown = text_screen_with_cursor({6, 7});
  // At 60 frames a second, frame 16 begins at 266.7 ms and frame 32 at 533.3 ms, which the pairs
  // of times straddle. Frame 3600 leaves 16 when divided by 32, the first dark frame.
  const struct {
    milliseconds at;
    bool lit;
  } blink[] = {
      {milliseconds(0), true},   {milliseconds(266), true},     {milliseconds(267), false}, {milliseconds(533), false},
      {milliseconds(534), true}, {milliseconds(60'000), false},  // frame 3600 starts an off phase
  };
  for (const auto& b : blink) EXPECT_EQ(lit_cursor(shown, b.at).has_value(), b.lit) << b.at.count() << " ms";

  ScreenModel hidden = shown;
  hidden.cursor_visible = false;
  EXPECT_FALSE(lit_cursor(hidden, milliseconds(0)));
  ScreenModel graphics = shown;
  graphics.mode = ScreenMode::GraphicsMode;
  EXPECT_FALSE(lit_cursor(graphics, milliseconds(0)));
}

// The window sleeps until the next edge: the cursor must not change before
// it, and must change at it.
TEST(WindowCursor, NextBlinkEdgeIsWhereTheCursorNextChanges) {
  const ScreenModel shown = text_screen_with_cursor({6, 7});
  for (const auto at : {milliseconds(0), milliseconds(100), milliseconds(266), milliseconds(267), milliseconds(59'999)}) {
    const auto edge = next_blink_edge(shown, at);
    ASSERT_TRUE(edge) << at.count() << " ms";
    EXPECT_GT(*edge, at);
    const bool lit = lit_cursor(shown, at).has_value();
    // One nanosecond earlier the cursor is unchanged, so the edge is not late; the change at the
    // edge itself shows that it is not early.
    EXPECT_EQ(lit_cursor(shown, *edge - std::chrono::nanoseconds(1)).has_value(), lit) << at.count() << " ms";
    EXPECT_NE(lit_cursor(shown, *edge).has_value(), lit) << at.count() << " ms";
  }
  ScreenModel hidden = shown;
  hidden.cursor_visible = false;
  EXPECT_FALSE(next_blink_edge(hidden, milliseconds(0))) << "nothing to wake for";
}

}  // namespace
