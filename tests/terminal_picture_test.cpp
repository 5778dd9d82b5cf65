#include "console/terminal/picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "console/terminal/images/kitty_image.h"

#include "support/sixel_reader.h"

namespace {

const std::string clear_all = "\x1b[2J";
const std::string image_start = "\x1bP";
constexpr CellSize cell{10, 20};

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }
// UTF-8 of U+2580-U+25BF: the block elements and their neighbours.
const std::string block_character = "\xe2\x96";

// The cell rows the images in `bytes` cover; 0 without one.
int image_rows(const std::string& bytes) {
  int rows = 0;
  // An image runs from ESC P to ESC backslash, and the + 2 takes in that two-byte end. Heights are
  // in pixels: 500 at 20 per cell count as 25 rows. Rows covered by two images count twice.
  for (std::size_t at = bytes.find(image_start); at != std::string::npos; at = bytes.find(image_start, at + 1))
    rows += read_sixel(bytes.substr(at, bytes.find("\x1b\\", at) + 2 - at)).raster[3] / cell.height;
  return rows;
}

class TerminalPictureTest : public ::testing::Test {
 protected:
  // Starts with sixel images that do not keep the cursor, and with one coloured line so that the
  // graphics screen is not empty.
  TerminalPictureTest() {
    picture.use_images(ImageMode{ImageProtocol::Sixel, cell});
    model.mode = ScreenMode::GraphicsMode;
    for (int x = 0; x < pixel_width; ++x) model.pixel(x, 100) = 14;
  }
  // The default of 26 is the screen's 25 rows plus the spare one that such images need.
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
  // Sends the full screen, so that the next update holds only the changes.
  update();
  set_model_pixel(model, 50, 200, 4);  // cell row 15
  model.cell(15, 40) = {'7', 3, 0};
  // cell() counts rows and columns from 1, this array from 0: row 15, column 40 is index 14 *
  // screen_columns + 39.
  model.cell_is_text[14 * screen_columns + 39] = true;
  const std::string band = update();
  EXPECT_FALSE(has(band, clear_all));
  // Sixel rows are 6 pixels high and cells 20, so 60 pixels, or 3 cells, is the least height that
  // is whole in both.
  EXPECT_EQ(image_rows(band), 3) << "whole sixel rows";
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
  // Too small a terminal for the screen. Called directly because the helper fixes the width at 80.
  EXPECT_TRUE(has(picture.update(model, 20, 60, false), clear_all)) << "the notice";
  EXPECT_EQ(image_rows(update()), 25) << "all of it again after the notice";
}

TEST_F(TerminalPictureTest, TextInTheRowsOfASixelBandIsWrittenAgainAfterIt) {
  model.cell(2, 10) = {'G', 3, 0};
  model.cell_is_text[1 * screen_columns + 9] = true;
  const std::string shown = update();
  const std::size_t image_end = shown.find("\x1b\\", shown.find(image_start));
  // Searching from the image's end ignores the same cell written before the image.
  const std::size_t again = shown.find("\x1b[2;10H", image_end);
  // Must end the test on failure, since substr would throw on npos.
  ASSERT_NE(again, std::string::npos) << "the text cell again after the image";
  EXPECT_TRUE(has(shown.substr(again), "G"));

  set_model_pixel(model, 50, 200, 4);  // row 15 only: the text of row 2 stays as it is
  const std::string band = update();
  EXPECT_FALSE(has(band, "G"));
}

TEST_F(TerminalPictureTest, AnImageThatKeepsTheCursorFits25And24Rows) {
  picture.use_images(ImageMode{ImageProtocol::Sixel, cell, true});
  const std::string at25 = update(25);
  EXPECT_EQ(image_rows(at25), 25);
  EXPECT_TRUE(has(at25, "\x1b[?8452h\x1bP")) << "the cursor mode set for the image";
  EXPECT_TRUE(has(at25, "\x1b\\\x1b[?8452l")) << "and reset after it";
  // On 24 rows the first row (the posts' upper ends) is left out, as with
  // blocks: the last one holds the bars' bottom.
  const std::string at24 = update(24);
  EXPECT_EQ(image_rows(at24), 24);
  EXPECT_TRUE(has(at24, "\x1b[1;1H\x1b[?8452h")) << "its first row at the terminal's first";
}

// kitty itself shows old glyphs under its images where the rows of a
// console shown in part move: there the chart is blocks.
TEST_F(TerminalPictureTest, ImagesThatWantTheWholeConsoleAreBlocksOn24And23Rows) {
  picture.use_images(ImageMode{ImageProtocol::Kitty, cell, true, true});
  EXPECT_TRUE(has(update(25), "\x1b_Ga=T"));
  for (const int rows : {24, 23}) {
    const std::string shown = update(rows);
    EXPECT_FALSE(has(shown, "\x1b_Ga=T")) << rows;
    EXPECT_TRUE(has(shown, block_character)) << rows;
  }
  EXPECT_TRUE(has(update(26), "\x1b_Ga=T")) << "images again once it is whole";
}

TEST_F(TerminalPictureTest, KittyImagesAreRowsTakenAwayWhereTheScreenIsCleared) {
  picture.use_images(ImageMode{ImageProtocol::Kitty, cell, true});
  const std::string shown = update(25);
  // A rough sign that each row is its own image: 25 rows with a move, an image start and an image
  // end make 75 escapes.
  EXPECT_EQ(std::count_if(shown.begin(), shown.end(), [](char c) { return c == '\x1b'; }) > 50, true);
  EXPECT_TRUE(has(shown, "\x1b[25;1H\x1b_G")) << "the last row too: the cursor stays";
  EXPECT_FALSE(has(shown, std::string(kitty_delete_all))) << "nothing to take away yet";
  // Konsole draws an image under the text under any background but the
  // terminal's own.
  EXPECT_TRUE(has(shown, "\x1b[0m      ")) << "the cells under the image in the terminal's colours";

  set_model_pixel(model, 50, 200, 4);  // row 15
  const std::string band = update(25);
  EXPECT_TRUE(has(band, "\x1b[15;1H\x1b_Ga=d,d=I,"));
  EXPECT_GT(band.rfind("\x1b[15;1H"), band.rfind("\x1b_G")) << "a cell written after it, or kitty shows nothing new";
  // Unlike a sixel band, a change here leaves the neighbouring rows alone.
  EXPECT_FALSE(has(band, "\x1b[14;1H"));
  EXPECT_FALSE(has(band, "\x1b[16;1H"));

  model.mode = ScreenMode::TextMode;
  const std::string text = update(25, true);
  EXPECT_LT(text.find(std::string(kitty_delete_all)), text.find(clear_all));
  EXPECT_FALSE(has(update(25, true), std::string(kitty_delete_all))) << "once";
  model.mode = ScreenMode::GraphicsMode;
  // Puts images on the screen again, so that the notice has something to delete.
  update(25, true);
  EXPECT_TRUE(has(picture.update(model, 20, 60, false), std::string(kitty_delete_all))) << "the notice";
}

TEST_F(TerminalPictureTest, WithoutSixelTheGraphicsScreenIsBlocks) {
  // The 26 rows would leave room for an image, so its absence comes from this call.
  picture.use_images(std::nullopt);
  EXPECT_EQ(image_rows(update()), 0);
}

}  // namespace
