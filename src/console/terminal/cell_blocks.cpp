#include "console/terminal/cell_blocks.h"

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

struct ColourPixels {
  std::uint8_t colour;
  Mask where;
  double weight;  // of one of its pixels shown wrong
};

}  // namespace

TerminalCell block_for_cell(const CellPixels& pixels) {
  std::vector<ColourPixels> present;
  for (int i = 0; i < cell_width * cell_height; ++i) {
    auto it = present.begin();
    while (it != present.end() && it->colour != pixels[i]) ++it;
    if (it == present.end()) it = present.insert(present.end(), {pixels[i], Mask{}, 0.0});
    it->where.set(i);
  }
  if (present.size() == 1) return {U' ', present[0].colour, present[0].colour};
  for (auto& p : present) p.weight = 1.0 / static_cast<double>(p.where.count());

  TerminalCell best{};
  double best_error = 0;
  bool found = false;
  for (const Shape& shape : shapes()) {
    for (const auto& on_ink : present) {
      for (const auto& off_ink : present) {
        if (on_ink.colour == off_ink.colour) continue;
        double error = 0;
        for (const auto& p : present) {
          if (p.colour != on_ink.colour) error += p.weight * static_cast<double>((p.where & shape.ink).count());
          if (p.colour != off_ink.colour) error += p.weight * static_cast<double>((p.where & ~shape.ink).count());
        }
        if (!found || error < best_error) {
          best = {shape.glyph, on_ink.colour, off_ink.colour};
          best_error = error;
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
