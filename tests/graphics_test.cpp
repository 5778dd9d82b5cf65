/*
 * Draws lines, fills and text through the console's functions and checks the pixels, cells and
 * state in a snapshot of the screen. The console is shared by all tests, so the fixture resets it
 * around each one and starts in graphics mode; loops over several cases ask for a fresh screen
 * themselves, because drawing adds up. Lines and fills work in the current colour, which for a
 * fill is also the border it stops at.
 */
#include "console/graphics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

#include "console/headless/headless_run.h"
#include "console/screen/glyphs.h"
#include "console/testing.h"
#include "console/text_screen.h"

namespace {

using Pixel = std::pair<int, int>;

std::set<Pixel> pixels_not_black(const ScreenModel& s) {
  std::set<Pixel> lit;
  for (int y = 0; y < pixel_height; ++y)
    for (int x = 0; x < pixel_width; ++x)
      if (s.pixel(x, y) != 0) lit.insert({x, y});
  return lit;
}

long count_colour(const ScreenModel& s, int colour) {
  return std::count(s.pixels.begin(), s.pixels.end(), colour);
}

std::vector<Pixel> diagonal(int x, int y, int n) {
  std::vector<Pixel> v;
  for (int i = 0; i < n; ++i) v.push_back({x + i, y + i});
  return v;
}

// Both ends are included, so this gives y1 - y0 + 1 pixels.
std::vector<Pixel> vertical(int x, int y0, int y1) {
  std::vector<Pixel> v;
  for (int y = y0; y <= y1; ++y) v.push_back({x, y});
  return v;
}

class Graphics : public ::testing::Test {
 protected:
  void SetUp() override { fresh_graphics_screen(); }
  void TearDown() override { reset_console_for_test(); }
  static void fresh_graphics_screen() {
    reset_console_for_test();
    set_screen_mode(ScreenMode::GraphicsMode);
  }
};

struct LineCase {
  const char* what;
  double x1, y1, x2, y2;
  std::vector<Pixel> pixels;
};

TEST_F(Graphics, LinesSetExactlyTheirPixelsWhicheverEndComesFirst) {
  // In the first three cases the middle pixel lies exactly half-way and goes towards the end with
  // the larger x, whichever end is given first. On the rising line y is 1.5 at x = 1 and must
  // become 1, where plain rounding up would give 2. The line cut at the left edge keeps its full
  // slope: from (-3, 0) to (3, 2) it has reached y = 1 at x = 0.
  const LineCase cases[] = {
      {"half-way: the pixel towards the far end", 0, 0, 2, 1, {{0, 0}, {1, 1}, {2, 1}}},
      {"half-way on a steep line", 0, 0, 1, 2, {{0, 0}, {1, 1}, {1, 2}}},
      {"half-way on a rising line", 0, 2, 2, 1, {{0, 2}, {1, 1}, {2, 1}}},
      {"right edge of a bar top",
       166, 333, 148, 347,
       {{148, 347}, {149, 346}, {150, 345}, {151, 345}, {152, 344}, {153, 343}, {154, 342},
        {155, 342}, {156, 341}, {157, 340}, {158, 339}, {159, 338}, {160, 338}, {161, 337},
        {162, 336}, {163, 335}, {164, 335}, {165, 334}, {166, 333}}},
      {"a point", 5, 7, 5, 7, {{5, 7}}},
      {"the left post", 10, 10, 10, 349, vertical(10, 10, 349)},
      {"end points rounded to even", 0.5, 3, 2.5, 3, {{0, 3}, {1, 3}, {2, 3}}},
      {"cut at the left and top edges, not restarted there", -3, 0, 3, 2, {{0, 1}, {1, 1}, {2, 2}, {3, 2}}},
      {"cut at the right and bottom edges", 630, 340, 650, 360, diagonal(630, 340, 10)},
      {"wholly off the screen", -10, -10, -1, -1, {}},
  };
  for (const LineCase& c : cases) {
    const std::set<Pixel> expected(c.pixels.begin(), c.pixels.end());
    fresh_graphics_screen();
    draw_line(c.x1, c.y1, c.x2, c.y2);
    EXPECT_EQ(pixels_not_black(snapshot_screen()), expected) << c.what;
    // Without this the pixels of the first direction would still be there and hide any that the
    // second one misses.
    fresh_graphics_screen();
    draw_line(c.x2, c.y2, c.x1, c.y1);
    EXPECT_EQ(pixels_not_black(snapshot_screen()), expected) << c.what << ", reversed";
  }
  // The table builds its expected post with vertical(); this count, 349 - 10 + 1, checks it
  // independently.
  fresh_graphics_screen();
  draw_line(10, 10, 10, 349);
  EXPECT_EQ(pixels_not_black(snapshot_screen()).size(), 340u) << "the left post";
}

TEST_F(Graphics, ColourGivenToALineLeavesTheCurrentColour) {
  set_color(3);
  // The colour passed here holds for this line only; the next one is drawn in the 3 set before.
  draw_line(0, 0, 9, 0, 14);
  draw_line(0, 1, 9, 1);
  const ScreenModel s = snapshot_screen();
  EXPECT_EQ(s.foreground, 3);
  for (int x = 0; x < 10; ++x) {
    EXPECT_EQ(s.pixel(x, 0), 14) << x;
    EXPECT_EQ(s.pixel(x, 1), 3) << x;
  }
}

TEST_F(Graphics, FillFromAPixelInTheBorderColourOrOffTheScreenPaintsNothing) {
  set_color(3);
  draw_line(0, 99, 639, 99);
  draw_line(0, 101, 639, 101);
  set_color(7);
  // The start (150, 100) lies on this line, in the colour that is now both paint and border. The
  // rows above and below are in colour 3, no border to this fill, so paint spreading from the line
  // would show on them.
  draw_line(100, 100, 200, 100);
  const ScreenModel before = snapshot_screen();
  // The other four starts are one pixel beyond the left, right, top and bottom edges.
  for (const Pixel& start : {Pixel{150, 100}, Pixel{-1, 10}, Pixel{640, 10}, Pixel{10, -1}, Pixel{10, 350}}) {
    flood_fill(start.first, start.second);
    EXPECT_TRUE(snapshot_screen().pixels == before.pixels) << start.first << "," << start.second;
  }
}

struct Outline {
  const char* what;
  std::vector<std::pair<Pixel, Pixel>> lines;
  Pixel start;
  // The number of pixels the fill must paint, without the outline.
  long inside;
  Pixel outside;
};

TEST_F(Graphics, FillStaysInsideOutlinesClosedOnlyAtCorners) {
  // A fill may step only to the four side neighbours, as a diagonal step would slip out between
  // two border pixels that touch at a corner. In the square that would be from (19, 19) to (20,
  // 20). Its inside runs from 11 to 19 both ways, 81 pixels; the diamond holds 2 x 29 x 30 + 1 =
  // 1741.
  const Outline cases[] = {
      // The bottom edge ends at (19, 20), the right edge at (20, 19).
      {"square with one diagonal corner",
       {{{10, 10}, {20, 10}}, {{10, 11}, {10, 20}}, {{11, 20}, {19, 20}}, {{20, 11}, {20, 19}}},
       {15, 15}, 9 * 9, {20, 20}},
      // Every border pixel touches the next only at a corner: the inside
      // holds the points with |dx| + |dy| < 30.
      {"diamond of diagonal lines",
       {{{100, 50}, {130, 80}}, {{130, 80}, {100, 110}}, {{100, 110}, {70, 80}}, {{70, 80}, {100, 50}}},
       {100, 80}, 2 * 29 * 30 + 1, {131, 81}},
  };
  for (const Outline& c : cases) {
    fresh_graphics_screen();
    set_color(7);
    for (const auto& [from, to] : c.lines) draw_line(from.first, from.second, to.first, to.second);
    // Outline and paint have the same colour, so the outline is counted before the fill and taken
    // off afterwards.
    const long outline = count_colour(snapshot_screen(), 7);
    flood_fill(c.start.first, c.start.second);
    const ScreenModel s = snapshot_screen();
    EXPECT_EQ(count_colour(s, 7) - outline, c.inside) << c.what;
    EXPECT_EQ(s.pixel(c.outside.first, c.outside.second), 0) << c.what;
  }
}

TEST_F(Graphics, WholeScreenFillPaintsOverOtherColoursAndText) {
  draw_line(0, 0, 639, 349, 3);
  locate(12, 40);
  print_text("Text");
  // Nothing on the screen has colour 9 yet, so the fill meets no border before the screen edges.
  set_color(9);
  flood_fill(320, 100);
  const ScreenModel s = snapshot_screen();
  EXPECT_EQ(count_colour(s, 9), pixel_width * pixel_height);
  // Painted cells no longer count as text.
  EXPECT_EQ(std::count(s.cell_is_text.begin(), s.cell_is_text.end(), true), 0);
}

TEST_F(Graphics, FillStopsAtTheBorderColourAndTheScreenEdges) {
  draw_line(50, 0, 50, 349, 3);  // another colour on the left: no border
  set_color(9);
  draw_line(100, 0, 100, 349);
  flood_fill(300, 200);
  const ScreenModel s = snapshot_screen();
  // Columns 100 to 639, the border line itself included: 540 x 350 pixels.
  EXPECT_EQ(count_colour(s, 9), (pixel_width - 100) * pixel_height);
  for (int y = 0; y < pixel_height; ++y) {
    EXPECT_EQ(s.pixel(99, y), 0) << y;
    EXPECT_EQ(s.pixel(50, y), 3) << y;
  }
}

TEST_F(Graphics, SwitchToGraphicsClearsAndWritesWhiteUntilSetColor) {
  reset_console_for_test();
  locate(5, 5);
  print_text("abc");
  set_cursor_visible(true);
  // Read just before the switch, so that the check below counts this one switch and none made
  // earlier.
  const std::uint64_t switches = snapshot_screen().mode_switches;
  set_screen_mode(ScreenMode::GraphicsMode);
  print_text("A");
  const ScreenModel s = snapshot_screen();
  EXPECT_EQ(s.mode, ScreenMode::GraphicsMode);
  EXPECT_EQ(s.mode_switches, switches + 1);
  EXPECT_FALSE(s.cursor_visible);
  EXPECT_EQ(s.row, 1);
  EXPECT_EQ(s.column, 2);
  EXPECT_EQ(s.cell(5, 5).character, ' ');
  const GlyphRows& glyph = glyph_rows('A');
  for (int y = 0; y < cell_height; ++y)
    for (int x = 0; x < cell_width; ++x)
      EXPECT_EQ(s.pixel(x, y), (glyph[y] & (0x80 >> x)) ? 15 : 0) << x << "," << y;
  // Every lit pixel is in colour 15.
  EXPECT_EQ(pixels_not_black(s).size(), static_cast<std::size_t>(count_colour(s, 15)));
}

TEST_F(Graphics, SwitchToTextGivesABlankGreyScreenWithTheCursorHiddenAtTheTop) {
  reset_console_for_test();
  set_cursor_visible(true);  // turned off by the switch to graphics
  set_screen_mode(ScreenMode::GraphicsMode);
  set_color(4);
  draw_line(0, 0, 639, 349);
  // The last cell of the screen: after a character there the move to the next position is put off,
  // one more piece of state the switch to text has to clear.
  locate(25, 80);
  print_text("x");  // leaves the position pending
  set_screen_mode(ScreenMode::TextMode);
  const ScreenModel s = snapshot_screen();
  EXPECT_EQ(s.mode, ScreenMode::TextMode);
  for (const TextCell& cell : s.cells) ASSERT_EQ(cell, (TextCell{' ', 7, 0}));
  EXPECT_EQ(std::count(s.cell_is_text.begin(), s.cell_is_text.end(), true), 0);
  EXPECT_EQ(s.foreground, 7);
  EXPECT_EQ(s.background, 0);
  EXPECT_EQ(std::make_pair(s.row, s.column), std::make_pair(1, 1));
  EXPECT_FALSE(s.pending);
  EXPECT_FALSE(s.cursor_visible);
}

TEST_F(Graphics, TextReplacesADrawnCellAndALineMakesItPixelsAgain) {
  const int row = 2, column = 3;
  const int x0 = (column - 1) * cell_width, y0 = (row - 1) * cell_height;
  // Fills the whole cell, pixels 16 to 23 across and 14 to 27 down, with colour 5, so the check
  // after printing shows that text also blacks out the pixels its picture leaves empty.
  for (int y = y0; y < y0 + cell_height; ++y) draw_line(x0, y, x0 + cell_width - 1, y, 5);
  set_color(3);
  locate(row, column);
  print_text("AB");
  const int index = (row - 1) * screen_columns + (column - 1);
  ScreenModel s = snapshot_screen();
  const GlyphRows& glyph = glyph_rows('A');
  for (int y = 0; y < cell_height; ++y)
    for (int x = 0; x < cell_width; ++x)
      EXPECT_EQ(s.pixel(x0 + x, y0 + y), (glyph[y] & (0x80 >> x)) ? 3 : 0) << x << "," << y;
  EXPECT_TRUE(s.cell_is_text[index]);
  EXPECT_EQ(s.cell(row, column), (TextCell{'A', 3, 0}));

  // A line of one pixel, at (23, 27), is enough to end the cell's time as text; the B begins at x
  // = 24 and keeps its mark.
  draw_line(x0 + 7, y0 + 13, x0 + 7, y0 + 13);  // the cell's last pixel
  s = snapshot_screen();
  EXPECT_FALSE(s.cell_is_text[index]);
  EXPECT_TRUE(s.cell_is_text[index + 1]) << "the B next to it";
}

}  // namespace
