#include "console/terminal/picture.h"

#include <utility>

TerminalPicture::TerminalPicture(CanvasStyle style, const BlockRules& blocks)
    : canvas_(std::move(style)), viewer_(blocks) {}

void TerminalPicture::use_images(std::optional<ImageMode> mode) {
  if (mode)
    image_.emplace(*mode);
  else
    image_.reset();
  canvas_.set_default_under_images(mode && mode->protocol == ImageProtocol::Kitty);
  forget();
}

void TerminalPicture::forget() {
  canvas_.forget();
  if (image_) image_->forget();
  notice_shown_ = false;
}

std::string TerminalPicture::clear_images() {
  if (!image_) return {};
  image_->forget();
  return image_->clear();
}

std::string TerminalPicture::update(const ScreenModel& model, int rows, int columns, bool whole) {
  // Images where they fit, else blocks.
  bool image = image_ && model.mode == ScreenMode::GraphicsMode;
  const ScreenView* view = &viewer_.view_of(model, image);
  std::optional<Placement> placement = place_console(*view, rows, columns);
  if (image && placement && !images_fit(image_->mode(), *placement, rows)) {
    image = false;
    view = &viewer_.view_of(model, false);
    placement = place_console(*view, rows, columns);
  }
  // Blocks after an image, or an image after blocks: start afresh, so no
  // part of either is left.
  if (image != image_shown_) whole = true;
  if (!placement) {
    std::string out = image_shown_ ? clear_images() : std::string();
    image_shown_ = false;
    if (notice_shown_) return out;
    notice_shown_ = true;
    return out + canvas_.notice(rows, columns, rows_needed(*view));
  }
  notice_shown_ = false;
  // Clearing the screen does not take every terminal's images away.
  std::string out = whole && image_shown_ ? clear_images() : std::string();
  image_shown_ = image;
  out += canvas_.update(*view, *placement, whole);
  if (image) {
    if (whole) image_->forget();
    const ImageUpdate drawn = image_->update(model, *placement);
    if (!drawn.bytes.empty()) {
      out += drawn.bytes;
      canvas_.forget_cursor();
      // Text drawn before an image over it is gone in some terminals; after
      // it, it stays in all.
      if (image_->mode().protocol == ImageProtocol::Sixel)
        out += canvas_.text_again(drawn.first_row, drawn.last_row);
      else
        out += canvas_.cell_again(drawn.first_row, 1);
    }
  }
  return out;
}
