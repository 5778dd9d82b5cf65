#include "console/terminal/drawing/cell_blocks.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <cmath>
#include <optional>
#include <span>
#include <vector>

#include "console/terminal/drawing/charset.h"

// How a cell of pixels becomes one character.
//
// Each character of a block set divides the cell into ink and the rest; with
// the two colours swapped it shows the complementary picture as well. Every
// pair of colours present and every shape is tried, with one colour on the
// ink and the other on the rest, and the pair and shape with the least error
// win. A pixel shown in the wrong colour costs 1 / (number of pixels of its
// colour), so losing a colour entirely costs 1 however few pixels it has:
// small features stay visible. Colours are never mixed; a third colour in a
// cell goes.
//
// Thin lines get a rule of their own. A colour whose pixels in the cell lie
// on one pixel row or one pixel column (or on one row and one column, where
// two lines of it cross: then the longer counts) is a line there. It can only
// be shown as the thinnest character of its direction nearest to it (the
// upper or lower eighth, the left or right eighth; in a set without those,
// its halves or its line characters), never as the rest of a shape. So every
// one-pixel line looks equally thin wherever it falls in the cell, and a
// line never floods a cell. Where lines of several colours meet in a cell,
// only the longest can be shown: the others stop short of it.
//
// Rows are sampled at their centres: pixel row y (0-13) is in the lower k
// eighths when 14 - 1.75 k < y + 0.5.

