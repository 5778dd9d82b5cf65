#include "console/window/window_layout.h"

#include <gtest/gtest.h>

namespace {

TEST(WindowLayout, FirstWindowIsTheLargestWholeMultipleThatFitsComfortably) {
  const struct {
    WindowSize desktop;
    WindowSize window;
  } cases[] = {
      {{1024, 768}, {640, 480}},    {{1920, 1040}, {1280, 960}},  // full HD less a panel
      {{1920, 1200}, {1280, 960}},  {{1280, 1024}, {640, 480}},   // twice would leave no room for the frame
      {{1920, 1000}, {640, 480}},                                 // nor for the title bar
      {{2560, 1400}, {1280, 960}},                                // three times would not fit the height
      {{2560, 1600}, {1920, 1440}}, {{3840, 2110}, {2560, 1920}},
      {{800, 600}, {640, 480}},     {{640, 480}, {640, 480}},  // never below one times
      {{0, 0}, {640, 480}},                                    // desktop size unknown
  };
  for (const auto& c : cases)
    EXPECT_EQ(first_window_size(c.desktop), c.window) << c.desktop.width << "x" << c.desktop.height;
}

TEST(WindowLayout, PictureFillsACentred4To3Area) {
  const struct {
    WindowSize drawable;
    PictureArea area;
  } cases[] = {
      {{640, 480}, {0, 0, 640, 480}},
      {{1280, 960}, {0, 0, 1280, 960}},
      {{1000, 600}, {100, 0, 800, 600}},    // wide: black left and right
      {{1000, 1000}, {0, 125, 1000, 750}},  // tall: black above and below
      {{1920, 1080}, {240, 0, 1440, 1080}},
      {{1001, 600}, {100, 0, 800, 600}},  // odd margin: the extra pixel on the right
      {{641, 481}, {0, 0, 641, 480}},     // 641 x 3 / 4 rounds down to 480
  };
  for (const auto& c : cases)
    EXPECT_EQ(picture_area(c.drawable), c.area) << c.drawable.width << "x" << c.drawable.height;
}

}  // namespace
