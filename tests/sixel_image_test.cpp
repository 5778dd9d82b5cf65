#include "console/terminal/images/sixel_image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>

#include "console/headless/png_image.h"
#include "support/sixel_reader.h"

namespace {

// A picture of random colours with a few text cells: every pixel differs
// from its neighbours, so any slip in the scaling shows.
ScreenModel noisy_picture() {
  ScreenModel model;
  model.mode = ScreenMode::GraphicsMode;
  std::mt19937 random(15);
  for (auto& pixel : model.pixels) pixel = static_cast<std::uint8_t>(random() % 16);
  for (int column : {1, 2, 40, 80})
    model.cell_is_text[static_cast<std::size_t>(2 * screen_columns + column - 1)] = true;
  return model;
}

// The picture pixel shown at terminal pixel `i` of a cell `target` pixels
// wide, for a cell of `source` picture pixels: nearest to the pixel's centre.
int source_of(int i, int target, int source) { return static_cast<int>((i + 0.5) * source / target); }

struct BandCase {
  CellSize cell;
  int first;
  int last;
};

class SixelBand : public ::testing::TestWithParam<BandCase> {};

TEST_P(SixelBand, ShowsEachCellScaledOntoOneTerminalCellWithTextCellsLeftClear) {
  const auto [cell, first, last] = GetParam();
  const ScreenModel model = noisy_picture();
  const SixelPixels image = read_sixel(sixel_band(model, cell, first, last));

  const int width = screen_columns * cell.width;
  const int height = (last - first + 1) * cell.height;
  EXPECT_EQ(image.parameters, "0;1;0") << "unset pixels must stay transparent";
  EXPECT_EQ(image.raster, (std::array<int, 4>{1, 1, width, height}));
  ASSERT_EQ(image.outside, 0) << "nothing painted outside the band";
  int wrong = 0;
  for (int y = 0; y < height; ++y) {
    const int row = first - 1 + y / cell.height;
    const int source_y = row * cell_height + source_of(y % cell.height, cell.height, cell_height);
    for (int x = 0; x < width; ++x) {
      const int column = x / cell.width;
      const int source_x = column * cell_width + source_of(x % cell.width, cell.width, cell_width);
      const bool text = model.cell_is_text[static_cast<std::size_t>(row * screen_columns + column)];
      const int expected = text ? -1 : model.pixel(source_x, source_y);
      // In a cell narrower than the picture's, a neighbour the nearest
      // choice leaves out may show instead (see the scaling's own tests).
      const auto neighbour = [&](int dx) {
        const int nx = source_x + dx;
        return nx / cell_width == column && image.at(x, y) == model.pixel(nx, source_y);
      };
      const bool left_out_shown = !text && cell.width < cell_width && (neighbour(-1) || neighbour(1));
      wrong += image.at(x, y) != expected && !left_out_shown;
    }
  }
  EXPECT_EQ(wrong, 0) << "pixels differ";
}

INSTANTIATE_TEST_SUITE_P(CellSizes, SixelBand,
                         ::testing::Values(BandCase{{8, 14}, 1, 25},    // the picture's own size
                                           BandCase{{10, 20}, 2, 4},    // xterm with a 12 point font
                                           BandCase{{7, 15}, 3, 3},     // narrower and taller
                                           BandCase{{16, 28}, 24, 25},  // twice, at the bottom
                                           BandCase{{9, 17}, 1, 3}));   // sixel rows cross cell rows

TEST(SixelColours, OnlyTheUsedPaletteColoursAreDefinedAtTheNearestPercentages) {
  ScreenModel model;
  model.mode = ScreenMode::GraphicsMode;
  for (int x = 0; x < pixel_width; ++x) model.pixel(x, 20) = 14;   // yellow across cell row 2
  for (int y = 0; y < pixel_height; ++y) model.pixel(300, y) = 1;  // blue down column 300
  const SixelPixels image = read_sixel(sixel_band(model, {10, 20}, 2, 2));
  const std::map<int, SixelRegister> expected = {
      {0, {2, 0, 0, 0}},       // black
      {1, {2, 0, 0, 67}},      // 0xAA
      {14, {2, 100, 100, 33}}  // 0xFF, 0x55
  };
  EXPECT_EQ(image.registers, expected);
}

TEST(SixelSize, RunsOfOneColourAreSentAsRepeats) {
  ScreenModel model;
  model.mode = ScreenMode::GraphicsMode;
  // A black screen at 10 x 20: 84 sixel rows of 800 equal pixels each.
  const std::string whole = sixel_band(model, {10, 20}, 1, 25);
  EXPECT_LT(whole.size(), 1000u);
  EXPECT_EQ(read_sixel(whole).painted, 800 * 500);
}

// The worked example's chart at 10 x 20 pixel cells: one level of the rising
// bars touches at most three cell rows, and must stay well inside what a
// slow link carries between two levels.
TEST(SixelSize, TheChartsBandsAndWholePictureStaySmall) {
  const auto chart = read_png(std::string(AUTOKOSTEN_TEST_DATA) + "/worked_example_chart.png");
  ASSERT_TRUE(chart);
  ScreenModel model;
  model.mode = ScreenMode::GraphicsMode;
  model.pixels = *chart;
  std::size_t largest_band = 0;
  for (int first = 11; first <= 23; ++first)
    largest_band = std::max(largest_band, sixel_band(model, {10, 20}, first, first + 2).size());
  EXPECT_LT(largest_band, 4096u);
  EXPECT_LT(sixel_band(model, {10, 20}, 1, 25).size(), 16384u);
}

}  // namespace