namespace {

constexpr int cell_pixels_count = cell_width * cell_height;
using Mask = std::bitset<cell_pixels_count>;

enum class Direction { None, Horizontal, Vertical };

struct Shape {
  char32_t glyph;
  Mask ink;
  Direction thin = Direction::None;  // the thinnest shape of its direction
  double centre = 0;                 // of the ink across that direction, in pixels
};

template <typename Inside>
Mask mask_of(Inside inside) {
  Mask mask;
  for (int y = 0; y < cell_height; ++y)
    for (int x = 0; x < cell_width; ++x)
      if (inside(x, y)) mask.set(y * cell_width + x);
  return mask;
}

Shape thin_shape(char32_t glyph, Mask ink, Direction direction) {
  double sum = 0;
  for (int i = 0; i < cell_pixels_count; ++i)
    if (ink[i]) sum += (direction == Direction::Horizontal ? i / cell_width : i % cell_width) + 0.5;
  return {glyph, ink, direction, sum / static_cast<double>(ink.count())};
}

bool upper_half(int y) { return y < cell_height / 2; }
bool left_half(int x) { return x < cell_width / 2; }
Mask lower_eighths(int k) {
  return mask_of([k](int, int y) { return 8 * y + 4 > 112 - 14 * k; });
}
Mask left_eighths(int k) {
  return mask_of([k](int x, int) { return x < k; });
}

std::vector<Shape> unicode_shapes() {
  std::vector<Shape> shapes;
  for (int k = 1; k <= 7; ++k) {  // ▁ ▂ ▃ ▄ ▅ ▆ ▇
    const auto glyph = static_cast<char32_t>(0x2580 + k);
    shapes.push_back(k == 1 ? thin_shape(glyph, lower_eighths(1), Direction::Horizontal) : Shape{glyph, lower_eighths(k)});
  }
  shapes.push_back(thin_shape(U'▔', ~lower_eighths(7), Direction::Horizontal));
  shapes.push_back({U'▀', mask_of([](int, int y) { return upper_half(y); })});
  for (int k = 1; k <= 7; ++k) {  // ▏ ▎ ▍ ▌ ▋ ▊ ▉
    const auto glyph = static_cast<char32_t>(0x2590 - k);
    shapes.push_back(k == 1 ? thin_shape(glyph, left_eighths(1), Direction::Vertical) : Shape{glyph, left_eighths(k)});
  }
  shapes.push_back(thin_shape(U'▕', ~left_eighths(7), Direction::Vertical));
  shapes.push_back({U'▐', ~left_eighths(4)});
  shapes.push_back({U'▘', mask_of([](int x, int y) { return upper_half(y) && left_half(x); })});
  shapes.push_back({U'▝', mask_of([](int x, int y) { return upper_half(y) && !left_half(x); })});
  shapes.push_back({U'▖', mask_of([](int x, int y) { return !upper_half(y) && left_half(x); })});
  shapes.push_back({U'▗', mask_of([](int x, int y) { return !upper_half(y) && !left_half(x); })});
  shapes.push_back({U'▚', mask_of([](int x, int y) { return upper_half(y) == left_half(x); })});
  shapes.push_back({U'▞', mask_of([](int x, int y) { return upper_half(y) != left_half(x); })});
  return shapes;
}

std::vector<Shape> code_page_437_shapes() {
  const Mask upper = mask_of([](int, int y) { return upper_half(y); });
  const Mask left = mask_of([](int x, int) { return left_half(x); });
  return {thin_shape(U'▄', ~upper, Direction::Horizontal), thin_shape(U'▀', upper, Direction::Horizontal),
          thin_shape(U'▌', left, Direction::Vertical), thin_shape(U'▐', ~left, Direction::Vertical)};
}

// A line character's stroke runs through the middle of the cell.
std::vector<Shape> line_shapes() {
  return {thin_shape(U'─', mask_of([](int, int y) { return y == 6 || y == 7; }), Direction::Horizontal),
          thin_shape(U'│', mask_of([](int x, int) { return x == 3 || x == 4; }), Direction::Vertical)};
}

std::span<const Shape> shapes_of(BlockSet set) {
  static const std::vector<Shape> unicode = unicode_shapes();
  static const std::vector<Shape> code_page_437 = code_page_437_shapes();
  static const std::vector<Shape> lines = line_shapes();
  switch (set) {
    case BlockSet::Unicode: return unicode;
    case BlockSet::CodePage437: return code_page_437;
    case BlockSet::Lines: return lines;
  }
  return lines;
}

// One colour of a cell.
struct Colour {
  std::uint8_t number = 0;
  Mask where;
  int count = 0;
  double weight = 0;
  const Shape* home = nullptr;  // set for a line: the only shape it may be shown as
  int off_line = 0;             // its pixels off the line, lost even at home
  bool crossed = false;         // a line that meets a longer one here: not shown
};

// Makes `colour` a line if its pixels lie on one row or one column, or on
// one row and one column where two of its lines cross.
void find_line(Colour& colour, std::span<const Shape> shapes) {
  if (colour.count < 2) return;
  std::array<int, cell_height> in_row{};
  std::array<int, cell_width> in_column{};
  for (int i = 0; i < cell_pixels_count; ++i)
    if (colour.where[i]) ++in_row[i / cell_width], ++in_column[i % cell_width];
  const auto row = static_cast<int>(std::max_element(in_row.begin(), in_row.end()) - in_row.begin());
  const auto column = static_cast<int>(std::max_element(in_column.begin(), in_column.end()) - in_column.begin());
  const Mask on_row = mask_of([row](int, int y) { return y == row; });
  const Mask on_column = mask_of([column](int x, int) { return x == column; });
  if ((colour.where & ~(on_row | on_column)).any()) return;
  const bool horizontal = in_row[row] > in_column[column] || (colour.where & ~on_row).none();
  const Direction direction = horizontal ? Direction::Horizontal : Direction::Vertical;
  const double position = (horizontal ? row : column) + 0.5;
  for (const Shape& shape : shapes)
    if (shape.thin == direction &&
        (!colour.home || std::abs(shape.centre - position) < std::abs(colour.home->centre - position)))
      colour.home = &shape;
  if (colour.home) colour.off_line = static_cast<int>((colour.where & ~(horizontal ? on_row : on_column)).count());
}

struct Choice {
  TerminalCell cell;
  double error = 0;
  int wrong = 0;
};

class Chooser {
 public:
  Chooser(std::span<const Colour> colours, const BlockRules& rules) : colours_(colours), rules_(rules) {}

  // With `lines` off, lines are colours like any other: for a cell made of
  // nothing but lines, which none of them may fill.
  std::optional<Choice> best(bool lines) {
    lines_ = lines;
    best_.reset();
    const Mask none, all = ~none;
    for (const Colour& b : colours_) try_choice(U' ', none, nullptr, b);
    for (const Shape& shape : shapes_of(rules_.set))
      for (const Colour& a : colours_)
        for (const Colour& b : colours_)
          if (&a != &b) try_choice(shape.glyph, shape.ink, &a, b, &shape);
    if (!rules_.bright_backgrounds && rules_.solid != 0)
      for (const Colour& a : colours_)
        if (a.number >= 8) try_choice(rules_.solid, all, &a, a);
    return best_;
  }

 private:
  bool is_line(const Colour& c) const { return lines_ && c.home; }

