// How much two glyphs look alike, so a font's glyph can be checked against
// the same character in fonts of other designs. Strokes of different weight
// and a small offset still count as alike; a different picture does not.
#pragma once

#include "console/screen/glyphs.h"

// 1 when every ink pixel of each glyph lies within one pixel of ink of the
// other, after the best shift of up to one column and two rows; the smaller
// of the two covered fractions otherwise.
double glyph_likeness(const GlyphRows& a, const GlyphRows& b);
