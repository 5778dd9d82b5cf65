/*
 * Runs a line editor for one numeric field: each polled key is offered in turn to deletion, cursor
 * movement, Enter, Escape and typing. The helpers change one shared EntryField, whose position
 * counts from 1 and goes no further than one past the text.
 */
#include "entry/entry_field.h"

#include "console/keyboard.h"
#include "console/program_end.h"
#include "console/text/text_ops.h"
#include "console/text_screen.h"

namespace {

constexpr char backspace = 8;
constexpr char enter = 13;
constexpr char escape = 27;

bool is_entry_character(const std::string& key_text) {
  return key_text.size() == 1 && (key_text[0] == '.' || (key_text[0] >= '0' && key_text[0] <= '9'));
}

int length_of(const EntryField& field) { return static_cast<int>(field.entry_text.size()); }

// Only the column is given; read_entry sets the row once before its loop. Position 3 in a field at
// column 53 is column 55.
void place_cursor(const EntryField& field) { locate(std::nullopt, field.entry_column + field.entry_position - 1); }

// Deletions redraw the text and one "-" on the cell the deletion freed.
void redraw_after_deletion(const EntryField& field) {
  locate(std::nullopt, field.entry_column);
  print_text(field.entry_text);
  print_text("-");
}

void delete_characters(EntryField& field, const std::string& key_text, const std::string& extended_code) {
  const std::string& text = field.entry_text;
  const int position = field.entry_position;
  if (key_text.size() == 1 && key_text[0] == backspace && position > 1) {
    // With "1234" and position 3 this joins "1" and "34", and the position drops to 2.
    field.entry_text = first_characters(text, position - 2) + characters_from(text, position);
    redraw_after_deletion(field);
    --field.entry_position;
    place_cursor(field);
  } else if (extended_code == "S" && position <= field.entry_width) {
    // The width test above matters after a full field: at position 7 the redraw would put its "-"
    // on a seventh cell.
    field.entry_text = first_characters(text, position - 1) + characters_from(text, position + 1);
    redraw_after_deletion(field);
    place_cursor(field);
  }
}

void move_cursor(EntryField& field, const std::string& extended_code) {
  // M steps right, K left, O goes just past the text and G to its start; R switches between
  // overwriting and inserting.
  if (extended_code == "M") {
    if (field.entry_position > length_of(field)) return;
    ++field.entry_position;
  } else if (extended_code == "K") {
    if (field.entry_position <= 1) return;
    --field.entry_position;
  } else if (extended_code == "R") {
    field.overwrite = 1 - field.overwrite;
    // Overwriting gives the shape 6, 7 and inserting 0, 7, so the cursor shows the mode.
    set_cursor_shape(6 * field.overwrite, 7);
    return;
  } else if (extended_code == "O") {
    field.entry_position = length_of(field) + 1;
  } else if (extended_code == "G") {
    field.entry_position = 1;
  } else {
    return;
  }
  place_cursor(field);
}

void type_character(EntryField& field, const std::string& key_text) {
  const int position = field.entry_position;
  // Typing 9 at position 2 of "123" gives "193" when overwriting and "1923" when inserting. The
  // length limit keeps the text within the field: inserting into "123456" gives "192345" and loses
  // the 6.
  field.entry_text = first_characters(field.entry_text, position - 1) + key_text +
                     characters_from_at_most(field.entry_text, position + field.overwrite,
                                             field.entry_width - position);
  locate(std::nullopt, field.entry_column);
  print_text(field.entry_text);
  // The old position is used here, which is the cell right after the typed character.
  locate(std::nullopt, field.entry_column + position);
  ++field.entry_position;
}

}  // namespace

std::string read_entry(int entry_row) {
  EntryField field;
  field.entry_row = entry_row;
  locate(field.entry_row, field.entry_column);
  set_cursor_visible(true);
  set_cursor_shape(6, 7);
  for (;;) {
    const std::string key_text = poll_key();
    // The second character of a longer key text is its extended code; for other keys the code
    // stays empty and matches no branch.
    const std::string extended_code = key_text.size() >= 2 ? key_text.substr(1, 1) : std::string();
    delete_characters(field, key_text, extended_code);
    move_cursor(field, extended_code);
    if (key_text.size() == 1 && key_text[0] == enter) {
      set_cursor_visible(false);
      return field.entry_text;
    }
    if (key_text.size() == 1 && key_text[0] == escape) {
      clear_screen();
      end_program();
    }
    // At position 7 of a six-cell field further digits are dropped, in insert mode too, until the
    // cursor moves back.
    if (!is_entry_character(key_text) || field.entry_position > field.entry_width) continue;
    type_character(field, key_text);
  }
}
