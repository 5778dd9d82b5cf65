/*
 * Fills a rectangle of window pixels from the palette picture: the source column of each window
 * column is worked out once, and a run of window rows with the same source row is converted once
 * and then copied.
 */
#include "console/window/window_scaler.h"

#include <algorithm>
#include <vector>

void paint_scaled(const Picture& picture, const PixelColours& colours, Rect area, Rect region,
                  std::uint32_t* pixels, int pitch) {
  std::vector<int> columns(static_cast<std::size_t>(std::max(region.width, 0)));
  for (int i = 0; i < region.width; ++i) columns[static_cast<std::size_t>(i)] = picture_line_of(region.x - area.x + i, pixel_width, area.width);
  // Picture rows count from 0, so -1 matches none and the first row is never copied from the null
  // last_row.
  int last_source = -1;
  const std::uint32_t* last_row = nullptr;
  for (int y = region.y; y < region.y + region.height; ++y) {
    // The pitch counts pixels, not bytes: with pitch 800, y 2 and region.x 10 the row starts at
    // element 1610.
    std::uint32_t* row = pixels + static_cast<std::ptrdiff_t>(y) * pitch + region.x;
    const int source = picture_line_of(y - area.y, pixel_height, area.height);
    // Window rows showing the same picture row are copies of the first.
    if (source == last_source) {
      std::copy(last_row, last_row + region.width, row);
      continue;
    }
    const std::uint8_t* picture_row = &picture[static_cast<std::size_t>(source) * pixel_width];
    for (int i = 0; i < region.width; ++i) row[i] = colours[picture_row[columns[static_cast<std::size_t>(i)]] & 0x0F];
    last_source = source;
    last_row = row;
  }
}
