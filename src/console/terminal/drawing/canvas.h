// The terminal's copy of the console: keeps what the terminal shows and turns
// the next view into the bytes that change only what differs (a cell, its
// colours when they change, a cursor move when the next cell is not the one
// after the last). Pure: it returns bytes and writes nothing itself.
//
// Each update starts with an absolute cursor position and its colours, and
// leaves the alternate character set before it ends, so that output of
// another program between two updates (a message, a background job) cannot
// misplace or garble the next one.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "console/terminal/drawing/charset.h"
#include "console/terminal/drawing/colours.h"
#include "console/terminal/drawing/view.h"
#include "console/terminal/facts/cursor_shapes.h"

// How the terminal is written to.
struct CanvasStyle {
  ColourDepth depth = ColourDepth::TrueColour;
  CursorShapes cursor_shapes = CursorShapes::Decscusr;
  TerminalCharset charset;
  // The cursor drawn in the colour of the text under it (OSC 12): some
  // terminals draw it in their own foreground, black on black cells.
  bool cursor_colour = false;
};

// Which console rows are shown, and where the first of them and the
// console's first column are on the terminal (0-based).
struct Placement {
  int top = 0;
  int left = 0;
  int first_row = 1;
  int last_row = screen_rows;
  bool operator==(const Placement&) const = default;
};

class TerminalCanvas {
 public:
  explicit TerminalCanvas(CanvasStyle style);

  // Bytes that make the terminal show `view` at `placement`. `whole` clears
  // the terminal and draws every cell, as after a mode switch; so does the
  // first update and every update after forget() or a change of placement.
  std::string update(const ScreenView& view, Placement placement, bool whole);

  // Bytes that show a short notice instead of the console on a terminal of
  // `rows` x `columns` that is too small for it, which needs `rows_needed`.
  std::string notice(int rows, int columns, int rows_needed);

  // The terminal's contents are unknown (it was used by someone else).
  void forget();

  // Bytes that put the cursor where the shell's next line should go once the
  // program ends: the start of the row under the last one that shows
  // something, or the top left of a screen cleared in the terminal's own
  // colours when nothing shows.
  std::string leave() const;

  void set_colour_depth(ColourDepth depth) { style_.depth = depth; }

  // Something else moved the terminal cursor (an image was drawn).
  void forget_cursor() { at_.reset(); }

  // Cells under an image in the terminal's own colours: Konsole draws an
  // image under the text (kitty's protocol) under any other background too.
  void set_default_under_images(bool on) { default_under_images_ = on; }

  // The cell at (r, c) of the view shown last once more: a change a
  // terminal sees, after which it draws everything anew (kitty redraws
  // nothing for an image alone).
  std::string cell_again(int r, int c);

  // Bytes that ask the terminal `question` without leaving a trace: asked
  // at the start of the console's first row, which is then written again,
  // the cursor put back. A terminal that does not know the question prints
  // part of it, on that row only (autowrap is off).
  std::string ask(std::string_view question);

  // Bytes that write the text cells of console rows `first` to `last` of
  // the view shown last once more, after an image was drawn over them:
  // some terminals blank the text under an image.
  std::string text_again(int first, int last);

 private:
  void move_to(std::string& out, int row, int column);
  // Writes cell (r, c) of `view` at terminal row `row`.
  void write_cell(std::string& out, const ScreenView& view, Placement placement, int r, int c);
  void set_alternate(std::string& out, bool on);

  CanvasStyle style_;
  std::optional<ScreenView> shown_;
  Placement placement_;
  std::optional<std::pair<std::uint8_t, std::uint8_t>> pen_;
  std::optional<std::pair<int, int>> at_;  // terminal cursor, 0-based row and column
  bool alternate_on_ = false;
  std::optional<bool> cursor_on_;
  std::optional<CursorStyle> style_shown_;
  std::optional<std::uint8_t> cursor_colour_shown_;
  bool default_under_images_ = false;
};

// The fewest rows the console may be shown in.
inline constexpr int fewest_rows = screen_rows - 2;

// Where the console goes on a terminal of that size: centred where it fits
// whole. On 24 or 23 rows, one or two rows are left out while nothing that
// matters is lost: blank rows at the bottom, rows without text at the top
// (the chart's first row holds only the upper ends of its two posts), and
// on 23 rows the chart's last row, which holds only the bars' feet. Nothing
// when the view cannot be shown.
std::optional<Placement> place_console(const ScreenView& view, int rows, int columns);

// The rows the view needs: 23 or 24 where place_console can leave rows out.
int rows_needed(const ScreenView& view);
