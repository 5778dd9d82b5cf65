// The six-cell numeric entry field of the form.
#pragma once

#include <string>

struct EntryField {
  int entry_row = 1;
  int entry_column = 53;
  int entry_width = 6;
  std::string entry_text;
  int entry_position = 1;
  int overwrite = 1;
};

// Edits the field on `entry_row` until Enter, and returns the typed text
// (unchecked: possibly empty or with several points). Escape clears the
// screen and ends the program.
std::string read_entry(int entry_row);
