/*
 * Produces the 640 x 350 picture from a screen model: graphics mode copies the pixel plane, text
 * mode paints the 25 x 80 cells through paint_glyph.
 */
#include "console/screen/picture.h"

#include "console/screen/glyphs.h"

void render_picture(const ScreenModel& model, Picture& picture) {
  if (model.mode == ScreenMode::GraphicsMode) {
    picture = model.pixels;
    return;
  }
  for (int r = 1; r <= screen_rows; ++r) {
    for (int c = 1; c <= screen_columns; ++c) {
      const TextCell& cell = model.cell(r, c);
      // The stride is the whole picture's width, so each glyph row lands one scan line lower. Row
      // 25, column 80 starts at 336 * 640 + 632 = 215672.
      paint_glyph(&picture[(r - 1) * cell_height * pixel_width + (c - 1) * cell_width], pixel_width,
                  glyph_rows(cell.character), cell.foreground, cell.background);
    }
  }
}

const std::array<Rgb, 16>& ega_palette() {
  static const std::array<Rgb, 16> palette{{
      {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
      {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
      {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
      {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF},
  }};
  return palette;
}
