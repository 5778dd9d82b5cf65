// What the terminal should show for a state of the console: 80 x 25 cells
// and the cursor. Built from a copy of the model, so the program thread is
// never held up by the terminal.
#pragma once

#include <array>

#include "console/screen/screen_model.h"
#include "console/terminal/drawing/cell.h"
#include "console/terminal/drawing/cell_blocks.h"

// DECSCUSR values; the PC cursor blinks.
enum class CursorStyle { BlinkingBlock = 1, BlinkingUnderline = 3 };

struct CursorView {
  bool visible = false;
  int row = 1;
  int column = 1;
  CursorStyle style = CursorStyle::BlinkingUnderline;
  bool operator==(const CursorView&) const = default;
};

struct ScreenView {
  std::array<TerminalCell, screen_rows * screen_columns> cells{};
  // Cells that show text (every cell in text mode), not drawing.
  std::array<bool, screen_rows * screen_columns> is_text{};
  // Cells an image lies over, and rows where it shows more than black.
  std::array<bool, screen_rows * screen_columns> under_image{};
  std::array<bool, screen_rows> drawn_by_image{};
  CursorView cursor;

  TerminalCell& cell(int r, int c) { return cells[(r - 1) * screen_columns + (c - 1)]; }
  const TerminalCell& cell(int r, int c) const { return cells[(r - 1) * screen_columns + (c - 1)]; }
};

ScreenView view_of(const ScreenModel& model, const BlockRules& rules = {});

// Builds the views of successive models, working a graphics cell's block
// character out again only when its pixels changed: during the chart's
// animation few cells change from one frame to the next.
class ScreenViewer {
 public:
  explicit ScreenViewer(const BlockRules& rules = {}) : rules_(rules) {}
  // `image_on_top`: the graphics screen's drawing is shown as an image over
  // the cells, which are then black blanks under it; printed text stays text.
  const ScreenView& view_of(const ScreenModel& model, bool image_on_top = false);

 private:
  BlockRules rules_;
  ScreenView view_;
  std::array<CellPixels, screen_rows * screen_columns> blocks_{};  // pixels behind each block cell
  std::array<bool, screen_rows * screen_columns> is_block_{};
};

// A PC cursor shape (first and last scan line of 8) as the nearest terminal
// cursor: half the cell or more is a block, less an underline.
CursorStyle cursor_style(CursorShape shape);
