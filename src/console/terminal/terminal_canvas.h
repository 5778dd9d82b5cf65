// The terminal's copy of the console: keeps what the terminal shows and turns
// the next view into the bytes that change only what differs (a cell, its
// colours when they change, a cursor move when the next cell is not the one
// after the last). Pure: it returns bytes and writes nothing itself.
#pragma once

#include <optional>
#include <string>
#include <utility>

#include "console/terminal/terminal_colours.h"
#include "console/terminal/terminal_view.h"

// Where the console's top-left cell is on the terminal, 0-based.
struct Placement {
  int top = 0;
  int left = 0;
  bool operator==(const Placement&) const = default;
};

class TerminalCanvas {
 public:
  // `cursor_shapes`: the terminal takes DECSCUSR.
  TerminalCanvas(ColourDepth depth, bool cursor_shapes);

  // Bytes that make the terminal show `view` at `placement`. `whole` clears
  // the terminal and draws every cell, as after a mode switch; so does the
  // first update and every update after forget() or a change of placement.
  std::string update(const ScreenView& view, Placement placement, bool whole);

  // Bytes that show a short notice instead of the console on a terminal of
  // `rows` x `columns` that is too small for it.
  std::string notice(int rows, int columns);

  // The terminal's contents are unknown (it was used by someone else).
  void forget();

  // Something else moved the terminal cursor (an image was drawn).
  void forget_cursor() { at_.reset(); }

 private:
  void move_to(std::string& out, int row, int column);

  ColourDepth depth_;
  bool cursor_shapes_;
  std::optional<ScreenView> shown_;
  Placement placement_;
  std::optional<std::pair<std::uint8_t, std::uint8_t>> pen_;
  std::optional<std::pair<int, int>> at_;  // terminal cursor, 0-based row and column
  std::optional<bool> cursor_on_;
  std::optional<CursorStyle> style_;
};

// True when a terminal of that size can show the whole console.
bool fits_console(int rows, int columns);

// The console centred on a terminal of that size.
Placement centred(int rows, int columns);
