// The terminal's copy of the graphics screen when it is shown as images:
// the whole picture after a mode switch or a redraw, afterwards only the
// band of cell rows whose pixels changed. The text cells are the canvas's:
// the images leave them clear (sixel) or lie under them (kitty).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "console/screen/screen_model.h"
#include "console/terminal/drawing/canvas.h"
#include "console/terminal/images/image_detection.h"

// What an update sent: the bytes, and the console rows their images cover
// (none when `bytes` is empty).
struct ImageUpdate {
  std::string bytes;
  int first_row = 0;
  int last_row = -1;
};

class ImageScreen {
 public:
  explicit ImageScreen(ImageMode mode) : mode_(mode) {}

  // Bytes that bring the terminal's images up to `model` at `placement`.
  // They move the terminal cursor: the canvas must not count on where it is.
  ImageUpdate update(const ScreenModel& model, Placement placement);

  // Bytes that take the images away where clearing the screen does not.
  std::string clear() const;

  // The terminal's images are gone or unknown; the next update draws all.
  void forget() { shown_.reset(); }

  const ImageMode& mode() const { return mode_; }

 private:
  struct Shown {
    std::array<std::uint8_t, pixel_width * pixel_height> pixels;
    std::array<bool, screen_rows * screen_columns> cell_is_text;
    Placement placement;
  };

  ImageMode mode_;
  std::optional<Shown> shown_;
};

// Whether images at `placement` fit a terminal of `rows` rows: a terminal
// that moves its cursor below an image scrolls when the image reaches its
// last row; some want the whole console shown.
bool images_fit(const ImageMode& mode, Placement placement, int rows);
