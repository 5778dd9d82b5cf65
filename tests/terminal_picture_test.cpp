#include "console/terminal/terminal_picture.h"

#include <gtest/gtest.h>

#include <string>

#include "support/sixel_reader.h"

namespace {

const std::string clear_all = "\x1b[2J";
const std::string image_start = "\x1bP";
constexpr CellSize cell{10, 20};

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }
// UTF-8 of U+2580-U+25BF: the block elements and their neighbours.
const std::string block_character = "\xe2\x96";

// The cell rows the image in `bytes` covers; 0 without one.
int image_rows(const std::string& bytes) {
  const std::size_t at = bytes.find(image_start);
  if (at == std::string::npos) return 0;
  return read_sixel(bytes.substr(at, bytes.find("\x1b\\", at) + 2 - at)).raster[3] / cell.height;
}

class TerminalPictureTest : public ::testing::Test {
 protected:
  TerminalPictureTest() {
    picture.use_sixel(cell);
    model.mode = ScreenMode::GraphicsMode;
    for (int x = 0; x < pixel_width; ++x) model.pixel(x, 100) = 14;
  }
  std::string update(int rows = 26, bool whole = false) { return picture.update(model, rows, 80, whole); }

  TerminalPicture picture{CanvasStyle{}, BlockRules{}};
  ScreenModel model;
};

TEST_F(TerminalPictureTest, GraphicsScreenIsAnImageOverBlankCellsOnlyWithARowToSpare) {
  const std::string shown = update();
  EXPECT_EQ(image_rows(shown), 25);
  EXPECT_FALSE(has(shown, block_character)) << "no block characters under the image";
  EXPECT_LT(shown.find(clear_all), shown.find(image_start)) << "cells first, the image on top";

  // An image down to a 25-row terminal's last row would scroll it.
  const std::string blocks = update(25);
  EXPECT_EQ(image_rows(blocks), 0);
  EXPECT_TRUE(has(blocks, clear_all)) << "the image is cleared away";
  EXPECT_TRUE(has(blocks, block_character));
}

TEST_F(TerminalPictureTest, LaterChangesSendTheirBandAndTextCellsAreWrittenAbsolutely) {
  update();
  set_model_pixel(model, 50, 200, 4);  // cell row 15
  model.cell(15, 40) = {'7', 3, 0};
  model.cell_is_text[14 * screen_columns + 39] = true;
  const std::string band = update();
  EXPECT_FALSE(has(band, clear_all));
  EXPECT_EQ(image_rows(band), 1);
  EXPECT_TRUE(has(band, "\x1b[15;1H\x1bP")) << "the band at its row";

  // The image moved the cursor: the next cell is placed with a full move.
  model.cell(15, 41) = {'8', 3, 0};
  model.cell_is_text[14 * screen_columns + 40] = true;
  EXPECT_TRUE(has(update(), "\x1b[15;41H"));
}

TEST_F(TerminalPictureTest, TextScreenAndNoticeClearTheImageAndTheNextImageIsWhole) {
  update();
  model.mode = ScreenMode::TextMode;
  const std::string text = update(26, true);
  EXPECT_TRUE(has(text, clear_all));
  EXPECT_EQ(image_rows(text), 0);

  model.mode = ScreenMode::GraphicsMode;
  EXPECT_EQ(image_rows(update(26, true)), 25);
  EXPECT_TRUE(has(picture.update(model, 20, 60, false), clear_all)) << "the notice";
  EXPECT_EQ(image_rows(update()), 25) << "all of it again after the notice";
}

TEST_F(TerminalPictureTest, WithoutSixelTheGraphicsScreenIsBlocks) {
  picture.use_sixel(std::nullopt);
  EXPECT_EQ(image_rows(update()), 0);
}

}  // namespace
