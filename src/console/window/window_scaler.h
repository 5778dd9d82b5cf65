// The picture scaled nearest-neighbour into the window's pixels by the rule
// of picture_line_of, counted from the area's corner. Any part
// of the window can be painted again on its own with exactly the pixels a
// whole repaint gives it, so a blink repaints only the cursor's cell.
#pragma once

#include <array>
#include <cstdint>

#include "console/screen/picture.h"
#include "console/window/window_layout.h"

// One 32-bit pixel value per palette colour, in the window's pixel format.
using PixelColours = std::array<std::uint32_t, 16>;

// Paints `region` (window pixels, inside `area`) into `pixels`, a window of
// `pitch` pixels per row.
void paint_scaled(const Picture& picture, const PixelColours& colours, Rect area, Rect region,
                  std::uint32_t* pixels, int pitch);
