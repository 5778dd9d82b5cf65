#include "console/terminal/drawing/canvas.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace {

const std::string clear_terminal = "\x1b[0m\x1b[2J";
const std::string hide_cursor = "\x1b[?25l";
const std::string show_cursor = "\x1b[?25h";

// The first `limit` columns of a text in the terminal's character set.
std::string_view first_columns(std::string_view text, int limit, bool utf8) {
  std::size_t end = 0;
  for (int n = 0; end < text.size(); ++end) {
    if (utf8 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) continue;
    if (n++ == limit) break;
  }
  return text.substr(0, end);
}

std::string cursor_shape_sequence(CursorShapes shapes, CursorStyle style) {
  switch (shapes) {
    case CursorShapes::Decscusr: return "\x1b[" + std::to_string(static_cast<int>(style)) + " q";
    // The Linux console's own sizes: 2 an underline, 6 the whole cell.
    case CursorShapes::LinuxConsole: return style == CursorStyle::BlinkingBlock ? "\x1b[?6c" : "\x1b[?2c";
    case CursorShapes::None: break;
  }
  return {};
}

std::string cursor_colour_sequence(std::uint8_t colour) {
  static constexpr char digits[] = "0123456789abcdef";
  std::string sequence = "\x1b]12;rgb:";
  const Rgb rgb = ega_palette()[colour];
  for (const std::uint8_t part : {rgb.r, rgb.g, rgb.b}) {
    sequence += digits[part >> 4];
    sequence += digits[part & 15];
    sequence += '/';
  }
  sequence.back() = '\a';
  return sequence;
}

bool row_is_blank(const ScreenView& view, int r) {
  if (view.drawn_by_image[static_cast<std::size_t>(r - 1)]) return false;
  for (int c = 1; c <= screen_columns; ++c)
    if (view.cell(r, c).glyph != U' ' || view.cell(r, c).background != 0) return false;
  return true;
}

bool row_holds_text(const ScreenView& view, int r) {
  for (int c = 1; c <= screen_columns; ++c)
    if (view.is_text[(r - 1) * screen_columns + (c - 1)] && view.cell(r, c).glyph != U' ') return true;
  return false;
}

// The frame's sides: one pixel column at the cell's edge, which PuTTY
// paints over with a neighbour that has other attributes.
bool thin_side(char32_t glyph) { return glyph == U'\u258F' || glyph == U'\u2595'; }

// A blank shows only its background, so its foreground is free: beside a
// thin side on the same background it takes the side's, so the terminal
// sees no change of attributes there; elsewhere it carries on that of the
// cell before, which saves colour changes. It depends on the view alone, so
// what the terminal holds never depends on the frames before.
void blend_blank_foregrounds(ScreenView& view) {
  for (int r = 1; r <= screen_rows; ++r)
    for (int c = 1; c <= screen_columns; ++c) {
      TerminalCell& cell = view.cell(r, c);
      if (cell.glyph != U' ') continue;
      if (c < screen_columns && thin_side(view.cell(r, c + 1).glyph) &&
          view.cell(r, c + 1).background == cell.background)
        cell.foreground = view.cell(r, c + 1).foreground;
      else if (c > 1 && view.cell(r, c - 1).background == cell.background)
        cell.foreground = view.cell(r, c - 1).foreground;
    }
}

bool cursor_on_row(const ScreenView& view, int r) { return view.cursor.visible && view.cursor.row == r; }

// The console rows a terminal `short_by` rows too low shows, if it can
// show this view: blank rows at the bottom first (the form never uses its
// last two), else rows without text at the top (the chart's first holds
// only the upper ends of its two posts); two rows short, a bottom row
// without text may go too (the chart's last holds only the bars' feet).
std::optional<std::pair<int, int>> rows_shown(const ScreenView& view, int short_by) {
  const auto top_may_go = [&](int count) {
    for (int r = 1; r <= count; ++r)
      if (row_holds_text(view, r) || cursor_on_row(view, r)) return false;
    return true;
  };
  const auto bottom_may_go = [&](int count, bool blank) {
    for (int r = screen_rows - count + 1; r <= screen_rows; ++r)
      if (cursor_on_row(view, r) || (blank ? !row_is_blank(view, r) : row_holds_text(view, r))) return false;
    return true;
  };
  for (int top = 0; top <= short_by; ++top)
    if (bottom_may_go(short_by - top, true) && top_may_go(top))
      return std::pair{top + 1, screen_rows - (short_by - top)};
  if (short_by == 2 && top_may_go(1) && bottom_may_go(1, false)) return std::pair{2, screen_rows - 1};
  return std::nullopt;
}

}  // namespace

