/*
 * Turns a screen model into one colour number per pixel and supplies the table that maps those
 * numbers to RGB. Graphics mode copies the stored pixels whole; text mode redraws each cell from
 * its glyph, foreground where a bit is set and background elsewhere.
 */
#include "console/picture.h"

#include "console/glyphs.h"

void render_picture(const ScreenModel& model, Picture& picture) {
  if (model.mode == ScreenMode::GraphicsMode) {
    picture = model.pixels;
    return;
  }
  for (int r = 1; r <= screen_rows; ++r) {
    for (int c = 1; c <= screen_columns; ++c) {
      const TextCell& cell = model.cell(r, c);
      const GlyphRows& glyph = glyph_rows(cell.character);
      const int x0 = (c - 1) * cell_width;
      const int y0 = (r - 1) * cell_height;
      for (int gy = 0; gy < cell_height; ++gy) {
        // Row 2, column 3 gives x0 = 16 and y0 = 14, so its top line starts at 14 * 640 + 16 =
        // 8976.
        std::uint8_t* row = &picture[(y0 + gy) * pixel_width + x0];
        for (int gx = 0; gx < cell_width; ++gx)
          row[gx] = (glyph[gy] & (0x80 >> gx)) ? cell.foreground : cell.background;
      }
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
