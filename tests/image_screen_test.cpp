#include "console/terminal/images/image_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "support/sixel_reader.h"

namespace {

constexpr CellSize cell{10, 20};

// Where an update puts its image and how many cell rows it covers; none for
// an update that sends nothing.
struct Band {
  std::string at;
  int rows = 0;
  bool operator==(const Band&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Band& band) { return out << band.at << " x " << band.rows; }

// Where an update's first image goes and how many cell rows its images
// cover (a band may take a few pixel lines of the row below along).
Band band_of(const ImageUpdate& drawn) {
  if (drawn.bytes.empty()) return {};
  Band band{drawn.bytes.substr(0, drawn.bytes.find("\x1bP")), 0};
  for (std::size_t at = drawn.bytes.find("\x1bP"); at != std::string::npos; at = drawn.bytes.find("\x1bP", at + 1))
    band.rows += read_sixel(drawn.bytes.substr(at, drawn.bytes.find("\x1b\\", at) + 2 - at)).raster[3] / cell.height;
  return band;
}

class SixelScreenTest : public ::testing::Test {
 protected:
  SixelScreenTest() { model.mode = ScreenMode::GraphicsMode; }
  Band update(Placement placement = {}) { return band_of(screen.update(model, placement)); }

  ImageScreen screen{ImageMode{ImageProtocol::Sixel, cell}};
  ScreenModel model;
};

TEST_F(SixelScreenTest, DrawsTheWholePictureFirstThenOnlyTheRowsThatChanged) {
  EXPECT_EQ(update(), (Band{"\x1b[1;1H", 25}));
  EXPECT_EQ(update(), Band{}) << "nothing changed";

  set_model_pixel(model, 5, 12 * cell_height + 3, 14);  // cell row 13
  EXPECT_EQ(update(), (Band{"\x1b[13;1H", 3})) << "and two more: 3 rows of 20 pixels are whole sixel rows";

  set_model_pixel(model, 600, 10 * cell_height, 14);   // row 11
  set_model_pixel(model, 0, 13 * cell_height - 1, 2);  // row 13, last pixel line
  EXPECT_EQ(update(), (Band{"\x1b[11;1H", 3})) << "one band from the first to the last changed row";

  model.cell_is_text[24 * screen_columns] = true;  // a character printed in row 25
  EXPECT_EQ(update(), (Band{"\x1b[23;1H", 3})) << "the last row with two above: whole sixel rows";
}

TEST_F(SixelScreenTest, DrawsItAllAgainAfterForgetOrAtANewPlace) {
  update();
  screen.forget();
  EXPECT_EQ(update(), (Band{"\x1b[1;1H", 25}));
  EXPECT_EQ(update({3, 10}), (Band{"\x1b[4;11H", 25}));
  set_model_pixel(model, 0, 0, 4);
  EXPECT_EQ(update({3, 10}), (Band{"\x1b[4;11H", 3}));
}

// The cell rows of each image in `bytes`, top to bottom; the last must be
// whole sixel rows high (one above it is covered where it runs over).
std::vector<std::pair<int, int>> images_of(const std::string& bytes, CellSize size) {
  std::vector<std::pair<int, int>> images;
  int last_height = 0;
  for (std::size_t at = bytes.find("\x1bP"); at != std::string::npos; at = bytes.find("\x1bP", at + 1)) {
    const std::size_t move = bytes.rfind("\x1b[", at);
    const int row = std::stoi(bytes.substr(bytes.rfind("\x1b[", move - 1) + 2));
    const SixelPixels image = read_sixel(bytes.substr(at, bytes.find("\x1b\\", at) + 2 - at));
    images.emplace_back(row, image.raster[3] / size.height);
    last_height = image.raster[3];
  }
  EXPECT_EQ(last_height % 6, 0) << "the last image";
  return images;
}

TEST(SixelBands, AreWholeSixelRowsHighSoNoneScrollsOrBlackensTheRowBelow) {
  ScreenModel model;
  model.mode = ScreenMode::GraphicsMode;
  const CellSize tall{10, 20};  // 3 rows make 10 sixel rows
  ImageScreen screen{ImageMode{ImageProtocol::Sixel, tall, true}};
  using Images = std::vector<std::pair<int, int>>;
  // The whole picture: one row on its own, then 24.
  const ImageUpdate whole = screen.update(model, {});
  EXPECT_EQ(images_of(whole.bytes, tall), (Images{{1, 1}, {2, 24}}));
  EXPECT_EQ(whole.first_row, 1);
  set_model_pixel(model, 5, 24 * cell_height + 3, 14);  // row 25 alone changed: rows 23-25 go
  const ImageUpdate bottom = screen.update(model, {});
  EXPECT_EQ(images_of(bottom.bytes, tall), (Images{{23, 3}}));
  EXPECT_EQ(bottom.first_row, 23) << "the text of all three is written again";
  set_model_pixel(model, 5, 10 * cell_height, 14);  // row 11, away from the bottom
  const ImageUpdate middle = screen.update(model, {});
  EXPECT_EQ(images_of(middle.bytes, tall), (Images{{11, 3}})) << "downwards from the changed row";
  EXPECT_EQ(middle.last_row, 13) << "so the text of rows 12 and 13 is written again too";
  // 17 pixels: six rows make 17 sixel rows.
  ImageScreen konsole{ImageMode{ImageProtocol::Sixel, {8, 17}}};
  konsole.update(model, {});
  set_model_pixel(model, 5, 10 * cell_height, 1);
  EXPECT_EQ(images_of(konsole.update(model, {}).bytes, {8, 17}), (Images{{11, 6}}));
}

}  // namespace
