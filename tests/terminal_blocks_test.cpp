#include "console/terminal/cell_blocks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <utility>

namespace {

constexpr std::uint8_t black = 0, light_grey = 7, dark_grey = 8, yellow = 14, white = 15;

CellPixels filled(std::uint8_t colour) {
  CellPixels cell;
  cell.fill(colour);
  return cell;
}

template <typename Inside>
CellPixels drawn(std::uint8_t colour, std::uint8_t background, Inside inside) {
  CellPixels cell = filled(background);
  for (int y = 0; y < cell_height; ++y)
    for (int x = 0; x < cell_width; ++x)
      if (inside(x, y)) cell[y * cell_width + x] = colour;
  return cell;
}

// The eighths (0 = top) a colour covers in a lower-eighths block, or nothing
// when the character is no such block.
std::optional<std::pair<int, int>> eighths_of(const TerminalCell& cell, std::uint8_t colour) {
  if (cell.glyph < U'▁' || cell.glyph > U'▇') return std::nullopt;
  const int ink = static_cast<int>(cell.glyph - U'▁') + 1;  // lower eighths
  if (cell.foreground == colour) return std::pair{8 - ink, 7};
  if (cell.background == colour) return std::pair{0, 7 - ink};
  return std::nullopt;
}

// The pixel columns a colour covers in a left-eighths block.
std::optional<std::pair<int, int>> columns_of(const TerminalCell& cell, std::uint8_t colour) {
  if (cell.glyph < U'▉' || cell.glyph > U'▏') return std::nullopt;
  const int ink = static_cast<int>(U'▐' - cell.glyph);  // left eighths
  if (cell.foreground == colour) return std::pair{0, ink - 1};
  if (cell.background == colour) return std::pair{ink, 7};
  return std::nullopt;
}

TEST(TerminalBlocks, OneColourCellIsABlankInThatColour) {
  for (std::uint8_t colour : {black, light_grey, yellow, white}) {
    const TerminalCell cell = block_for_cell(filled(colour));
    EXPECT_EQ(cell.glyph, U' ');
    EXPECT_EQ(cell.background, colour);
  }
}

TEST(TerminalBlocks, HorizontalLineAtEveryRowStaysVisibleInItsOwnEighth) {
  for (int row = 0; row < cell_height; ++row) {
    SCOPED_TRACE(row);
    const TerminalCell cell = block_for_cell(drawn(yellow, black, [row](int, int y) { return y == row; }));
    const auto covered = eighths_of(cell, yellow);
    ASSERT_TRUE(covered) << "not a horizontal split in yellow";
    EXPECT_TRUE(cell.foreground == black || cell.background == black);
    // The yellow part reaches from a cell edge to the line, and its inner
    // edge lies in an eighth (1.75 pixel rows) that the line's row overlaps.
    const int inner = covered->first == 0 ? covered->second : covered->first;
    const bool overlaps = 7 * inner < 4 * (row + 1) && 7 * (inner + 1) > 4 * row;
    EXPECT_TRUE(overlaps) << "yellow covers eighths " << covered->first << "-" << covered->second;
  }
}

TEST(TerminalBlocks, VerticalLineAtEveryColumnStaysVisibleInItsColumn) {
  for (int column = 0; column < cell_width; ++column) {
    SCOPED_TRACE(column);
    const TerminalCell cell = block_for_cell(drawn(light_grey, black, [column](int x, int) { return x == column; }));
    const auto covered = columns_of(cell, light_grey);
    ASSERT_TRUE(covered) << "not a vertical split in light grey";
    EXPECT_TRUE(covered->first == column || covered->second == column);
  }
}

TEST(TerminalBlocks, HorizontalEdgeBetweenTwoFacesLandsInTheRightEighth) {
  // Rows 0-6 light grey, 7-13 yellow: exactly the lower half.
  const TerminalCell half = block_for_cell(drawn(yellow, light_grey, [](int, int y) { return y >= 7; }));
  EXPECT_EQ(half, (TerminalCell{U'▄', yellow, light_grey}));
  // Rows 0-2 yellow (3 of 14 rows: nearest are 2 eighths at the top).
  const TerminalCell top = block_for_cell(drawn(yellow, black, [](int, int y) { return y < 3; }));
  EXPECT_EQ(eighths_of(top, yellow), (std::pair{0, 1}));
}

TEST(TerminalBlocks, SinglePixelAndCornerPatternsStayVisible) {
  struct Dot {
    int x, y;
  };
  for (const Dot dot : {Dot{0, 0}, Dot{7, 13}, Dot{3, 6}, Dot{5, 9}}) {
    SCOPED_TRACE(testing::Message() << dot.x << "," << dot.y);
    const TerminalCell cell = block_for_cell(drawn(white, black, [dot](int x, int y) { return x == dot.x && y == dot.y; }));
    EXPECT_NE(cell.glyph, U' ');
    EXPECT_TRUE(cell.foreground == white || cell.background == white);
  }
  const TerminalCell corner = block_for_cell(drawn(dark_grey, black, [](int x, int y) { return x < 4 && y < 7; }));
  EXPECT_EQ(corner, (TerminalCell{U'▘', dark_grey, black}));
}

TEST(TerminalBlocks, ThreeColoursKeepTheTwoThatShowTheCellBest) {
  // Upper half grey, lower half yellow, and one dark grey pixel: no mixed
  // colour, the two faces win.
  CellPixels cell = drawn(yellow, light_grey, [](int, int y) { return y >= 7; });
  cell[3 * cell_width + 7] = dark_grey;
  EXPECT_EQ(block_for_cell(cell), (TerminalCell{U'▄', yellow, light_grey}));
}

TEST(TerminalBlocks, CellPixelsAreReadFromTheCellsArea) {
  ScreenModel model;
  model.pixel(8 * 4 + 2, 14 * 2 + 5) = yellow;  // row 3, column 5
  const CellPixels cell = cell_pixels(model, 3, 5);
  EXPECT_EQ(cell[5 * cell_width + 2], yellow);
  EXPECT_EQ(std::count(cell.begin(), cell.end(), yellow), 1);
}

}  // namespace
