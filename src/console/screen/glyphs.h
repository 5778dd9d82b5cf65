// The 256 code page 437 characters as 8 x 14 bitmaps: 14 rows per glyph, top
// row first, the most significant bit of a row is its leftmost pixel.
#pragma once

#include <array>
#include <cstdint>

using GlyphRows = std::array<std::uint8_t, 14>;

const GlyphRows& glyph_rows(std::uint8_t code);

// Paints a glyph into an 8 x 14 block of colour numbers whose rows lie
// `stride` apart: ink where the glyph has a pixel, paper elsewhere.
inline void paint_glyph(std::uint8_t* top_left, int stride, const GlyphRows& glyph, std::uint8_t ink,
                        std::uint8_t paper) {
  for (int y = 0; y < 14; ++y)
    for (int x = 0; x < 8; ++x) top_left[y * stride + x] = (glyph[y] & (0x80 >> x)) ? ink : paper;
}
