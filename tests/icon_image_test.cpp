#include "icon_image.h"

#include <gtest/gtest.h>

#include "console/headless/headless_run.h"

namespace {

struct Pixel {
  int r, g, b, a;
};

Pixel at(const std::vector<std::uint8_t>& icon, int size, int x, int y) {
  const std::uint8_t* p = &icon[static_cast<std::size_t>(y * size + x) * 4];
  return {p[0], p[1], p[2], p[3]};
}

// Opaque pixels in columns [from, to).
int opaque_in_columns(const std::vector<std::uint8_t>& icon, int size, int from, int to) {
  int count = 0;
  for (int y = 0; y < size; ++y)
    for (int x = from; x < to; ++x) count += at(icon, size, x, y).a == 255;
  return count;
}

}  // namespace

TEST(IconImage, ThreeRisingYellowBarsOnTransparency) {
  Picture picture{};
  {
    HeadlessRun run(draw_icon_bars);
    ASSERT_EQ(run.status(), 0);
    render_picture(run.screen(), picture);
  }
  for (int size : {16, 48, 256}) {
    SCOPED_TRACE(size);
    const auto icon = icon_from_picture(picture, size);
    ASSERT_EQ(icon.size(), static_cast<std::size_t>(size * size * 4));
    // The margin is transparent, every corner and the whole top row.
    for (int x = 0; x < size; ++x) EXPECT_EQ(at(icon, size, x, 0).a, 0) << x;
    EXPECT_EQ(at(icon, size, 0, size - 1).a, 0);
    EXPECT_EQ(at(icon, size, size - 1, size - 1).a, 0);
    // The highest bar's front face, low down near the right, is the chart's yellow.
    const Pixel front = at(icon, size, size * 3 / 4, size * 3 / 4);
    EXPECT_EQ(front.a, 255);
    EXPECT_EQ(front.r, 0xFF);
    EXPECT_EQ(front.g, 0xFF);
    EXPECT_EQ(front.b, 0x55);
    // Each third holds one bar, each taller than the one before.
    const int left = opaque_in_columns(icon, size, 0, size / 3);
    const int middle = opaque_in_columns(icon, size, size / 3, 2 * size / 3);
    const int right = opaque_in_columns(icon, size, 2 * size / 3, size);
    EXPECT_GT(left, 0);
    EXPECT_LT(left, middle);
    EXPECT_LT(middle, right);
  }
}
