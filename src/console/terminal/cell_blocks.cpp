#include "console/terminal/cell_blocks.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <vector>

// How a cell of pixels becomes one character.
//
// The characters are the eighth blocks (lower 1/8 to 7/8, left 1/8 to 7/8),
// the four single quadrants and the two diagonal quadrant pairs. Each divides
// the cell into ink and the rest; swapping the two colours gives the
// complementary picture (upper 3/8, right half, three quadrants), so every
// horizontal split at an eighth of the height, every vertical split at a
// pixel column and every quadrant pattern can be shown. Sextants are left out:
// many fonts lack them.
//
// A cell of one colour is a blank in that colour. Otherwise every pair of
// colours present and every shape is tried, with one colour on the ink and
// the other on the rest, and the pair and shape with the least error win. A
// pixel shown in the wrong colour costs 1 / (number of pixels of its colour),
// so losing a colour entirely costs 1 however few pixels it has. That keeps a
// one-pixel line visible: it takes the eighths from its own row to the
// nearer edge of the cell rather than vanishing, so its edge lands in the
// eighth it lies in. Colours are never mixed; a third colour in a cell goes.
//
// Rows are sampled at their centres: pixel row y (0-13) is in the lower k
// eighths when 14 - 1.75 k < y + 0.5.

namespace {

using Mask = std::bitset<cell_width * cell_height>;

struct Shape {
  char32_t glyph;
  Mask ink;
};

template <typename Inside>
Mask mask_of(Inside inside) {
  Mask mask;
  for (int y = 0; y < cell_height; ++y)
    for (int x = 0; x < cell_width; ++x)
      if (inside(x, y)) mask.set(y * cell_width + x);
  return mask;
}

std::vector<Shape> make_shapes() {
  std::vector<Shape> shapes;
  for (int k = 1; k <= 7; ++k)  // ▁ ▂ ▃ ▄ ▅ ▆ ▇
    shapes.push_back({static_cast<char32_t>(0x2580 + k), mask_of([k](int, int y) { return 8 * y + 4 > 112 - 14 * k; })});
  for (int k = 1; k <= 7; ++k)  // ▏ ▎ ▍ ▌ ▋ ▊ ▉
    shapes.push_back({static_cast<char32_t>(0x2590 - k), mask_of([k](int x, int) { return x < k; })});
  const auto upper = [](int y) { return y < cell_height / 2; };
  const auto left = [](int x) { return x < cell_width / 2; };
  shapes.push_back({U'▘', mask_of([&](int x, int y) { return upper(y) && left(x); })});
  shapes.push_back({U'▝', mask_of([&](int x, int y) { return upper(y) && !left(x); })});
  shapes.push_back({U'▖', mask_of([&](int x, int y) { return !upper(y) && left(x); })});
  shapes.push_back({U'▗', mask_of([&](int x, int y) { return !upper(y) && !left(x); })});
  shapes.push_back({U'▚', mask_of([&](int x, int y) { return upper(y) == left(x); })});
  shapes.push_back({U'▞', mask_of([&](int x, int y) { return upper(y) != left(x); })});
  return shapes;
}

const std::vector<Shape>& shapes() {
  static const std::vector<Shape> all = make_shapes();
  return all;
}

}  // namespace

TerminalCell block_for_cell(const CellPixels& pixels) {
  // Most cells of a picture are one colour.
  const std::uint8_t first = pixels[0] & 0x0F;
  if (std::all_of(pixels.begin(), pixels.end(), [first](std::uint8_t p) { return (p & 0x0F) == first; }))
    return {U' ', first, first};

  // The colours present, in order of first appearance, with their pixels.
  std::array<int, 16> slot;
  slot.fill(-1);
  std::array<std::uint8_t, 16> colours{};
  std::array<Mask, 16> where{};
  int present = 0;
  for (int i = 0; i < cell_width * cell_height; ++i) {
    const std::uint8_t colour = pixels[i] & 0x0F;
    if (slot[colour] < 0) {
      slot[colour] = present;
      colours[present++] = colour;
    }
    where[slot[colour]].set(i);
  }
  std::array<double, 16> weight{};
  for (int c = 0; c < present; ++c) weight[c] = 1.0 / static_cast<double>(where[c].count());

  // With colour a on the ink and b on the rest, the error is every colour's
  // weighted pixels on the ink except a's, plus those off the ink except b's.
  // Equal errors (up to rounding) go to the choice with fewer wrong pixels,
  // then to the first tried.
  TerminalCell best{};
  double best_error = 0;
  int best_wrong = 0;
  bool found = false;
  for (const Shape& shape : shapes()) {
    std::array<int, 16> inside{};
    std::array<double, 16> on_ink{}, off_ink{};
    double all_on = 0, all_off = 0;
    for (int c = 0; c < present; ++c) {
      inside[c] = static_cast<int>((where[c] & shape.ink).count());
      on_ink[c] = weight[c] * inside[c];
      off_ink[c] = weight[c] * (static_cast<int>(where[c].count()) - inside[c]);
      all_on += on_ink[c];
      all_off += off_ink[c];
    }
    for (int a = 0; a < present; ++a) {
      for (int b = 0; b < present; ++b) {
        if (a == b) continue;
        const double error = (all_on - on_ink[a]) + (all_off - off_ink[b]);
        const int wrong = cell_width * cell_height - inside[a] - (static_cast<int>(where[b].count()) - inside[b]);
        const bool better = !found || error < best_error - 1e-12 ||
                            (error < best_error + 1e-12 && wrong < best_wrong);
        if (better) {
          best = {shape.glyph, colours[a], colours[b]};
          best_error = error;
          best_wrong = wrong;
          found = true;
        }
      }
    }
  }
  return best;
}

CellPixels cell_pixels(const ScreenModel& model, int row, int column) {
  CellPixels cell{};
  const int x0 = (column - 1) * cell_width;
  const int y0 = (row - 1) * cell_height;
  for (int y = 0; y < cell_height; ++y)
    for (int x = 0; x < cell_width; ++x) cell[y * cell_width + x] = model.pixel(x0 + x, y0 + y);
  return cell;
}
