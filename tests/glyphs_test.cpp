/*
 * Checks the shape of the 8 x 14 character pictures by rules and not against stored bitmaps. Small
 * helpers measure ink, strokes at a cell edge and the width of each row or column, and the tests
 * turn these into properties: distinct pictures, lines that join between cells, solid triangles,
 * and accented letters that contain their base letter.
 */
#include "console/screen/glyphs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

namespace {

// Bit 0x80 is the leftmost pixel, so x = 7 tests 0x01. x must be 0 to 7 and y 0 to 13.
bool ink(const GlyphRows& g, int x, int y) { return g[y] & (0x80 >> x); }

int ink_count(const GlyphRows& g) {
  int n = 0;
  for (int y = 0; y < 14; ++y)
    for (int x = 0; x < 8; ++x) n += ink(g, x, y);
  return n;
}

// Separate strokes crossing one edge of the cell.
int runs_along(const GlyphRows& g, bool horizontal, int at) {
  int runs = 0;
  bool previous = false;
  for (int i = 0; i < (horizontal ? 8 : 14); ++i) {
    const bool now = horizontal ? ink(g, i, at) : ink(g, at, i);
    // Counts the pixels where a stroke begins: ink at 2 and 4 with a gap at 3 is two runs, ink at
    // 3 and 4 is one.
    runs += now && !previous;
    previous = now;
  }
  return runs;
}

TEST(Glyphs, BlankCodesAreEmptyAndEveryOtherCodeIsItsOwnPicture) {
  std::map<GlyphRows, int> code_of;
  for (int code = 0; code < 256; ++code) {
    const GlyphRows& g = glyph_rows(static_cast<std::uint8_t>(code));
    // The blank codes skip the map, where their equal pictures would count as duplicates.
    if (code == 0 || code == 32 || code == 255) {
      EXPECT_EQ(ink_count(g), 0) << "code " << code;
      continue;
    }
    EXPECT_GT(ink_count(g), 0) << "code " << code;
    // The picture itself is the key: a second code with the same rows is not inserted, and the
    // entry returned names the code that had it first.
    const auto [other, inserted] = code_of.emplace(g, code);
    EXPECT_TRUE(inserted) << "codes " << other->second << " and " << code << " share one glyph";
  }
}

// Up, down, left, right: 0 no line, 1 single, 2 double. Lines run to the
// cell's edges, so neighbouring cells join.
struct BoxCase {
  int code;
  int up, down, left, right;
};

TEST(Glyphs, BoxCharactersHaveTheirSingleAndDoubleLinesAtEachEdge) {
  const BoxCase cases[] = {
      {179, 1, 1, 0, 0}, {180, 1, 1, 1, 0}, {181, 1, 1, 2, 0}, {182, 2, 2, 1, 0}, {183, 0, 2, 1, 0},
      {184, 0, 1, 2, 0}, {185, 2, 2, 2, 0}, {186, 2, 2, 0, 0}, {187, 0, 2, 2, 0}, {188, 2, 0, 2, 0},
      {189, 2, 0, 1, 0}, {190, 1, 0, 2, 0}, {191, 0, 1, 1, 0}, {192, 1, 0, 0, 1}, {193, 1, 0, 1, 1},
      {194, 0, 1, 1, 1}, {195, 1, 1, 0, 1}, {196, 0, 0, 1, 1}, {197, 1, 1, 1, 1}, {198, 1, 1, 0, 2},
      {199, 2, 2, 0, 1}, {200, 2, 0, 0, 2}, {201, 0, 2, 0, 2}, {202, 2, 0, 2, 2}, {203, 0, 2, 2, 2},
      {204, 2, 2, 0, 2}, {205, 0, 0, 2, 2}, {206, 2, 2, 2, 2}, {207, 1, 0, 2, 2}, {208, 2, 0, 1, 1},
      {209, 0, 1, 2, 2}, {210, 0, 2, 1, 1}, {211, 2, 0, 0, 1}, {212, 1, 0, 0, 2}, {213, 0, 1, 0, 2},
      {214, 0, 2, 0, 1}, {215, 2, 2, 1, 1}, {216, 1, 1, 2, 2}, {217, 1, 0, 1, 0}, {218, 0, 1, 0, 1},
  };
  // Code 181, for example, has one stroke at the top and bottom edges, two at the left and none at
  // the right.
  for (const BoxCase& c : cases) {
    const GlyphRows& g = glyph_rows(static_cast<std::uint8_t>(c.code));
    EXPECT_EQ(runs_along(g, true, 0), c.up) << "code " << c.code << " top edge";
    EXPECT_EQ(runs_along(g, true, 13), c.down) << "code " << c.code << " bottom edge";
    EXPECT_EQ(runs_along(g, false, 0), c.left) << "code " << c.code << " left edge";
    EXPECT_EQ(runs_along(g, false, 7), c.right) << "code " << c.code << " right edge";
  }
}

// Ink per row from the top (or per column from the left). A solid triangle
// widens steadily from its tip to its base; an arrow narrows to its stem.
std::vector<int> widths(const GlyphRows& g, bool rows) {
  std::vector<int> w;
  for (int i = 0; i < (rows ? 14 : 8); ++i) {
    int n = 0;
    for (int j = 0; j < (rows ? 8 : 14); ++j) n += rows ? ink(g, j, i) : ink(g, i, j);
    // Empty rows or columns are left out, so blank space around the shape does not count as a
    // width of 0.
    if (n) w.push_back(n);
  }
  return w;
}

// Works on its own copy, turned so that the tip comes first. Equal neighbours are allowed, but the
// base must be at least 4 pixels wider than the tip: 1, 3, 5, 7 passes, a plain bar does not.
bool widening(std::vector<int> w, bool base_first) {
  if (base_first) std::reverse(w.begin(), w.end());
  return !w.empty() && std::is_sorted(w.begin(), w.end()) && w.back() >= w.front() + 4;
}

TEST(Glyphs, TrianglesAreSolidTrianglesNotArrows) {
  struct Triangle {
    int code;
    bool by_rows;
    bool base_first;
  };
  // 30 points up and 31 down, measured by rows; 16 points right and 17 left, measured by columns.
  // Those pointing down or right have their base first.
  const Triangle cases[] = {{30, true, false}, {31, true, true}, {16, false, true}, {17, false, false}};
  for (const Triangle& c : cases) {
    const GlyphRows& g = glyph_rows(static_cast<std::uint8_t>(c.code));
    EXPECT_TRUE(widening(widths(g, c.by_rows), c.base_first)) << "code " << c.code;
  }
  // The arrows keep a stem of constant width.
  EXPECT_FALSE(widening(widths(glyph_rows(24), true), false));
  EXPECT_FALSE(widening(widths(glyph_rows(25), true), true));
}

TEST(Glyphs, AccentedLettersAreTheirBaseLetterWithMarksAbove) {
  const std::pair<int, char> cases[] = {{132, 'a'}, {148, 'o'}, {129, 'u'}, {130, 'e'}, {164, 'n'}};
  for (const auto& [code, base] : cases) {
    const GlyphRows& accented = glyph_rows(static_cast<std::uint8_t>(code));
    const GlyphRows& plain = glyph_rows(static_cast<std::uint8_t>(base));
    // Finds the first row of the base letter with ink; the loop relies on the letter not being
    // blank.
    int top = 0;
    while (!plain[top]) ++top;
    bool marks_above = false;
    for (int y = 0; y < 14; ++y) {
      // Every pixel of the base letter must be set in the accented one, which may add more.
      EXPECT_EQ(accented[y] & plain[y], plain[y]) << "code " << code << " row " << y;
      if (y < top && accented[y]) marks_above = true;
    }
    EXPECT_TRUE(marks_above) << "code " << code;
  }
}

}  // namespace