std::optional<Placement> place_console(const ScreenView& view, int rows, int columns) {
  if (columns < screen_columns) return std::nullopt;
  const int left = (columns - screen_columns) / 2;
  if (rows >= screen_rows) return Placement{(rows - screen_rows) / 2, left};
  if (rows < fewest_rows) return std::nullopt;
  const auto shown = rows_shown(view, screen_rows - rows);
  if (!shown) return std::nullopt;
  return Placement{0, left, shown->first, shown->second};
}

int rows_needed(const ScreenView& view) {
  for (int rows = fewest_rows; rows < screen_rows; ++rows)
    if (rows_shown(view, screen_rows - rows)) return rows;
  return screen_rows;
}

TerminalCanvas::TerminalCanvas(CanvasStyle style) : style_(std::move(style)) {}

void TerminalCanvas::forget() {
  shown_.reset();
  pen_.reset();
  at_.reset();
  cursor_on_.reset();
  style_shown_.reset();
  cursor_colour_shown_.reset();
}

std::string TerminalCanvas::leave() const {
  if (!shown_) return {};
  int row = 0;
  for (int r = placement_.first_row; r <= placement_.last_row; ++r)
    if (!row_is_blank(*shown_, r)) row = placement_.top + r - placement_.first_row + 1;
  // A blank console goes in the terminal's own colours, as it was before.
  if (row == 0) return clear_terminal + "\x1b[H";
  return "\x1b[" + std::to_string(row + 1) + ";1H";
}

void TerminalCanvas::move_to(std::string& out, int row, int column) {
  if (at_ && at_->first == row && at_->second == column) return;
  if (at_ && at_->first == row && at_->second < column)
    out += "\x1b[" + std::to_string(column - at_->second) + 'C';
  else
    out += "\x1b[" + std::to_string(row + 1) + ';' + std::to_string(column + 1) + 'H';
  at_ = {row, column};
}

void TerminalCanvas::set_alternate(std::string& out, bool on) {
  if (alternate_on_ == on) return;
  out += on ? style_.charset.alternate().enter : style_.charset.alternate().leave;
  alternate_on_ = on;
}

void TerminalCanvas::write_cell(std::string& out, const ScreenView& view, Placement placement, int r, int c) {
  const TerminalCell& cell = view.cell(r, c);
  move_to(out, placement.top + r - placement.first_row, placement.left + c - 1);
  // The terminal's own colours are no palette pair: this one stands for them.
  constexpr std::pair<std::uint8_t, std::uint8_t> terminal_colours{0xFF, 0xFF};
  const bool own = default_under_images_ && view.under_image[(r - 1) * screen_columns + (c - 1)];
  const std::pair colours = own ? terminal_colours : std::pair{cell.foreground, cell.background};
  if (pen_ != colours) {
    out += own ? std::string("\x1b[0m") : colour_sgr(cell.foreground, cell.background, style_.depth);
    pen_ = colours;
  }
  const CellBytes bytes = style_.charset.cell(cell.glyph);
  set_alternate(out, bytes.alternate);
  out += bytes.bytes;
  // Past the last column the terminal may keep the cursor where it is.
  if (c == screen_columns)
    at_.reset();
  else
    ++at_->second;
}

std::string TerminalCanvas::cell_again(int r, int c) {
  std::string out;
  if (!shown_ || r < placement_.first_row || r > placement_.last_row) return out;
  pen_.reset();
  at_.reset();
  write_cell(out, *shown_, placement_, r, c);
  set_alternate(out, false);
  return out;
}

