// The terminal's copy of the graphics screen when it is shown as sixel
// images: the whole picture after a mode switch or a redraw, afterwards only
// the band of cell rows whose pixels changed. The text cells are the
// canvas's: it writes them (and blanks under the image) first, the image
// goes on top, leaving the text cells clear.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "console/screen_model.h"
#include "console/terminal/images/sixel_image.h"
#include "console/terminal/terminal_canvas.h"

class SixelScreen {
 public:
  explicit SixelScreen(CellSize cell) : cell_(cell) {}

  // Bytes that bring the terminal's image up to `model` at `placement`. They
  // move the terminal cursor: the canvas must not count on where it is.
  std::string update(const ScreenModel& model, Placement placement);

  // The terminal's image is gone or unknown; the next update draws it all.
  void forget() { shown_.reset(); }

 private:
  struct Shown {
    std::array<std::uint8_t, pixel_width * pixel_height> pixels;
    std::array<bool, screen_rows * screen_columns> cell_is_text;
    Placement placement;
  };

  CellSize cell_;
  std::optional<Shown> shown_;
};
