// Reading what a test's screen shows.
#pragma once

#include <string>

#include "console/screen/screen_model.h"

// The characters of `row` from `column` on, `count` cells (code page 437 bytes).
inline std::string row_text(const ScreenModel& screen, int row, int column = 1, int count = -1) {
  std::string text;
  const int last = count < 0 ? screen_columns : column + count - 1;
  for (int c = column; c <= last; ++c) text += static_cast<char>(screen.cell(row, c).character);
  return text;
}

inline bool row_is_blank(const ScreenModel& screen, int row) {
  return row_text(screen, row) == std::string(screen_columns, ' ');
}
