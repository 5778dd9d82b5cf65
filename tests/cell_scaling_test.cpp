#include "console/terminal/images/cell_scaling.h"

#include <gtest/gtest.h>

#include <string>

#include "console/headless/png_image.h"

namespace {

constexpr std::uint8_t line = 15;

// Black, with a one-pixel vertical line at offset k of cell (2, 2k + 1)
// for each k of 8, and a horizontal one at offset k of cell (5, 2k + 1)
// for each k of 14: every place a line can have in a cell, no two lines
// side by side.
ScreenModel thin_lines() {
  ScreenModel model;
  model.mode = ScreenMode::GraphicsMode;
  for (int k = 0; k < cell_width; ++k)
    for (int y = cell_height; y < 2 * cell_height; ++y) model.pixel(2 * k * cell_width + k, y) = line;
  for (int k = 0; k < cell_height; ++k)
    for (int x = 0; x < cell_width; ++x) model.pixel(2 * k * cell_width + x, 4 * cell_height + k) = line;
  return model;
}

class CellScalingTest : public ::testing::TestWithParam<CellSize> {};

TEST_P(CellScalingTest, NoOnePixelLineVanishesAndNoneGrowsMoreThanTheScale) {
  const CellSize cell = GetParam();
  const CellScaling scaling(cell);
  const ScreenModel model = thin_lines();
  // Terminal columns (rows) of a cell showing the line from end to end.
  const auto full_columns = [&](int column, int row) {
    int full = 0;
    for (int i = 0; i < cell.width; ++i) {
      bool all = true;
      for (int k = 0; k < cell.height; ++k)
        all = all && scaling.colour(model, column * cell.width + i, row * cell.height + k) == line;
      full += all;
    }
    return full;
  };
  const auto full_rows = [&](int column, int row) {
    int full = 0;
    for (int k = 0; k < cell.height; ++k) {
      bool all = true;
      for (int i = 0; i < cell.width; ++i)
        all = all && scaling.colour(model, column * cell.width + i, row * cell.height + k) == line;
      full += all;
    }
    return full;
  };
  // Larger cells repeat some picture pixels; smaller ones show each line once.
  const int widest = (cell.width + cell_width - 1) / cell_width;
  const int highest = (cell.height + cell_height - 1) / cell_height;
  for (int k = 0; k < cell_width; ++k) {
    EXPECT_GE(full_columns(2 * k, 1), 1) << "line at x offset " << k;
    EXPECT_LE(full_columns(2 * k, 1), widest) << "line at x offset " << k;
  }
  for (int k = 0; k < cell_height; ++k) {
    EXPECT_GE(full_rows(2 * k, 4), 1) << "line at y offset " << k;
    EXPECT_LE(full_rows(2 * k, 4), highest) << "line at y offset " << k;
  }
}

INSTANTIATE_TEST_SUITE_P(SmallCells, CellScalingTest,
                         ::testing::Values(CellSize{6, 13},   // xterm's default font
                                           CellSize{7, 12},
                                           CellSize{4, 7},    // half the picture's cell
                                           CellSize{8, 14},   // the picture's own
                                           CellSize{10, 20}));

// The chart's right frame post, one pixel at x = 629, in 6 x 13 cells.
TEST(CellScaling, TheChartsRightPostStaysAtXtermsDefaultFont) {
  const auto chart = read_png(std::string(AUTOKOSTEN_TEST_DATA) + "/worked_example_chart.png");
  ASSERT_TRUE(chart);
  ScreenModel model;
  model.pixels = *chart;
  const std::uint8_t post = model.pixel(629, 100);
  ASSERT_NE(post, model.pixel(628, 100));
  ASSERT_NE(post, model.pixel(630, 100));
  const CellScaling scaling({6, 13});
  int shown = 0;
  for (int i = 0; i < 6; ++i) shown += scaling.colour(model, 78 * 6 + i, 7 * 13 + 5) == post;
  EXPECT_EQ(shown, 1);
}

}  // namespace
