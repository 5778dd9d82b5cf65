#include "console/terminal/drawing/cell_blocks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "console/headless/headless_run.h"
#include "console/terminal/drawing/charset.h"
#include "console/terminal/drawing/view.h"
#include "flow/program.h"

namespace {

constexpr std::uint8_t black = 0, green = 2, brown = 6, light_grey = 7, dark_grey = 8, yellow = 14, white = 15;

CellPixels filled(std::uint8_t colour) {
  CellPixels cell;
  cell.fill(colour);
  return cell;
}

template <typename Inside>
CellPixels drawn(std::uint8_t colour, std::uint8_t background, Inside inside) {
  CellPixels cell = filled(background);
  for (int y = 0; y < cell_height; ++y)
    for (int x = 0; x < cell_width; ++x)
      if (inside(x, y)) cell[y * cell_width + x] = colour;
  return cell;
}

template <typename Inside>
void draw(CellPixels& cell, std::uint8_t colour, Inside inside) {
  for (int y = 0; y < cell_height; ++y)
    for (int x = 0; x < cell_width; ++x)
      if (inside(x, y)) cell[y * cell_width + x] = colour;
}

// The thinnest characters of each set: top, bottom, left, right.
struct ThinGlyphs {
  BlockSet set;
  char32_t top, bottom, left, right;
};
constexpr ThinGlyphs thin_glyphs[] = {
    {BlockSet::Unicode, U'▔', U'▁', U'▏', U'▕'},
    {BlockSet::CodePage437, U'▀', U'▄', U'▌', U'▐'},
    {BlockSet::Lines, U'─', U'─', U'│', U'│'},
};

TEST(TerminalBlocks, OneColourCellIsABlankInThatColour) {
  for (std::uint8_t colour : {black, light_grey, yellow, white}) {
    const TerminalCell cell = block_for_cell(filled(colour));
    EXPECT_EQ(cell.glyph, U' ');
    EXPECT_EQ(cell.background, colour);
  }
}

// A one-pixel line is the same thin character wherever it falls in the cell:
// the one of its direction nearest to it, in the line's colour on the rest.
TEST(TerminalBlocks, OnePixelLineIsTheThinCharacterNearestToItAtEveryRowAndColumn) {
  for (const ThinGlyphs& set : thin_glyphs) {
    const BlockRules rules{set.set};
    for (int row = 0; row < cell_height; ++row) {
      SCOPED_TRACE(testing::Message() << "set " << static_cast<int>(set.set) << ", row " << row);
      const TerminalCell cell = block_for_cell(drawn(green, black, [row](int, int y) { return y == row; }), rules);
      EXPECT_EQ(cell, (TerminalCell{row < cell_height / 2 ? set.top : set.bottom, green, black}));
    }
    for (int column = 0; column < cell_width; ++column) {
      SCOPED_TRACE(testing::Message() << "set " << static_cast<int>(set.set) << ", column " << column);
      const TerminalCell cell = block_for_cell(drawn(brown, black, [column](int x, int) { return x == column; }), rules);
      EXPECT_EQ(cell, (TerminalCell{column < cell_width / 2 ? set.left : set.right, brown, black}));
    }
  }
}

TEST(TerminalBlocks, ShortLineIsStillALineAndNeverFillsTheCell) {
  // Three pixels of a grid line reaching into the cell on row 7.
  const TerminalCell cell = block_for_cell(drawn(green, black, [](int x, int y) { return y == 7 && x >= 5; }));
  EXPECT_EQ(cell, (TerminalCell{U'▁', green, black}));
}

// Where a grid line meets a post or a bar's edge, the line stops; the cell
// never turns the line's colour.
TEST(TerminalBlocks, LineMeetingAPostOrAnEdgeStopsThere) {
  for (int row = 0; row < cell_height; ++row) {
    SCOPED_TRACE(row);
    CellPixels post = drawn(brown, black, [](int x, int) { return x == 2; });
    draw(post, green, [row](int x, int y) { return y == row && x > 2; });
    EXPECT_EQ(block_for_cell(post), (TerminalCell{U'▏', brown, black}));

    CellPixels edge = drawn(yellow, black, [](int x, int) { return x < 3; });
    draw(edge, green, [row](int x, int y) { return y == row && x >= 3; });
    EXPECT_EQ(block_for_cell(edge), (TerminalCell{U'▍', yellow, black}));
  }
}

TEST(TerminalBlocks, HorizontalEdgeBetweenTwoFacesLandsInTheRightEighth) {
  // Rows 0-6 light grey, 7-13 yellow: exactly the lower half.
  const TerminalCell half = block_for_cell(drawn(yellow, light_grey, [](int, int y) { return y >= 7; }));
  EXPECT_EQ(half, (TerminalCell{U'▄', yellow, light_grey}));
  // Rows 0-2 yellow (3 of 14 rows: nearest are 2 eighths at the top, as
  // the lower 6 eighths in black).
  const TerminalCell top = block_for_cell(drawn(yellow, black, [](int, int y) { return y < 3; }));
  EXPECT_EQ(top, (TerminalCell{U'▆', black, yellow}));
}

TEST(TerminalBlocks, SinglePixelAndCornerPatternsStayVisible) {
  struct Dot {
    int x, y;
  };
  for (const Dot dot : {Dot{0, 0}, Dot{7, 13}, Dot{3, 6}, Dot{5, 9}}) {
    SCOPED_TRACE(testing::Message() << dot.x << "," << dot.y);
    const TerminalCell cell = block_for_cell(drawn(white, black, [dot](int x, int y) { return x == dot.x && y == dot.y; }));
    EXPECT_NE(cell.glyph, U' ');
    EXPECT_TRUE(cell.foreground == white || cell.background == white);
  }
  const TerminalCell corner = block_for_cell(drawn(dark_grey, black, [](int x, int y) { return x < 4 && y < 7; }));
  EXPECT_EQ(corner, (TerminalCell{U'▘', dark_grey, black}));
}

TEST(TerminalBlocks, ThreeColoursKeepTheTwoThatShowTheCellBest) {
  // Upper half grey, lower half yellow, and one dark grey pixel: no mixed
  // colour, the two faces win.
  CellPixels cell = drawn(yellow, light_grey, [](int, int y) { return y >= 7; });
  cell[3 * cell_width + 7] = dark_grey;
  EXPECT_EQ(block_for_cell(cell), (TerminalCell{U'▄', yellow, light_grey}));
}

// Without bright backgrounds a bright colour can only be ink: a bright face
// is the solid block in it, and at an edge the shape is turned so that the
// bright side is the ink.
TEST(TerminalBlocks, WithoutBrightBackgroundsBrightColoursAreInk) {
  struct Case {
    const char* name;
    CellPixels pixels;
    BlockRules rules;
    TerminalCell cell;
  };
  const BlockRules unicode{BlockSet::Unicode, false, U'█'};
  const BlockRules shaded{BlockSet::Lines, false, U'▒'};
  const Case cases[] = {
      {"yellow face", filled(yellow), unicode, {U'█', yellow, yellow & 7}},
      {"dark grey face", filled(dark_grey), unicode, {U'█', dark_grey, black}},
      {"dark colours stay blanks", filled(light_grey), unicode, {U' ', light_grey, light_grey}},
      {"shade where there is no block", filled(yellow), shaded, {U'▒', yellow, yellow & 7}},
      {"yellow on the right", drawn(yellow, black, [](int x, int) { return x >= 4; }), unicode, {U'▐', yellow, black}},
      {"yellow below grey", drawn(yellow, light_grey, [](int, int y) { return y >= 7; }), unicode, {U'▄', yellow, light_grey}},
      {"yellow above grey", drawn(yellow, light_grey, [](int, int y) { return y < 7; }), unicode, {U'▀', yellow, light_grey}},
  };
  for (const Case& c : cases) EXPECT_EQ(block_for_cell(c.pixels, c.rules), c.cell) << c.name;
}

TEST(TerminalBlocks, CellPixelsAreReadFromTheCellsArea) {
  ScreenModel model;
  model.pixel(8 * 4 + 2, 14 * 2 + 5) = yellow;  // row 3, column 5
  const CellPixels cell = cell_pixels(model, 3, 5);
  EXPECT_EQ(cell[5 * cell_width + 2], yellow);
  EXPECT_EQ(std::count(cell.begin(), cell.end(), yellow), 1);
}

TEST(TerminalBlocks, RichestSetTheCharacterSetAndTheFontAllow) {
  const TerminalCharset utf8, latin1("ISO-8859-1", {}), ascii("ANSI_X3.4-1968", {});
  EXPECT_EQ(richest_block_set(utf8, false), BlockSet::Unicode);
  EXPECT_EQ(richest_block_set(utf8, true), BlockSet::CodePage437);
  EXPECT_EQ(richest_block_set(latin1, false), BlockSet::Lines);
  EXPECT_EQ(richest_block_set(ascii, true), BlockSet::Lines);
  EXPECT_EQ(block_rules(BlockSet::Lines, ascii, false).solid, 0u);
  const TerminalCharset line_drawing("ISO-8859-1", {"\x1b(0", "\x1b(B", alternate_characters("aaqqxx"), ""});
  EXPECT_EQ(block_rules(BlockSet::Lines, line_drawing, false).solid, U'▒');
}

// The worked example's chart in every set, with and without bright
// backgrounds: only the set's characters, no cell in the colour of a line
// it holds, every grid line cell a thin line, and both posts unbroken.
class WorkedExampleChart : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    HeadlessRun run(run_program);
    run.wait_until_idle();
    for (const char* figure : {"1000\r", "8\r", "1.50\r", "300\r", "250\r"}) run.type(figure);
    run.wait_until_idle();
    chart_ = new ScreenModel(run.screen());
    run.type("n");
    run.wait_until_idle();
  }
  static void TearDownTestSuite() { delete chart_; }
  static ScreenModel* chart_;
};
ScreenModel* WorkedExampleChart::chart_ = nullptr;

