#include "console/terminal/terminal_picture.h"

#include <utility>

TerminalPicture::TerminalPicture(CanvasStyle style, const BlockRules& blocks)
    : canvas_(std::move(style)), viewer_(blocks) {}

void TerminalPicture::use_sixel(std::optional<CellSize> cell) {
  if (cell)
    image_.emplace(*cell);
  else
    image_.reset();
  forget();
}

void TerminalPicture::forget() {
  canvas_.forget();
  if (image_) image_->forget();
  notice_shown_ = false;
}

std::string TerminalPicture::update(const ScreenModel& model, int rows, int columns, bool whole) {
  // An image reaching the terminal's last row scrolls the screen when the
  // terminal moves its cursor below it: images need a spare row underneath.
  const bool image = image_ && model.mode == ScreenMode::GraphicsMode && rows > screen_rows;
  // Blocks after an image, or an image after blocks: start afresh, so no
  // part of either is left.
  if (image != image_shown_) whole = true;
  const ScreenView& view = viewer_.view_of(model, image);
  const std::optional<Placement> placement = place_console(view, rows, columns);
  if (!placement) {
    if (image_) image_->forget();
    image_shown_ = false;
    if (notice_shown_) return {};
    notice_shown_ = true;
    return canvas_.notice(rows, columns, rows_needed(view));
  }
  notice_shown_ = false;
  image_shown_ = image;
  std::string out = canvas_.update(view, *placement, whole);
  if (image) {
    if (whole) image_->forget();
    const std::string drawn = image_->update(model, *placement);
    if (!drawn.empty()) {
      out += drawn;
      canvas_.forget_cursor();
    }
  }
  return out;
}
