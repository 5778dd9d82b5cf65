#include "console/terminal/terminal_picture.h"

TerminalPicture::TerminalPicture(ColourDepth depth, bool cursor_shapes) : canvas_(depth, cursor_shapes) {}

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
}

std::string TerminalPicture::update(const ScreenModel& model, int rows, int columns, bool whole) {
  // An image reaching the terminal's last row scrolls the screen when the
  // terminal moves its cursor below it: images need a spare row underneath.
  const bool image = image_ && model.mode == ScreenMode::GraphicsMode && rows > screen_rows;
  // Blocks after an image, or an image after blocks: start afresh, so no
  // part of either is left.
  if (image != image_shown_) whole = true;
  image_shown_ = image;
  const Placement placement = centred(rows, columns);
  std::string out = canvas_.update(viewer_.view_of(model, image), placement, whole);
  if (image) {
    if (whole) image_->forget();
    const std::string drawn = image_->update(model, placement);
    if (!drawn.empty()) {
      out += drawn;
      canvas_.forget_cursor();
    }
  }
  return out;
}

std::string TerminalPicture::notice(int rows, int columns) {
  if (image_) image_->forget();
  image_shown_ = false;
  return canvas_.notice(rows, columns);
}