  // Colour `a` on `ink`, `b` on the rest.
  void try_choice(char32_t glyph, const Mask& ink, const Colour* a, const Colour& b, const Shape* shape = nullptr) {
    if (is_line(b) || (a && is_line(*a) && (a->home != shape || a->crossed))) return;
    // A bright colour where the terminal has no bright backgrounds shows as
    // its dark half: wrong, but less wrong than another colour.
    const bool b_dimmed = !rules_.bright_backgrounds && b.number >= 8 && a != &b;
    double error = 0;
    int wrong = 0;
    for (const Colour& c : colours_) {
      if (a == &c && is_line(c)) {
        error += c.weight * c.off_line;
        wrong += c.off_line;
        continue;
      }
      const int on_ink = static_cast<int>((c.where & ink).count());
      const int off_ink = c.count - on_ink;
      const int wrong_on = a == &c ? 0 : on_ink;
      const int wrong_off = &b == &c ? 0 : off_ink;
      error += c.weight * (wrong_on + wrong_off + (&b == &c && b_dimmed ? 0.5 * off_ink : 0.0));
      wrong += wrong_on + wrong_off;
    }
    constexpr double same = 1e-9;
    if (best_ && !(error < best_->error - same || (error < best_->error + same && wrong < best_->wrong))) return;
    const std::uint8_t foreground = a ? a->number : b.number;
    const std::uint8_t background = a == &b ? static_cast<std::uint8_t>(b.number & 7) : b.number;
    best_ = Choice{{glyph, foreground, background}, error, wrong};
  }

  std::span<const Colour> colours_;
  const BlockRules& rules_;
  bool lines_ = true;
  std::optional<Choice> best_;
};

bool shows_all(const TerminalCharset& charset, std::span<const Shape> shapes) {
  return std::all_of(shapes.begin(), shapes.end(), [&](const Shape& s) { return charset.shows(s.glyph); });
}

}  // namespace

BlockSet richest_block_set(const TerminalCharset& charset, bool linux_console) {
  if (!linux_console && shows_all(charset, shapes_of(BlockSet::Unicode)) && charset.shows(U'█')) return BlockSet::Unicode;
  if (shows_all(charset, shapes_of(BlockSet::CodePage437)) && charset.shows(U'█')) return BlockSet::CodePage437;
  return BlockSet::Lines;
}

BlockRules block_rules(BlockSet set, const TerminalCharset& charset, bool bright_backgrounds) {
  char32_t solid = 0;
  if (charset.shows(U'█')) solid = U'█';
  else if (charset.shows(U'▒')) solid = U'▒';
  return {set, bright_backgrounds, solid};
}

TerminalCell block_for_cell(const CellPixels& pixels, const BlockRules& rules) {
  // Most cells of a picture are one colour.
  const std::uint8_t first = pixels[0] & 0x0F;
  if (std::all_of(pixels.begin(), pixels.end(), [first](std::uint8_t p) { return (p & 0x0F) == first; })) {
    if (first >= 8 && !rules.bright_backgrounds && rules.solid != 0)
      return {rules.solid, first, static_cast<std::uint8_t>(first & 7)};
    return {U' ', first, first};
  }

  // The colours present, in order of first appearance, with their pixels.
  std::array<int, 16> slot;
  slot.fill(-1);
  std::vector<Colour> colours;
  for (int i = 0; i < cell_pixels_count; ++i) {
    const std::uint8_t number = pixels[i] & 0x0F;
    if (slot[number] < 0) {
      slot[number] = static_cast<int>(colours.size());
      colours.emplace_back().number = number;
    }
    colours[slot[number]].where.set(i);
  }
  for (Colour& c : colours) {
    c.count = static_cast<int>(c.where.count());
    c.weight = 1.0 / c.count;
    find_line(c, shapes_of(rules.set));
  }
  const Colour* longest = nullptr;
  for (const Colour& c : colours)
    if (c.home && (!longest || c.count - c.off_line > longest->count - longest->off_line)) longest = &c;
  for (Colour& c : colours) c.crossed = c.home && &c != longest;
  Chooser chooser(colours, rules);
  if (const auto choice = chooser.best(true)) return choice->cell;
  return chooser.best(false)->cell;
}

CellPixels cell_pixels(const ScreenModel& model, int row, int column) {
  CellPixels cell{};
  const int x0 = (column - 1) * cell_width;
  const int y0 = (row - 1) * cell_height;
  for (int y = 0; y < cell_height; ++y)
    for (int x = 0; x < cell_width; ++x) cell[y * cell_width + x] = model.pixel(x0 + x, y0 + y);
  return cell;
}