// The colours of a cell's pixels that lie on one row or column (two or more
// pixels).
std::set<std::uint8_t> line_colours(const CellPixels& pixels) {
  std::set<std::uint8_t> lines;
  for (int colour = 0; colour < 16; ++colour) {
    std::set<int> rows, columns;
    for (int i = 0; i < cell_width * cell_height; ++i)
      if (pixels[i] == colour) rows.insert(i / cell_width), columns.insert(i % cell_width);
    const std::size_t count = std::count(pixels.begin(), pixels.end(), colour);
    if (count >= 2 && (rows.size() == 1 || columns.size() == 1)) lines.insert(static_cast<std::uint8_t>(colour));
  }
  return lines;
}

TEST_F(WorkedExampleChart, EverySetDrawsThinLinesAndUnbrokenPosts) {
  ASSERT_EQ(chart_->mode, ScreenMode::GraphicsMode);
  for (const ThinGlyphs& set : thin_glyphs) {
    for (const bool bright : {true, false}) {
      SCOPED_TRACE(testing::Message() << "set " << static_cast<int>(set.set) << (bright ? "" : ", 8 colours"));
      const BlockRules rules{set.set, bright, set.set == BlockSet::Lines ? U'▒' : U'█'};
      const std::set<char32_t> thin = {set.top, set.bottom, set.left, set.right};
      const ScreenView view = view_of(*chart_, rules);
      int grid_cells = 0;
      for (int r = 1; r <= screen_rows; ++r) {
        for (int c = 1; c <= screen_columns; ++c) {
          if (view.is_text[(r - 1) * screen_columns + c - 1]) continue;
          SCOPED_TRACE(testing::Message() << "cell " << r << "," << c);
          const TerminalCell cell = view.cell(r, c);
          const CellPixels pixels = cell_pixels(*chart_, r, c);
          const auto lines = line_colours(pixels);
          if (cell.glyph != rules.solid) {
            EXPECT_EQ(lines.count(cell.background), 0u) << "filled by a line's colour";
          }
          if (set.set != BlockSet::Unicode) {
            EXPECT_TRUE(thin.count(cell.glyph) || cell.glyph == U' ' || cell.glyph == rules.solid)
                << "U+" << std::hex << static_cast<unsigned>(cell.glyph);
          }
          if (!bright && cell.glyph == U' ') {
            EXPECT_LT(cell.background, 8) << "a bright background";
          }
          // Green as the only line of a cell otherwise black: the grid.
          if (lines == std::set<std::uint8_t>{green} &&
              std::all_of(pixels.begin(), pixels.end(), [](std::uint8_t p) { return p == green || p == black; })) {
            ++grid_cells;
            EXPECT_TRUE(cell.foreground == green && (cell.glyph == set.top || cell.glyph == set.bottom));
          }
        }
      }
      EXPECT_GT(grid_cells, 300);
      // The posts (x = 10 and 629) from row 2 down, in their own colour.
      for (int r = 2; r <= screen_rows; ++r) {
        EXPECT_EQ(view.cell(r, 2), (TerminalCell{set.left, brown, black})) << "left post, row " << r;
        EXPECT_EQ(view.cell(r, 79), (TerminalCell{set.right, brown, black})) << "right post, row " << r;
      }
    }
  }
}

}  // namespace
