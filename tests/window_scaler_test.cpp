/*
 * Checks paint_scaled pixel by pixel against picture_line_of, the mapping that the window layout
 * tests check on its own. Both tests paint a patterned picture into a Window buffer prefilled with
 * a marker value, so a missed pixel and a stray write both show up. The first compares whole
 * paints with the expected colours; the second compares one region painted alone with the same
 * region of a whole paint.
 */
#include "console/window/window_scaler.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Every pixel a different mix of colours, so any wrong source pixel shows.
std::unique_ptr<Picture> patterned_picture() {
  auto picture = std::make_unique<Picture>();
  for (int y = 0; y < pixel_height; ++y)
    for (int x = 0; x < pixel_width; ++x)
      (*picture)[static_cast<std::size_t>(y * pixel_width + x)] = static_cast<std::uint8_t>((x * 7 + y * 3 + x / 5) % 16);
  return picture;
}

PixelColours test_colours() {
  PixelColours colours{};
  for (std::size_t i = 0; i < colours.size(); ++i) colours[i] = 0xFF000000u | static_cast<std::uint32_t>(i * 0x010203u);
  return colours;
}

// Its top byte is 12 while every test colour's is FF, so no painted pixel can pass for an
// unpainted one.
constexpr std::uint32_t untouched = 0x12345678u;

struct Window {
  int width;
  int height;
  // Sized from width and height, which must therefore stay declared above it.
  std::vector<std::uint32_t> pixels = std::vector<std::uint32_t>(static_cast<std::size_t>(width * height), untouched);
  std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

TEST(WindowScaler, WholeAreaShowsThePicturePixelOfEachWindowPixelAndNothingOutside) {
  const auto picture = patterned_picture();
  const PixelColours colours = test_colours();
  for (const Rect area : {Rect{0, 0, 1280, 960}, Rect{100, 0, 800, 600}, Rect{3, 7, 641, 481}}) {
    // The same margin on opposite sides: the 641 x 481 area at 3,7 gives a 647 x 495 window.
    Window window{area.x * 2 + area.width, area.y * 2 + area.height};
    paint_scaled(*picture, colours, area, area, window.pixels.data(), window.width);
    int wrong = 0;
    for (int y = 0; y < window.height; ++y) {
      for (int x = 0; x < window.width; ++x) {
        const bool inside = x >= area.x && x < area.x + area.width && y >= area.y && y < area.y + area.height;
        std::uint32_t expected = untouched;
        if (inside) {
          // In the 800 wide area at x 100, window x 112 is area column 12 and shows picture column
          // 9.
          const int px = picture_line_of(x - area.x, pixel_width, area.width);
          const int py = picture_line_of(y - area.y, pixel_height, area.height);
          expected = colours[(*picture)[static_cast<std::size_t>(py * pixel_width + px)]];
        }
        wrong += window.at(x, y) != expected;
      }
    }
    EXPECT_EQ(wrong, 0) << "area " << area.width << "x" << area.height;
  }
}

// A blink repaints only the cursor's cell: it must come out as a whole
// repaint would have left it, and touch nothing else.
TEST(WindowScaler, ARegionPaintedAloneEqualsTheSameRegionOfAWholePaint) {
  const auto picture = patterned_picture();
  const PixelColours colours = test_colours();
  const Rect area{100, 0, 800, 600};
  Window whole{1000, 600};
  paint_scaled(*picture, colours, area, area, whole.pixels.data(), whole.width);
  // An inner cell and two at opposite corners of the picture; the first, 8 x 4 at 32,38, becomes
  // 10 x 7 window pixels at 140,65.
  for (const Rect cell : {Rect{32, 38, 8, 4}, Rect{632, 336, 8, 14}, Rect{0, 0, 8, 14}}) {
    const Rect region = window_rect_of(area, cell);
    Window part{1000, 600};
    paint_scaled(*picture, colours, area, region, part.pixels.data(), part.width);
    int wrong = 0;
    for (int y = 0; y < part.height; ++y)
      for (int x = 0; x < part.width; ++x) {
        const bool inside = x >= region.x && x < region.x + region.width && y >= region.y && y < region.y + region.height;
        wrong += part.at(x, y) != (inside ? whole.at(x, y) : untouched);
      }
    EXPECT_EQ(wrong, 0) << "cell at " << cell.x << "," << cell.y;
  }
}

}  // namespace
