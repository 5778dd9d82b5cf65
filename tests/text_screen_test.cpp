/*
 * Drives the console's free functions for printing, tabbing and moving the cursor, then checks a
 * snapshot of the 25 x 80 screen. The functions share one console, so each test starts from a
 * reset, sets its own position and reads the result through the fixture. Much of it concerns the
 * edges: text that does not fit a row, the last cell of row 25, and the scrolls that follow.
 */
#include "console/text_screen.h"

#include <gtest/gtest.h>

#include "console/headless/headless_run.h"
#include "console/testing.h"
#include "support/screen_text.h"

namespace {

class TextScreen : public ::testing::Test {
 protected:
  void SetUp() override { reset_console_for_test(); }
  void TearDown() override { reset_console_for_test(); }
  static ScreenModel screen() { return snapshot_screen(); }
  static std::pair<int, int> cursor() {
    const ScreenModel s = screen();
    return {s.row, s.column};
  }
};

// The start is on row 5. The blanks are counted from the start column when the tab stays on row 5,
// and from column 1 when it moves to row 6.
struct TabCase {
  int start_column;
  int tab;
  int end_row;
  int end_column;
  int blanks_written;
};

TEST_F(TextScreen, TabToPadsWithBlanksOrStartsTheNextRow) {
  const TabCase cases[] = {
      {1, 21, 5, 21, 20},   // 20 blanks from column 1
      {21, 21, 5, 21, 0},   // already there: nothing written
      {30, 10, 6, 10, 9},   // right of the stop: next row, then 9 blanks
      {1, 101, 5, 21, 20},  // stops wrap every 80 columns
      {5, 0, 6, 1, 0},      // out of range means column 1
      {5, 257, 6, 1, 0},
  };
  for (const TabCase& c : cases) {
    // Each case needs rows 5 and 6 full of x again, since the one before may have blanked part of
    // them.
    reset_console_for_test();
    // Mark the rows so written blanks are visible.
    for (int row : {5, 6}) {
      locate(row, 1);
      print_text(std::string(80, 'x'));
    }
    locate(5, c.start_column);
    tab_to(c.tab);
    EXPECT_EQ(cursor(), std::make_pair(c.end_row, c.end_column)) << "tab " << c.tab << " from " << c.start_column;
    const ScreenModel s = screen();
    const int from = c.end_row == 5 ? c.start_column : 1;
    EXPECT_EQ(row_text(s, c.end_row, from, c.blanks_written), std::string(c.blanks_written, ' '));
    // The first cell past the blanks keeps its x, so a tab that writes one blank too many fails
    // here.
    EXPECT_EQ(s.cell(c.end_row, from + c.blanks_written).character, 'x') << "tab " << c.tab;
  }
}

TEST_F(TextScreen, TextThatDoesNotFitStartsOnTheNextRow) {
  locate(3, 75);
  // Columns 75 to 80 leave 6 cells for 10 characters, so the whole text moves to row 4 and row 3
  // stays blank there.
  print_text("0123456789");
  const ScreenModel s = screen();
  EXPECT_EQ(row_text(s, 3, 75, 6), "      ");
  EXPECT_EQ(row_text(s, 4, 1, 10), "0123456789");
  EXPECT_EQ(cursor(), std::make_pair(4, 11));
}

TEST_F(TextScreen, TextLongerThanARowWrapsInPlace) {
  locate(3, 75);
  // 81 characters fit no row, so there is no move to a fresh one: 6 go on row 3 and the other 75
  // on row 4.
  print_text(std::string(81, 'a'));
  const ScreenModel s = screen();
  EXPECT_EQ(row_text(s, 3, 75), std::string(6, 'a'));
  EXPECT_EQ(row_text(s, 4), std::string(75, 'a') + "     ");
}

TEST_F(TextScreen, FullRowLeavesCursorOnNextRowAndEndLineSkipsOne) {
  locate(10, 1);
  print_text(std::string(80, '#'));
  EXPECT_EQ(cursor(), std::make_pair(11, 1));
  end_line();
  EXPECT_EQ(cursor(), std::make_pair(12, 1));
}

TEST_F(TextScreen, BottomRightCellIsPendingUntilMoreOutput) {
  locate(1, 1);
  print_text("top");
  locate(25, 80);
  print_text("z");
  ScreenModel s = screen();
  EXPECT_TRUE(s.pending);
  EXPECT_EQ(row_text(s, 1, 1, 3), "top") << "no scroll yet";
  EXPECT_EQ(s.cell(25, 80).character, 'z');

  // The held-back scroll happens now, before q is written: z moves from row 25 to 24 and q lands
  // in column 1.
  print_text("q");
  s = screen();
  EXPECT_FALSE(s.pending);
  EXPECT_EQ(row_text(s, 1, 1, 3), "   ") << "scrolled once";
  EXPECT_EQ(s.cell(24, 80).character, 'z');
  EXPECT_EQ(s.cell(25, 1).character, 'q');
  EXPECT_EQ(cursor(), std::make_pair(25, 2));
}

TEST_F(TextScreen, EndLineAfterPendingScrollsTwice) {
  locate(23, 1);
  print_text("mark");
  locate(25, 80);
  print_text("z");
  // Two scrolls, one owed by the full last cell and one for the line end, carry the mark from row
  // 23 to 21.
  end_line();
  const ScreenModel s = screen();
  EXPECT_EQ(row_text(s, 21, 1, 4), "mark");
  EXPECT_EQ(s.cell(23, 80).character, 'z');
  EXPECT_EQ(cursor(), std::make_pair(25, 1));
}

TEST_F(TextScreen, TextEndingInTheLastCellOfRow25ThenLongerTextScrolls) {
  locate(25, 71);
  print_text("0123456789");
  EXPECT_TRUE(screen().pending);
  print_text("ab");
  const ScreenModel s = screen();
  EXPECT_EQ(row_text(s, 24, 71), "0123456789");
  EXPECT_EQ(row_text(s, 25, 1, 3), "ab ");
}

TEST_F(TextScreen, ScrollBlanksTheNewRowInTheCurrentColours) {
  set_color(14);
  locate(25, 1);
  end_line();
  const ScreenModel s = screen();
  EXPECT_TRUE(row_is_blank(s, 25));
  EXPECT_EQ(s.cell(25, 1).foreground, 14);
  EXPECT_EQ(s.cell(25, 1).background, 0);
}

TEST_F(TextScreen, LocateKeepsAnOmittedCoordinate) {
  locate(7, 33);
  locate(std::nullopt, 12);
  EXPECT_EQ(cursor(), std::make_pair(7, 12));
  locate(19, std::nullopt);
  EXPECT_EQ(cursor(), std::make_pair(19, 12));
}

TEST_F(TextScreen, ClearScreenBlanksAndHomesButKeepsTheCursorSetting) {
  locate(5, 5);
  print_text("abc");
  set_cursor_shape(0, std::nullopt);
  clear_screen();
  ScreenModel s = screen();
  EXPECT_TRUE(row_is_blank(s, 5));
  EXPECT_EQ(cursor(), std::make_pair(1, 1));
  EXPECT_FALSE(s.cursor_visible);
  EXPECT_EQ(s.cursor_shape, (CursorShape{0, 7}));

  set_cursor_visible(true);
  clear_screen();
  EXPECT_TRUE(screen().cursor_visible);
}

TEST_F(TextScreen, CellsTakeTheCurrentColoursAndControlCodesShowAsGlyphs) {
  set_color(12);
  locate(2, 2);
  // Carriage return and line feed fill cells like the other codes: four bytes move the cursor from
  // column 2 to 6.
  print_text(std::string("\x01\r\n\x81", 4));
  const ScreenModel s = screen();
  EXPECT_EQ(row_text(s, 2, 2, 4), std::string("\x01\r\n\x81", 4));
  EXPECT_EQ(s.cell(2, 2).foreground, 12);
  EXPECT_EQ(s.cell(2, 6).character, ' ');
  EXPECT_EQ(cursor(), std::make_pair(2, 6));
}

}  // namespace
