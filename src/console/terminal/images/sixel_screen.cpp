/*
 * Keeps a copy of the picture last sent and encodes again just the span from the first to the last
 * changed cell row. The copy is renewed before the bytes are returned, so bytes that are not
 * written call for forget().
 */
#include "console/terminal/images/sixel_screen.h"

#include <algorithm>

namespace {

bool row_changed(const ScreenModel& model, const std::array<std::uint8_t, pixel_width * pixel_height>& pixels,
                 const std::array<bool, screen_rows * screen_columns>& cell_is_text, int row) {
  // The text flags count as well as the pixels, since they decide which cells stay transparent.
  const auto cells = static_cast<std::ptrdiff_t>((row - 1) * screen_columns);
  const auto first_pixel = static_cast<std::ptrdiff_t>((row - 1) * cell_height * pixel_width);
  const auto row_pixels = static_cast<std::ptrdiff_t>(cell_height * pixel_width);
  return !std::equal(pixels.begin() + first_pixel, pixels.begin() + first_pixel + row_pixels,
                     model.pixels.begin() + first_pixel) ||
         !std::equal(cell_is_text.begin() + cells, cell_is_text.begin() + cells + screen_columns,
                     model.cell_is_text.begin() + cells);
}

}  // namespace

std::string SixelScreen::update(const ScreenModel& model, Placement placement) {
  int first = 1;
  int last = screen_rows;
  if (shown_ && shown_->placement == placement) {
    while (first <= screen_rows && !row_changed(model, shown_->pixels, shown_->cell_is_text, first)) ++first;
    // This return also bounds the next loop: a changed row exists, so `last` stops there at the
    // latest.
    if (first > screen_rows) return {};
    while (!row_changed(model, shown_->pixels, shown_->cell_is_text, last)) --last;
  }
  if (!shown_) shown_.emplace();
  shown_->pixels = model.pixels;
  shown_->cell_is_text = model.cell_is_text;
  shown_->placement = placement;
  // With top 2 and rows 3 and 7 changed, the cursor goes to terminal row 5 and rows 3 to 7 are
  // sent.
  return "\x1b[" + std::to_string(placement.top + first) + ';' + std::to_string(placement.left + 1) + 'H' +
         sixel_band(model, cell_, first, last);
}
