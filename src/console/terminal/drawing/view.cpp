/*
 * Walks the whole screen and fills each cell in one of three ways: a black blank under an image, a
 * block character made from its pixels, or plain text. The view and the pixels behind its blocks
 * outlive the call, so the state left by one model decides what is worked out for the next.
 */
#include "console/terminal/drawing/view.h"

#include <algorithm>

#include "console/terminal/drawing/cell_blocks.h"
#include "console/text/cp437.h"

namespace {

TerminalCell text_cell(const TextCell& cell) { return {cp437_to_unicode(cell.character), cell.foreground, cell.background}; }

}  // namespace

CursorStyle cursor_style(CursorShape shape) {
  // A start below the stop wraps round the cell on a PC: it covers most of it.
  const bool large = shape.start > shape.stop || shape.stop - shape.start + 1 >= 4;
  return large ? CursorStyle::BlinkingBlock : CursorStyle::BlinkingUnderline;
}

// Returns a copy, since the temporary viewer and its view end with this statement.
ScreenView view_of(const ScreenModel& model, const BlockRules& rules) { return ScreenViewer(rules).view_of(model); }

// The reference is to the viewer's own view, which the next call overwrites.
const ScreenView& ScreenViewer::view_of(const ScreenModel& model, bool image_on_top) {
  const bool graphics = model.mode == ScreenMode::GraphicsMode;
  for (int r = 1; r <= screen_rows; ++r) {
    view_.drawn_by_image[static_cast<std::size_t>(r - 1)] = false;
    for (int c = 1; c <= screen_columns; ++c) {
      const int index = (r - 1) * screen_columns + (c - 1);
      view_.under_image[index] = graphics && !model.cell_is_text[index] && image_on_top;
      // A printed character in graphics mode stays real text (readable and
      // copyable); its cell's background is black there.
      if (graphics && !model.cell_is_text[index] && image_on_top) {
        view_.cell(r, c) = TerminalCell{U' ', 0, 0};
        const CellPixels pixels = cell_pixels(model, r, c);
        if (std::any_of(pixels.begin(), pixels.end(), [](std::uint8_t p) { return p != 0; }))
          view_.drawn_by_image[static_cast<std::size_t>(r - 1)] = true;
        // The blank replaced any block character here, so the remembered pixels must not match
        // later, or the cell would stay blank once the image is gone.
        is_block_[index] = false;
        view_.is_text[index] = false;
      } else if (graphics && !model.cell_is_text[index]) {
        const CellPixels pixels = cell_pixels(model, r, c);
        if (!is_block_[index] || pixels != blocks_[index]) {
          view_.cell(r, c) = block_for_cell(pixels, rules_);
          blocks_[index] = pixels;
          is_block_[index] = true;
        }
        view_.is_text[index] = false;
      } else {
        view_.cell(r, c) = text_cell(model.cells[index]);
        is_block_[index] = false;
        view_.is_text[index] = true;
      }
    }
  }
  // The model's position is clamped to the screen, so a row of 0 becomes 1.
  view_.cursor = {!graphics && model.cursor_visible, std::clamp(model.row, 1, screen_rows),
                  std::clamp(model.column, 1, screen_columns), cursor_style(model.cursor_shape)};
  return view_;
}
