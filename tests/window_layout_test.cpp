#include "console/window/window_layout.h"

#include <gtest/gtest.h>

namespace {

TEST(WindowLayout, FirstWindowIsTheLargest4To3SizeWithinSevenEighthsOfTheDesktop) {
  const struct {
    WindowSize desktop;
    WindowSize window;
  } cases[] = {
      {{1366, 768}, {896, 672}},    // laptop: the height decides
      {{1920, 1080}, {1260, 945}},  // 945 = 1080 x 7 / 8 exactly
      {{1920, 1040}, {1212, 909}},  // full HD less a panel: 910 would need a 1213.3 wide window
      {{1280, 1024}, {1120, 840}},  // 5:4: the width decides
      {{1024, 768}, {896, 672}},
      {{3840, 2110}, {2460, 1845}},
      {{1400, 1400}, {1224, 918}},  // square: the width decides
      {{365, 274}, {320, 240}},     // never below the smallest window
      {{370, 278}, {320, 240}},     // the width one pixel short of a step more
      {{371, 278}, {324, 243}},     // the first step above the smallest window
      {{480, 360}, {420, 315}},     // lower than the smallest window is wide
      {{486, 300}, {348, 261}},     // the height decides
      {{400, 400}, {348, 261}},     // the width decides
      {{0, 0}, {640, 480}},         // desktop size unknown
      {{1920, 0}, {640, 480}},
  };
  for (const auto& c : cases) {
    const WindowSize window = first_window_size(c.desktop);
    EXPECT_EQ(window, c.window) << c.desktop.width << "x" << c.desktop.height;
    EXPECT_EQ(window.width * 3, window.height * 4) << "not 4:3 on " << c.desktop.width << "x" << c.desktop.height;
  }
}

TEST(WindowLayout, PictureFillsACentred4To3Area) {
  const struct {
    WindowSize drawable;
    Rect area;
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

// Window line centres measured against picture lines with doubles; on an
// exact tie (800 window columns: column 12 is centred on picture column 10's
// left border) the line above is shown.
TEST(WindowLayout, EachWindowLineShowsThePictureLineUnderItsCentreAndTheUpperOneOnATie) {
  for (const int shown : {350, 480, 600, 640, 750, 800, 960, 1080, 1440}) {
    for (const int lines : {350, 640}) {
      for (int at = 0; at < shown; ++at) {
        const double centre = (at + 0.5) * lines / shown;
        const int expected = centre == static_cast<int>(centre) ? static_cast<int>(centre) - 1 : static_cast<int>(centre);
        ASSERT_EQ(picture_line_of(at, lines, shown), expected) << lines << " lines in " << shown << ", at " << at;
      }
    }
  }
  EXPECT_EQ(picture_line_of(12, 640, 800), 9);
}

// Every window pixel of an area, mapped back to the picture by the
// nearest-neighbour rule, must lie inside the picture rectangle exactly when
// it lies inside the window rectangle returned for it.
TEST(WindowLayout, WindowRectCoversExactlyThePixelsShowingThePictureRect) {
  const Rect areas[] = {{0, 0, 640, 480},    {0, 0, 1280, 960}, {100, 0, 800, 600},
                        {0, 125, 1000, 750}, {3, 7, 641, 481},  {0, 0, 320, 240}};
  const Rect rects[] = {{32, 38, 8, 4}, {0, 0, 8, 14}, {632, 336, 8, 14}, {0, 0, 640, 350}, {200, 100, 1, 1}};
  for (const Rect& area : areas) {
    for (const Rect& pixels : rects) {
      const Rect shown = window_rect_of(area, pixels);
      for (int y = 0; y < area.height; ++y) {
        const int row = picture_line_of(y, 350, area.height);
        const bool row_inside = row >= pixels.y && row < pixels.y + pixels.height;
        EXPECT_EQ(row_inside, area.y + y >= shown.y && area.y + y < shown.y + shown.height)
            << "area " << area.width << "x" << area.height << ", window row " << y;
      }
      for (int x = 0; x < area.width; ++x) {
        const int column = picture_line_of(x, 640, area.width);
        const bool column_inside = column >= pixels.x && column < pixels.x + pixels.width;
        EXPECT_EQ(column_inside, area.x + x >= shown.x && area.x + x < shown.x + shown.width)
            << "area " << area.width << "x" << area.height << ", window column " << x;
      }
    }
  }
}

}  // namespace
