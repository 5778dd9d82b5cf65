/*
 * Scores two glyphs by laying both on a larger bit plane, trying the second at 15 offsets and
 * keeping the best score. At each offset the ink of either glyph is tested against the other's ink
 * thickened by one pixel.
 */
#include "glyph_likeness.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>

namespace {

constexpr int max_dx = 1;
constexpr int max_dy = 2;
constexpr int margin = max_dy + 1;  // room for shift and spread
constexpr int rows = 14 + 2 * margin;
using Plane = std::array<std::uint16_t, rows>;  // glyph bits placed mid-word

// Shifts left by 5, 4 or 3 for dx -1, 0 or 1, which leaves at least three free bits on either
// side, so spreading loses no ink.
Plane placed(const GlyphRows& glyph, int dx, int dy) {
  Plane plane{};
  for (int y = 0; y < 14; ++y)
    plane[y + margin + dy] = static_cast<std::uint16_t>(glyph[y] << (4 - dx));
  return plane;
}

// Every pixel within one pixel (8 directions) of ink.
Plane spread(const Plane& plane) {
  Plane wide{};
  for (int y = 0; y < rows; ++y)
    wide[y] = static_cast<std::uint16_t>(plane[y] | plane[y] << 1 | plane[y] >> 1);
  Plane out{};
  for (int y = 0; y < rows; ++y)
    out[y] = static_cast<std::uint16_t>(wide[y] | (y > 0 ? wide[y - 1] : 0) | (y + 1 < rows ? wide[y + 1] : 0));
  return out;
}

// Blank ink scores 0, so a blank glyph matches nothing, not even another blank.
double covered_fraction(const Plane& ink, const Plane& near) {
  int total = 0, covered = 0;
  for (int y = 0; y < rows; ++y) {
    total += std::popcount(ink[y]);
    covered += std::popcount(static_cast<std::uint16_t>(ink[y] & near[y]));
  }
  return total == 0 ? 0.0 : static_cast<double>(covered) / total;
}

}  // namespace

double glyph_likeness(const GlyphRows& a, const GlyphRows& b) {
  const Plane pa = placed(a, 0, 0);
  const Plane near_a = spread(pa);
  double best = 0.0;
  for (int dx = -max_dx; dx <= max_dx; ++dx)
    for (int dy = -max_dy; dy <= max_dy; ++dy) {
      const Plane pb = placed(b, dx, dy);
      // A glyph lying inside a larger one is fully covered itself; the larger one's uncovered ink
      // lowers the score.
      best = std::max(best, std::min(covered_fraction(pa, spread(pb)), covered_fraction(pb, near_a)));
    }
  return best;
}