std::string TerminalCanvas::ask(std::string_view question) {
  if (!shown_) return std::string(question);
  const int row = placement_.top;
  std::string out = "\x1b[" + std::to_string(row + 1) + ";1H" + std::string(question);
  // Beside the console the row is blank in the terminal's own colours.
  out += "\x1b[0m\x1b[2K";
  pen_.reset();
  at_.reset();
  for (int c = 1; c <= screen_columns; ++c) write_cell(out, *shown_, placement_, placement_.first_row, c);
  set_alternate(out, false);
  const CursorView& cursor = shown_->cursor;
  if (cursor_on_ == true)
    move_to(out, placement_.top + cursor.row - placement_.first_row, placement_.left + cursor.column - 1);
  return out;
}

std::string TerminalCanvas::text_again(int first, int last) {
  std::string out;
  if (!shown_) return out;
  pen_.reset();
  at_.reset();
  for (int r = std::max(first, placement_.first_row); r <= std::min(last, placement_.last_row); ++r)
    for (int c = 1; c <= screen_columns; ++c)
      if (shown_->is_text[(r - 1) * screen_columns + (c - 1)] && shown_->cell(r, c).glyph != U' ')
        write_cell(out, *shown_, placement_, r, c);
  set_alternate(out, false);
  return out;
}

std::string TerminalCanvas::update(const ScreenView& given, Placement placement, bool whole) {
  ScreenView view = given;
  blend_blank_foregrounds(view);
  std::string out;
  const bool everything = whole || !shown_ || placement != placement_;
  if (everything) out += clear_terminal;
  // Whatever happened on the terminal since the last update: the first move
  // is absolute and the first cell sets its colours.
  pen_.reset();
  at_.reset();
  for (int r = placement.first_row; r <= placement.last_row; ++r)
    for (int c = 1; c <= screen_columns; ++c)
      if (everything || view.cell(r, c) != shown_->cell(r, c)) write_cell(out, view, placement, r, c);
  set_alternate(out, false);

  const CursorView& cursor = view.cursor;
  const bool cursor_moved = !shown_ || everything || !out.empty() || cursor.row != shown_->cursor.row ||
                            cursor.column != shown_->cursor.column;
  const bool cursor_shown = cursor.visible && cursor.row >= placement.first_row && cursor.row <= placement.last_row;
  if (cursor_shown) {
    if (style_.cursor_shapes != CursorShapes::None && style_shown_ != cursor.style) {
      out += cursor_shape_sequence(style_.cursor_shapes, cursor.style);
      style_shown_ = cursor.style;
    }
    // The PC draws the cursor in the colour of the cell's own text.
    const std::uint8_t colour = given.cell(cursor.row, cursor.column).foreground;
    if (style_.cursor_colour && cursor_colour_shown_ != colour) {
      out += cursor_colour_sequence(colour);
      cursor_colour_shown_ = colour;
    }
    if (cursor_moved || cursor_on_ != true)
      move_to(out, placement.top + cursor.row - placement.first_row, placement.left + cursor.column - 1);
    if (cursor_on_ != true) out += show_cursor;
  } else if (cursor_on_ != false) {
    out += hide_cursor;
  }
  cursor_on_ = cursor_shown;
  shown_ = view;
  placement_ = placement;
  return out;
}

std::string TerminalCanvas::notice(int rows, int columns, int rows_needed) {
  const std::array<std::string, 3> lines = {
      "Das Fenster ist zu klein.",
      "Jetzt " + std::to_string(columns) + " x " + std::to_string(rows) + ", nötig " + std::to_string(screen_columns) +
          " x " + std::to_string(rows_needed) + " Zeichen.",
      "Strg+C beendet.",
  };
  forget();
  std::string out = clear_terminal + hide_cursor;
  cursor_on_ = false;
  for (int i = 0; i < rows && i < static_cast<int>(lines.size()); ++i) {
    out += "\x1b[" + std::to_string(i + 1) + ";1H";
    out += first_columns(style_.charset.text(lines[i]), columns, style_.charset.is_utf8());
  }
  return out;
}
