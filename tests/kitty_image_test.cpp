/*
 * Renders single text rows with kitty_row and reads the bytes back with read_kitty, so the checks
 * are on decoded commands and pixels rather than on the exact compressed stream. One test compares
 * a noisy row pixel by pixel with the model's colours, the other bounds the size of a plain one.
 */
#include "console/terminal/images/kitty_image.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

#include "console/screen/picture.h"
#include "support/kitty_reader.h"

namespace {

// A picture of random colours with text cells in row 3: any slip in the
// scaling or the colours shows.
ScreenModel noisy_picture() {
  ScreenModel model;
  model.mode = ScreenMode::GraphicsMode;
  // The fixed seed makes the same picture on every run, so a failure repeats.
  std::mt19937 random(18);
  for (auto& pixel : model.pixels) pixel = static_cast<std::uint8_t>(random() % 16);
  // Row 3 has index 2 and the columns count from 1; the choice covers both edges and two
  // neighbours.
  for (int column : {1, 2, 40, 80}) model.cell_is_text[static_cast<std::size_t>(2 * screen_columns + column - 1)] = true;
  return model;
}

TEST(KittyRow, IsOneCompressedImageUnderTheTextInExactColoursWithTextCellsClear) {
  const ScreenModel model = noisy_picture();
  for (const CellSize cell : {CellSize{10, 20}, CellSize{6, 13}}) {
    const CellScaling scaling(cell);
    const std::string bytes = kitty_row(model, scaling, 3, 77);
    const auto commands = read_kitty(bytes);
    // Fatal, because both commands are indexed below.
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[0].keys, (std::map<std::string, std::string>{{"a", "d"}, {"d", "I"}, {"i", "77"}, {"q", "2"}}))
        << "the image of that id goes first";
    auto keys = commands[1].keys;
    EXPECT_EQ(keys["a"], "T");
    EXPECT_EQ(keys["i"], "77");
    EXPECT_EQ(keys["f"], "32");
    EXPECT_EQ(keys["o"], "z");
    EXPECT_EQ(keys["z"], "-1") << "under the text";
    EXPECT_EQ(keys["C"], "1") << "the cursor stays";
    EXPECT_EQ(keys["q"], "2") << "no answer comes back among the keys";
    ASSERT_EQ(keys["s"], std::to_string(80 * cell.width));
    ASSERT_EQ(keys["v"], std::to_string(cell.height));
    EXPECT_GT(commands[1].pieces, 1u) << "noise does not fit one piece";
    const std::string& rgba = commands[1].payload;
    // Four bytes a pixel, 64000 for a 10 x 20 cell; the substr calls below rely on it.
    ASSERT_EQ(rgba.size(), static_cast<std::size_t>(80 * cell.width * cell.height * 4));
    int wrong = 0;
    for (int y = 0; y < cell.height; ++y) {
      for (int x = 0; x < 80 * cell.width; ++x) {
        const auto pixel = rgba.substr(static_cast<std::size_t>((y * 80 * cell.width + x) * 4), 4);
        const bool text = model.cell_is_text[static_cast<std::size_t>(2 * screen_columns + x / cell.width)];
        // y counts within the row, so the two rows above are added to get the screen's pixel line.
        const Rgb rgb = ega_palette()[scaling.colour(model, x, 2 * cell.height + y)];
        const std::string expected = text ? std::string(4, '\0')
                                          : std::string{static_cast<char>(rgb.r), static_cast<char>(rgb.g),
                                                        static_cast<char>(rgb.b), '\xff'};
        // Counted, so that a slip gives one failure instead of thousands.
        wrong += pixel != expected;
      }
    }
    EXPECT_EQ(wrong, 0) << cell.width << " x " << cell.height;
  }
}

TEST(KittyRow, ABlackRowIsSmall) {
  ScreenModel model;
  model.mode = ScreenMode::GraphicsMode;
  const std::string bytes = kitty_row(model, CellScaling({10, 20}), 1, 1);
  EXPECT_LT(bytes.size(), 400u) << "compressed";
  std::string opaque_black;
  // The explicit length is needed: the literal starts with a zero byte and would otherwise make an
  // empty string.
  for (int i = 0; i < 800 * 20; ++i) opaque_black += std::string("\0\0\0\xff", 4);
  EXPECT_EQ(read_kitty(bytes)[1].payload, opaque_black);
}

}  // namespace
