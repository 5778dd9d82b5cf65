// The screen as a reader takes it in, for assistive technology: its text
// rows as lines, rows of three or more columns as a table, and the field the
// cursor stands in. Made from the screen model alone, in the characters it
// holds (decoded from code page 437 to UTF-8); nothing is added but the
// field's state, and a letter-spaced word is read as one word.
#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "console/screen/screen_model.h"

// The entry field under the text cursor: its characters without the "-"
// that fill its empty cells, where the cursor stands in them, and whether a
// typed character goes in (block cursor) or replaces one (underline).
struct ReadingField {
  std::string content;
  std::optional<int> cursor_on;  // 1-based character of `content`; none: behind it
  bool inserting = false;
  bool operator==(const ReadingField&) const = default;
};

struct ReadingLine {
  int row = 0;
  std::string text;  // blanks collapsed, field fill left out
  std::optional<ReadingField> field;
  bool operator==(const ReadingLine&) const = default;
};

// Rows with the same number of columns, each column set off by two or more
// blanks; the first row heads the columns.
struct ReadingTable {
  std::vector<std::vector<std::string>> rows;
  bool operator==(const ReadingTable&) const = default;
};

using ReadingBlock = std::variant<ReadingLine, ReadingTable>;

struct ScreenReading {
  std::vector<ReadingBlock> blocks;  // top to bottom
  bool operator==(const ScreenReading&) const = default;

  // The line holding the entry field, if the cursor stands in one.
  const ReadingLine* field_line() const;
};

ScreenReading read_screen(const ScreenModel& screen);
