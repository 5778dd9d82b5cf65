/*
 * Runs the whole program without a real screen or keyboard: a test queues keys, waits until the
 * program has nothing left to do, and compares the screen with one of two full descriptions, the
 * fresh form or the invalid-entry message with its prompt. Tests that end the program check its
 * exit status and the blank screen it leaves. The last test draws the form directly on the shared
 * console and so resets that before and after.
 */
#include <gtest/gtest.h>

#include "console/headless/headless_run.h"
#include "console/keyboard.h"
#include "console/testing.h"
#include "flow/entry_form.h"
#include "flow/program.h"
#include "support/form_rows.h"
#include "support/screen_text.h"

namespace {

// Checks every cell, so leftovers of an earlier screen fail too: a row missing from the expected
// rows must be blank. A failed ASSERT leaves only this helper, and the calling test goes on.
void expect_fresh_form(const ScreenModel& s) {
  ASSERT_EQ(s.mode, ScreenMode::TextMode);
  const auto rows = expected_form_rows();
  for (int row = 1; row <= screen_rows; ++row) {
    const auto expected = rows.count(row) ? rows.at(row) : std::string(80, ' ');
    EXPECT_EQ(row_text(s, row), expected) << "row " << row;
    for (int column = 1; column <= screen_columns; ++column) {
      ASSERT_EQ(s.cell(row, column).foreground, 7) << row << "," << column;
      ASSERT_EQ(s.cell(row, column).background, 0) << row << "," << column;
    }
  }
  EXPECT_EQ(s.row, 10);
  EXPECT_EQ(s.column, 53);
  EXPECT_TRUE(s.cursor_visible);
  EXPECT_EQ(s.cursor_shape, (CursorShape{6, 7}));
}

// The cells of graphics mode that show printed text, with their text.
std::map<std::pair<int, int>, TextCell> text_cells(const ScreenModel& s) {
  // Rows and columns count from 1 but cell_is_text from 0, so cell (1, 1) is entry 0.
  std::map<std::pair<int, int>, TextCell> cells;
  for (int row = 1; row <= screen_rows; ++row)
    for (int column = 1; column <= screen_columns; ++column)
      if (s.cell_is_text[(row - 1) * screen_columns + column - 1]) cells[{row, column}] = s.cell(row, column);
  return cells;
}

void expect_invalid_screen(const ScreenModel& s) {
  ASSERT_EQ(s.mode, ScreenMode::GraphicsMode);
  // \x81 is the u with two dots in code page 437, a single byte, so the text is 18 columns wide.
  // The escape ends there because l is no hexadecimal digit.
  const std::string invalid = "Ung\x81ltige Eingabe!";
  const std::string prompt = "Neue Berechnung <J/N>?";
  const auto cells = text_cells(s);
  // 18 + 22 = 40 cells, the spaces inside the texts included; together with the two row checks
  // this rules out text anywhere else.
  EXPECT_EQ(cells.size(), invalid.size() + prompt.size());
  EXPECT_EQ(row_text(s, 7, 31, 18), invalid);
  EXPECT_EQ(row_text(s, 9, 29, 22), prompt);
  for (const auto& [where, cell] : cells) {
    EXPECT_TRUE(where.first == 7 || where.first == 9);
    EXPECT_EQ(cell.foreground, where.first == 7 ? 15 : 4);
  }
  // Nothing else is drawn: every lit pixel lies in one of those cells.
  for (int y = 0; y < pixel_height; ++y)
    for (int x = 0; x < pixel_width; ++x)
      if (s.pixel(x, y) != 0) { ASSERT_TRUE(cells.count({y / 14 + 1, x / 8 + 1})) << x << "," << y; }
}

TEST(Flow, StartShowsTheFormWithTheCursorInTheFirstField) {
  HeadlessRun run(run_program);
  run.wait_until_idle();
  expect_fresh_form(run.screen());
}

TEST(Flow, FiveEmptyEntriesGiveTheInvalidMessageAndThePrompt) {
  HeadlessRun run(run_program);
  run.type("\r\r\r\r\r");
  run.wait_until_idle();
  expect_invalid_screen(run.screen());
  EXPECT_FALSE(run.screen().cursor_visible);
}

TEST(Flow, OnlyLowercaseAnswersCountAtThePrompt) {
  HeadlessRun run(run_program);
  run.type("\r\r\r\r\r");
  // Capital J and N are ignored although the prompt shows them, and so is Escape, which would end
  // the program from the form.
  run.type("JN\x1b\r x5");
  run.press(scan_key('K'));
  run.wait_until_idle();
  EXPECT_FALSE(run.ended());
  expect_invalid_screen(run.screen());

  run.type("j");
  run.wait_until_idle();
  expect_fresh_form(run.screen());

  run.type("\r\r\r\r\rn");
  EXPECT_EQ(run.status(), 0);
  const ScreenModel s = run.screen();
  EXPECT_EQ(s.mode, ScreenMode::TextMode);
  for (int row = 1; row <= screen_rows; ++row) EXPECT_TRUE(row_is_blank(s, row)) << row;
  EXPECT_FALSE(s.cursor_visible);
}

TEST(Flow, KeysTypedAheadAreTakenInOrder) {
  HeadlessRun run(run_program);
  run.type("\r\r\r\r\rxj");
  run.wait_until_idle();
  expect_fresh_form(run.screen());  // the x was dropped at the prompt, the j started again
}

TEST(Flow, EscapeInTheThirdFieldEndsWithABlankScreen) {
  HeadlessRun run(run_program);
  // Escape comes while 1.5 is still being typed, before any Enter for that field.
  run.type("12\r8\r1.5\x1b");
  EXPECT_EQ(run.status(), 0);
  const ScreenModel s = run.screen();
  for (int row = 1; row <= screen_rows; ++row) EXPECT_TRUE(row_is_blank(s, row)) << row;
  EXPECT_EQ(s.mode, ScreenMode::TextMode);
}

TEST(Flow, TheFormEndsWithTheCursorOnRow23WithoutScrolling) {
  reset_console_for_test();
  draw_entry_form();
  const ScreenModel s = snapshot_screen();
  EXPECT_EQ(s.row, 23);
  EXPECT_EQ(s.column, 1);
  // Had the screen scrolled, the first row would have moved off the top.
  EXPECT_EQ(row_text(s, 1), expected_form_rows().at(1));
  reset_console_for_test();
}

}  // namespace
