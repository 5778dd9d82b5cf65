/*
 * Turns a ScreenView into escape sequences by comparing it with the last view sent. update() walks
 * the cells in row order, and move_to() and the remembered colours leave out what the terminal
 * already has. The optional members hold what is known of the terminal; an empty one means unknown
 * and forces the sequence to be sent. notice() and forget() empty them, so the next update() draws
 * everything.
 */
#include "console/terminal/terminal_canvas.h"

#include <array>
#include <string_view>

namespace {

// The lead byte tells the length and each further byte carries six bits: U+00FC becomes C3 BC,
// U+2588 becomes E2 96 88.
void append_utf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// The first `limit` characters of a UTF-8 text.
std::string_view first_characters(std::string_view text, int limit) {
  // Stops at the lead byte of the first character too many, so none is cut in half: three
  // characters of "größer" end at byte 4, after both bytes of the ö.
  std::size_t end = 0;
  for (int n = 0; end < text.size(); ++end) {
    if ((static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) continue;
    if (n++ == limit) break;
  }
  return text.substr(0, end);
}

const std::string clear_terminal = "\x1b[0m\x1b[2J";
const std::string hide_cursor = "\x1b[?25l";
const std::string show_cursor = "\x1b[?25h";

}  // namespace

bool fits_console(int rows, int columns) { return rows >= screen_rows && columns >= screen_columns; }

// An odd surplus goes to the bottom and right: 5 spare rows give top 2. Check fits_console()
// first, as a smaller terminal can give negative offsets.
Placement centred(int rows, int columns) { return {(rows - screen_rows) / 2, (columns - screen_columns) / 2}; }

TerminalCanvas::TerminalCanvas(ColourDepth depth, bool cursor_shapes) : depth_(depth), cursor_shapes_(cursor_shapes) {}

void TerminalCanvas::forget() {
  shown_.reset();
  pen_.reset();
  at_.reset();
  cursor_on_.reset();
  style_.reset();
}

void TerminalCanvas::move_to(std::string& out, int row, int column) {
  // Going right in the same row takes a relative move, from column 4 to 7 as ESC [ 3 C. Otherwise
  // the position is absolute and 1-based, so 0, 0 is sent as 1;1.
  if (at_ && at_->first == row && at_->second == column) return;
  if (at_ && at_->first == row && at_->second < column)
    out += "\x1b[" + std::to_string(column - at_->second) + 'C';
  else
    out += "\x1b[" + std::to_string(row + 1) + ';' + std::to_string(column + 1) + 'H';
  at_ = {row, column};
}

std::string TerminalCanvas::update(const ScreenView& view, Placement placement, bool whole) {
  std::string out;
  const bool everything = whole || !shown_ || placement != placement_;
  if (everything) {
    out += clear_terminal;
    // The clearing text also resets the colours, so the pen is unknown; it does not move the
    // cursor, so at_ still holds.
    pen_.reset();
  }
  for (int r = 1; r <= screen_rows; ++r) {
    for (int c = 1; c <= screen_columns; ++c) {
      const TerminalCell& cell = view.cell(r, c);
      // `everything` is true while shown_ is empty, so shown_ is never read without a value.
      if (!everything && cell == shown_->cell(r, c)) continue;
      move_to(out, placement.top + r - 1, placement.left + c - 1);
      const std::pair colours{cell.foreground, cell.background};
      if (pen_ != colours) {
        out += colour_sgr(cell.foreground, cell.background, depth_);
        pen_ = colours;
      }
      append_utf8(out, cell.glyph);
      // Past the last column the terminal may keep the cursor where it is.
      if (c == screen_columns)
        at_.reset();
      else
        ++at_->second;
    }
  }

  const CursorView& cursor = view.cursor;
  if (cursor.visible) {
    // A style that changes while the cursor is hidden is sent once it is visible again.
    if (cursor_shapes_ && style_ != cursor.style) {
      out += "\x1b[" + std::to_string(static_cast<int>(cursor.style)) + " q";
      style_ = cursor.style;
    }
    move_to(out, placement.top + cursor.row - 1, placement.left + cursor.column - 1);
    // An empty cursor_on_ differs from both true and false, so after forget() the state is sent
    // either way.
    if (cursor_on_ != true) out += show_cursor;
  } else if (cursor_on_ != false) {
    out += hide_cursor;
  }
  cursor_on_ = cursor.visible;
  shown_ = view;
  placement_ = placement;
  return out;
}

std::string TerminalCanvas::notice(int rows, int columns) {
  static constexpr std::array<std::string_view, 2> lines = {
      "Das Fenster ist zu klein.",
      "Bitte auf mindestens 80 x 25 Zeichen vergrößern.",
  };
  // Forgetting comes first, because cursor_on_ is then set to what the notice really leaves
  // behind: a hidden cursor.
  forget();
  std::string out = clear_terminal + hide_cursor;
  cursor_on_ = false;
  for (int i = 0; i < rows && i < static_cast<int>(lines.size()); ++i) {
    out += "\x1b[" + std::to_string(i + 1) + ";1H";
    out += first_characters(lines[i], columns);
  }
  return out;
}
