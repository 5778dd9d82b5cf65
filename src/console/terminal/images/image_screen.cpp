#include "console/terminal/images/image_screen.h"

#include <algorithm>
#include <numeric>

#include "console/terminal/images/kitty_image.h"
#include "console/terminal/images/sixel_image.h"

namespace {

// kitty image ids, one for each console row: 1 to 25 after this.
constexpr int first_kitty_id = 4600;

bool row_changed(const ScreenModel& model, const std::array<std::uint8_t, pixel_width * pixel_height>& pixels,
                 const std::array<bool, screen_rows * screen_columns>& cell_is_text, int row) {
  const auto cells = static_cast<std::ptrdiff_t>((row - 1) * screen_columns);
  const auto first_pixel = static_cast<std::ptrdiff_t>((row - 1) * cell_height * pixel_width);
  const auto row_pixels = static_cast<std::ptrdiff_t>(cell_height * pixel_width);
  return !std::equal(pixels.begin() + first_pixel, pixels.begin() + first_pixel + row_pixels,
                     model.pixels.begin() + first_pixel) ||
         !std::equal(cell_is_text.begin() + cells, cell_is_text.begin() + cells + screen_columns,
                     model.cell_is_text.begin() + cells);
}

std::string move_to(Placement placement, int row) {
  return "\x1b[" + std::to_string(placement.top + row - placement.first_row + 1) + ';' +
         std::to_string(placement.left + 1) + 'H';
}

}  // namespace

bool images_fit(const ImageMode& mode, Placement placement, int rows) {
  if (mode.whole_console_only && (placement.first_row != 1 || placement.last_row != screen_rows)) return false;
  return mode.image_keeps_cursor || placement.top + placement.last_row - placement.first_row + 1 < rows;
}

std::string ImageScreen::clear() const {
  return mode_.protocol == ImageProtocol::Kitty ? std::string(kitty_delete_all) : std::string();
}

ImageUpdate ImageScreen::update(const ScreenModel& model, Placement placement) {
  int first = placement.first_row;
  int last = placement.last_row;
  if (shown_ && shown_->placement == placement) {
    while (first <= last && !row_changed(model, shown_->pixels, shown_->cell_is_text, first)) ++first;
    if (first > last) return {};
    while (!row_changed(model, shown_->pixels, shown_->cell_is_text, last)) --last;
  }
  if (!shown_) shown_.emplace();
  shown_->pixels = model.pixels;
  shown_->cell_is_text = model.cell_is_text;
  shown_->placement = placement;

  ImageUpdate drawn{{}, first, last};
  if (mode_.protocol == ImageProtocol::Kitty) {
    const CellScaling scaling(mode_.cell);
    for (int row = first; row <= last; ++row)
      drawn.bytes += move_to(placement, row) + kitty_row(model, scaling, row, first_kitty_id + row);
    return drawn;
  }
  // With DECSET 8452 the cursor stays on the image's last row; it is reset
  // at once, so nothing of it outlives the image.
  const bool keep_cursor = mode_.image_keeps_cursor;
  const auto band = [&](int top, int bottom) {
    drawn.bytes += move_to(placement, top) + (keep_cursor ? "\x1b[?8452h" : "") +
                   sixel_band(model, mode_.cell, top, bottom) + (keep_cursor ? "\x1b[?8452l" : "");
  };
  // A terminal counts an image in whole sixel rows of 6 pixels: some paint
  // what the last one holds past the image black (over the row below), and
  // one down to the screen's last row scrolls it. Others keep images per
  // cell, and an image over part of a cell takes the rest of it. So a band
  // is whole cell rows that make whole sixel rows, downwards from the first
  // changed row, upwards from the last row shown; where the rows above
  // remain (all of the picture, say), they go first, as a band of their
  // own, which the one below then covers where it runs over.
  const int multiple = 6 / std::gcd(mode_.cell.height, 6);
  const int count = (last - first + multiple) / multiple * multiple;
  const int bottom = std::min(first + count - 1, placement.last_row);
  const int top = std::max(bottom - count + 1, placement.first_row);
  const int split = bottom - (bottom - top + 1) / multiple * multiple + 1;
  if (top < split) band(top, split - 1);
  band(split, bottom);
  drawn.first_row = top;
  drawn.last_row = bottom;
  return drawn;
}
