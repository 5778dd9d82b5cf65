/*
 * Drives one SixelScreen with a model that is changed between updates, and checks which cell rows
 * each update sends again. The bytes of an update are reduced to a cursor move and a row count. An
 * update is compared with what the screen drew before it, so the order of the steps in a test
 * matters.
 */
#include "console/terminal/images/sixel_screen.h"

#include <gtest/gtest.h>

#include <string>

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

Band band_of(const std::string& bytes) {
  if (bytes.empty()) return {};
  // The image starts at ESC P, after the cursor move. A raster 60 pixels high makes 60 / 20 = 3
  // rows.
  const std::size_t image = bytes.find("\x1bP");
  return {bytes.substr(0, image), read_sixel(bytes.substr(image)).raster[3] / cell.height};
}

class SixelScreenTest : public ::testing::Test {
 protected:
  SixelScreenTest() { model.mode = ScreenMode::GraphicsMode; }
  Band update(Placement placement = {}) { return band_of(screen.update(model, placement)); }

  SixelScreen screen{cell};
  ScreenModel model;
};

TEST_F(SixelScreenTest, DrawsTheWholePictureFirstThenOnlyTheRowsThatChanged) {
  EXPECT_EQ(update(), (Band{"\x1b[1;1H", 25}));
  EXPECT_EQ(update(), Band{}) << "nothing changed";

  set_model_pixel(model, 5, 12 * cell_height + 3, 14);  // cell row 13
  EXPECT_EQ(update(), (Band{"\x1b[13;1H", 1}));

  set_model_pixel(model, 600, 10 * cell_height, 14);   // row 11
  set_model_pixel(model, 0, 13 * cell_height - 1, 2);  // row 13, last pixel line
  EXPECT_EQ(update(), (Band{"\x1b[11;1H", 3})) << "one band from the first to the last changed row";

  // No pixel changes here, so the text flag alone must cause the redraw.
  model.cell_is_text[24 * screen_columns] = true;  // a character printed in row 25
  EXPECT_EQ(update(), (Band{"\x1b[25;1H", 1}));
}

TEST_F(SixelScreenTest, DrawsItAllAgainAfterForgetOrAtANewPlace) {
  update();
  screen.forget();
  EXPECT_EQ(update(), (Band{"\x1b[1;1H", 25}));
  // The placement counts from zero, the cursor from one.
  EXPECT_EQ(update({3, 10}), (Band{"\x1b[4;11H", 25}));
  set_model_pixel(model, 0, 0, 4);
  EXPECT_EQ(update({3, 10}), (Band{"\x1b[4;11H", 1}));
}

}  // namespace
