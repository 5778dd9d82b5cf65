// The 256 code page 437 characters as 8 x 14 bitmaps: 14 rows per glyph, top
// row first, the most significant bit of a row is its leftmost pixel.
#pragma once

#include <array>
#include <cstdint>

using GlyphRows = std::array<std::uint8_t, 14>;

const GlyphRows& glyph_rows(std::uint8_t code);
