/*
 * Carries out the program's text output and cursor calls on the shared screen model. Each public
 * function holds one LockedModel until it returns, and the helpers work on the model it passes
 * them. Characters go through put_character, which paints the cell and moves the cursor on. When a
 * text ends in the bottom-right cell, `pending` records the line change still owed: the next
 * character or line end carries it out, while clear_screen and locate drop it.
 */
#include "console/text_screen.h"

#include <algorithm>

#include "console/screen/glyphs.h"
#include "console/screen/shared_screen.h"

namespace {

// The order of the members matters: `model` refers to what `change` gives, so `change` must be
// constructed first.
struct LockedModel {
  ScreenChange change;
  ScreenModel& model = change.model();
};

void blank_cells(ScreenModel& m, int first_row, int last_row) {
  for (int r = first_row; r <= last_row; ++r)
    for (int c = 1; c <= screen_columns; ++c) m.cell(r, c) = TextCell{' ', m.foreground, m.background};
}

void scroll_up(ScreenModel& m) {
  auto& cells = m.cells;
  std::copy(cells.begin() + screen_columns, cells.end(), cells.begin());
  blank_cells(m, screen_rows, screen_rows);
  // Pixels and text flags move up with the cells, or a cell's character would no longer match what
  // is drawn there. The new bottom row is black drawing, not text.
  if (m.mode == ScreenMode::GraphicsMode) {
    auto& px = m.pixels;
    std::copy(px.begin() + pixel_width * cell_height, px.end(), px.begin());
    std::fill(px.end() - pixel_width * cell_height, px.end(), std::uint8_t{0});
    auto& text = m.cell_is_text;
    std::copy(text.begin() + screen_columns, text.end(), text.begin());
    std::fill(text.end() - screen_columns, text.end(), false);
  }
}

// Column 1 of the next row, scrolling on the last row.
void next_row(ScreenModel& m) {
  m.column = 1;
  if (m.row == screen_rows)
    scroll_up(m);
  else
    ++m.row;
}

void resolve_pending(ScreenModel& m) {
  if (!m.pending) return;
  m.pending = false;
  next_row(m);
}

// With a line change pending this moves twice: on the last row the screen scrolls once for the
// full row and once for the line end itself.
void end_line_locked(ScreenModel& m) {
  resolve_pending(m);
  next_row(m);
}

// The cursor must be on the screen, as the index is not checked.
void paint_cell(ScreenModel& m, std::uint8_t character) {
  const int index = (m.row - 1) * screen_columns + (m.column - 1);
  if (m.mode == ScreenMode::TextMode) {
    m.cells[index] = TextCell{character, m.foreground, m.background};
    return;
  }
  // A character replaces everything drawn in its cell: glyph in the current
  // colour, the rest black.
  paint_glyph(&m.pixel((m.column - 1) * cell_width, (m.row - 1) * cell_height), pixel_width,
              glyph_rows(character), m.foreground, 0);
  // Background 0 matches the black the glyph was just painted on.
  m.cells[index] = TextCell{character, m.foreground, 0};
  m.cell_is_text[index] = true;
}

// Writes one character at the cursor and advances; `last` defers the scroll
// after the bottom-right cell.
void put_character(ScreenModel& m, std::uint8_t character, bool last) {
  resolve_pending(m);
  paint_cell(m, character);
  if (m.column < screen_columns) {
    ++m.column;
  } else if (m.row == screen_rows && last) {
    // The cursor stays on the last column, so the full bottom row remains visible without
    // scrolling.
    m.pending = true;
  } else {
    next_row(m);
  }
}

}  // namespace

void clear_screen() {
  LockedModel locked;
  ScreenModel& m = locked.model;
  blank_cells(m, 1, screen_rows);
  if (m.mode == ScreenMode::GraphicsMode) {
    m.pixels.fill(0);
    m.cell_is_text.fill(false);
  }
  m.row = 1;
  m.column = 1;
  m.pending = false;
}

// Out-of-range values are clamped to the screen: the program never passes
// them, and a clamped cursor keeps every later write on the screen.
void locate(std::optional<int> row, std::optional<int> column) {
  LockedModel locked;
  ScreenModel& m = locked.model;
  // A missing value keeps that coordinate.
  if (row) m.row = std::clamp(*row, 1, screen_rows);
  if (column) m.column = std::clamp(*column, 1, screen_columns);
  m.pending = false;
}

void set_cursor_visible(bool on) {
  LockedModel locked;
  locked.model.cursor_visible = on;
}

void set_cursor_shape(std::optional<int> start, std::optional<int> stop) {
  LockedModel locked;
  CursorShape& shape = locked.model.cursor_shape;
  if (start) shape.start = std::clamp(*start, 0, 7);
  if (stop) shape.stop = std::clamp(*stop, 0, 7);
}

void set_color(int foreground) {
  LockedModel locked;
  // Only the low four bits count: 17 becomes 1.
  locked.model.foreground = static_cast<std::uint8_t>(foreground & 0x0F);
}

void print_text(std::string_view text) {
  LockedModel locked;
  ScreenModel& m = locked.model;
  const int length = static_cast<int>(text.size());
  // A pending position stands for column 1 of the row below.
  const int column = m.pending ? 1 : m.column;
  // A text that fits in a row is not split: 10 characters at column 75 would reach column 84, so
  // they start on the next row. One longer than a row starts at the cursor and wraps. An empty
  // text changes nothing, and a pending line change stays pending.
  if (length <= screen_columns && column + length - 1 > screen_columns) end_line_locked(m);
  for (int i = 0; i < length; ++i)
    put_character(m, static_cast<std::uint8_t>(text[i]), i + 1 == length);
}

void tab_to(int column) {
  LockedModel locked;
  ScreenModel& m = locked.model;
  // Columns past the row's end wrap: 100 becomes 20. Anything outside 1 to 256 becomes 1.
  const int target = (column >= 1 && column <= 256) ? (column - 1) % screen_columns + 1 : 1;
  resolve_pending(m);
  // From column 30, a tab to 20 goes to the next row. The gap is then filled with real blanks,
  // which replace what was in those cells.
  if (m.column > target) end_line_locked(m);
  while (m.column < target) put_character(m, ' ', false);
}

void end_line() {
  LockedModel locked;
  end_line_locked(locked.model);
}
