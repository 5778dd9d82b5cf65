#include "console/terminal/drawing/canvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

#include "console/terminal/drawing/colours.h"
#include "console/terminal/drawing/view.h"

namespace {

// The colour reset comes before the erase because many terminals fill erased cells with the
// background colour in force.
const std::string clear_all = "\x1b[0m\x1b[2J";
// Palette colours 7 on 0 in true colour, which are also the colours of a cell in a fresh
// ScreenView.
const std::string grey_on_black = "\x1b[38;2;170;170;170;48;2;0;0;0m";

// Counts matches that do not overlap, going on behind each one. `part` must not be empty: the
// search would then find the same place again and never end.
std::size_t occurrences(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
  return n;
}

// rfind with position 0 can match only at the very start, so a long output is not searched
// through.
bool starts_with(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }

// Canvas and view live for one test, so successive update() calls in it build on each other. The
// view is edited in place between them and the console stays at the default placement.
class TerminalCanvasTest : public ::testing::Test {
 protected:
  TerminalCanvas canvas{CanvasStyle{}};
  ScreenView view;
  std::string update(bool whole = false) { return canvas.update(view, {}, whole); }
};

TEST_F(TerminalCanvasTest, FirstUpdateClearsAndWritesEveryCellAsAnExplicitBlank) {
  const std::string out = update();
  EXPECT_TRUE(starts_with(out, clear_all + "\x1b[1;1H" + grey_on_black));
  // The count is exact, so a cursor shape sequence, whose " q" holds a space, would break it too.
  EXPECT_EQ(std::count(out.begin(), out.end(), ' '), screen_rows * screen_columns);
  EXPECT_EQ(occurrences(out, grey_on_black), 1u) << "colours are sent only when they change";
  // Erasing to the end of a line would leave the look of those cells to the terminal, so blanks
  // have to be written out.
  EXPECT_EQ(out.find("\x1b[K"), std::string::npos);
  EXPECT_TRUE(out.ends_with("\x1b[?25l")) << "the model's cursor is hidden";
}

TEST_F(TerminalCanvasTest, UnchangedViewSendsNothing) {
  update();
  EXPECT_EQ(update(), "");
}

// Within an update moves are coalesced; each update starts with an absolute
// position and its colours, whatever another program wrote in between.
TEST_F(TerminalCanvasTest, OnlyChangedCellsAreWrittenEachUpdateStartingAbsolutely) {
  update();
  view.cell(10, 53).glyph = U'1';
  EXPECT_EQ(update(), "\x1b[10;53H" + grey_on_black + "1");
  view.cell(10, 54).glyph = U'2';
  view.cell(10, 55).glyph = U'3';
  view.cell(10, 58).glyph = U'4';
  view.cell(11, 1).glyph = U'ü';
  view.cell(12, 70).glyph = U'5';  // further right on a later row: no forward move gets there
  // After 2 and 3 in columns 54 and 55 the terminal's cursor stands in column 56, so column 58 is
  // two steps forward. Rows 11 and 12 get absolute positions. The colours are the same throughout
  // and appear once.
  EXPECT_EQ(update(), "\x1b[10;54H" + grey_on_black + "23\x1b[2C4\x1b[11;1H\xc3\xbc\x1b[12;70H5");
}

TEST_F(TerminalCanvasTest, ColoursAreSentWhenTheyChangeFromCellToCell) {
  update();
  view.cell(2, 3) = {U'x', 14, 0};
  view.cell(2, 4) = {U'y', 7, 0};
  // The x leaves the cursor in column 4, so y needs no move. It does need its colours, although
  // they are the default ones, because yellow was the last colour sent.
  EXPECT_EQ(update(), "\x1b[2;3H\x1b[38;2;255;255;85;48;2;0;0;0mx" + grey_on_black + "y");
}

// A blank's foreground is a thin side's beside it on the same background,
// else it carries on the one before it: colour changes come only where the
// picture needs them, never beside the frame's thin sides.
TEST_F(TerminalCanvasTest, BlanksTakeTheColoursOfTheThinSidesBesideThem) {
  update();
  for (int c = 1; c <= screen_columns; ++c) view.cell(3, c) = {U' ', 0, 0};
  view.cell(3, 2) = {U'\u258F', 6, 0};
  view.cell(3, 79) = {U'\u2595', 6, 0};
  view.cell(3, 10) = {U'A', 3, 0};
  const std::string whole = update(true);
  const std::size_t row_start = whole.find("\x1b[3;1H"), row_end = whole.find("\x1b[4;1H");
  ASSERT_LT(row_start, row_end);
  EXPECT_EQ(occurrences(whole.substr(row_start, row_end - row_start), "\x1b[38;"), 3u)
      << "to the side's colour before it, to A's, to the side's before it";
  EXPECT_EQ(update(), "");
  // A side appears beside a blank that carried another colour: the blank is
  // written again with the side's, and so are those after it that now carry
  // it on up to the blank before the last side, which keeps that one's: the
  // terminal holds what a view gives, whatever came before it.
  view.cell(3, 40) = {U'\u2595', 14, 0};
  EXPECT_EQ(update(), "\x1b[3;39H\x1b[38;2;255;255;85;48;2;0;0;0m \u2595" + std::string(37, ' '));
}

TEST_F(TerminalCanvasTest, ModeSwitchRedrawsEverythingOnce) {
  update();
  // Nothing in the view has changed, so only the flag can cause this output. It holds for that one
  // call: the update after it is empty again.
  const std::string whole = update(true);
  EXPECT_TRUE(starts_with(whole, clear_all));
  EXPECT_EQ(std::count(whole.begin(), whole.end(), ' '), screen_rows * screen_columns);
  EXPECT_EQ(update(), "");
}

TEST_F(TerminalCanvasTest, CursorShownShapedMovedAndHidden) {
  update();
  view.cursor = {true, 10, 53, CursorStyle::BlinkingUnderline};
  // Shape and position come before the cursor is shown, so it does not appear in the old place or
  // form. No cell changed, so no colours are sent.
  EXPECT_EQ(update(), "\x1b[3 q\x1b[10;53H\x1b[?25h");
  view.cursor.style = CursorStyle::BlinkingBlock;
  EXPECT_EQ(update(), "\x1b[1 q");
  view.cell(10, 53).glyph = U'7';
  view.cursor.column = 54;
  // The 7 goes to column 53 and the cursor is wanted in column 54, where writing leaves it. A
  // second move here would be superfluous output.
  EXPECT_EQ(update(), "\x1b[10;53H" + grey_on_black + "7") << "writing the cell leaves the cursor after it";
  view.cursor.visible = false;
  EXPECT_EQ(update(), "\x1b[?25l");
}

// Where the terminal takes a cursor colour, the cursor is drawn in the
// colour of the text under it, so it shows on the black cells; it is set
// again only when that colour changes, and after forget().
TEST(TerminalCanvas, CursorTakesTheColourOfTheTextUnderIt) {
  const std::string light_grey = "\x1b]12;rgb:aa/aa/aa\a";
  const std::string yellow = "\x1b]12;rgb:ff/ff/55\a";
  ScreenView view;
  view.cursor = {true, 10, 53, CursorStyle::BlinkingUnderline};
  // The last value switches the cursor colour on; `plain` below leaves it out and must not send
  // the sequence at all.
  TerminalCanvas coloured({ColourDepth::TrueColour, CursorShapes::Decscusr, {}, true});
  const std::string first = coloured.update(view, {}, false);
  EXPECT_EQ(occurrences(first, light_grey), 1u);
  EXPECT_LT(first.find(light_grey), first.find("\x1b[?25h")) << "coloured before it shows";
  view.cursor.column = 54;
  EXPECT_EQ(coloured.update(view, {}, false).find("\x1b]12;"), std::string::npos) << "same colour: not sent again";
  // Cell (10, 55) is still a blank. The cursor takes the cell's foreground even where no ink of
  // that colour shows.
  view.cell(10, 55).foreground = 14;
  view.cursor.column = 55;
  EXPECT_NE(coloured.update(view, {}, false).find(yellow), std::string::npos);
  // The view stays as it was, so the colour can be sent again only because the canvas has dropped
  // what it knew of the terminal.
  coloured.forget();
  EXPECT_NE(coloured.update(view, {}, false).find(yellow), std::string::npos) << "after forget()";

  TerminalCanvas plain({ColourDepth::TrueColour, CursorShapes::Decscusr, {}});
  EXPECT_EQ(plain.update(view, {}, false).find("\x1b]12;"), std::string::npos);
}

TEST(TerminalCanvas, CursorShapeInTheTerminalsOwnForm) {
  struct Case {
    CursorShapes shapes;
    const char* underline;
    const char* block;
  };
  const Case cases[] = {
      {CursorShapes::Decscusr, "\x1b[3 q", "\x1b[1 q"},
      {CursorShapes::LinuxConsole, "\x1b[?2c", "\x1b[?6c"},
      {CursorShapes::None, "", ""},
  };
  // Each case gets a new canvas, so its first update is a full redraw and is only searched. The
  // second differs in the cursor style alone and can be compared whole.
  for (const Case& c : cases) {
    TerminalCanvas canvas({ColourDepth::Colours8, c.shapes, {}});
    ScreenView view;
    view.cursor = {true, 1, 1, CursorStyle::BlinkingUnderline};
    const std::string underline = canvas.update(view, {}, false);
    view.cursor.style = CursorStyle::BlinkingBlock;
    const std::string block = canvas.update(view, {}, false);
    EXPECT_EQ(block, c.block);
    // Searching for an empty string succeeds in any text, so the case without shapes is checked by
    // the absence of both forms: " q" ends one and "c" the other.
    if (*c.underline) {
      EXPECT_NE(underline.find(c.underline), std::string::npos);
    } else {
      EXPECT_EQ(underline.find(" q"), std::string::npos);
      EXPECT_EQ(underline.find("c"), std::string::npos);
    }
  }
}

TEST(TerminalCanvas, CentredConsoleMovesEveryPosition) {
  TerminalCanvas canvas(CanvasStyle{});
  ScreenView view;
  const auto placement = place_console(view, 27, 100);
  ASSERT_TRUE(placement);
  // The spare space is halved: 27 - 25 = 2 rows gives 1 above, 100 - 80 = 20 columns gives 10 on
  // the left. Console cell (1, 1) thus lands on terminal row 2, column 11.
  EXPECT_EQ(*placement, (Placement{1, 10}));
  EXPECT_TRUE(canvas.update(view, *placement, false).find("\x1b[2;11H") != std::string::npos);
  view.cell(1, 1).glyph = U'a';
  EXPECT_EQ(canvas.update(view, *placement, false), "\x1b[2;11H" + grey_on_black + "a");
  EXPECT_TRUE(starts_with(canvas.update(view, {}, false), clear_all)) << "a new placement redraws";
}

// On 24 or 23 rows one or two rows are left out while nothing that matters
// is lost.
TEST(TerminalCanvas, ShortTerminalsLeaveOutBlankLastRowsOrFirstRowsWithoutText) {
  ScreenView form;  // text mode: row 1 holds the title, row 25 is blank
  form.is_text.fill(true);
  form.cell(1, 31).glyph = U'M';
  ScreenView chart;  // graphics: row 1 only drawing, row 25 the bars' feet
  chart.cell(1, 2).glyph = U'▁';
  chart.cell(25, 10) = {U' ', 14, 14};
  chart.cell(2, 7) = {U'G', 3, 0};  // the headings
  chart.is_text[1 * screen_columns + 6] = true;
  ScreenView both = chart;  // text on row 1 as well
  both.cell(1, 3) = {U'x', 7, 0};
  both.is_text[2] = true;
  ScreenView cursor_below = form;
  cursor_below.cursor = {true, 25, 1, CursorStyle::BlinkingUnderline};

  ScreenView chart_text_at_the_foot = chart;
  chart_text_at_the_foot.cell(25, 40) = {U'z', 7, 0};
  chart_text_at_the_foot.is_text[24 * screen_columns + 39] = true;
  ScreenView form_on_24 = form;  // a line on row 24
  form_on_24.cell(24, 5) = {U'x', 7, 0};

  struct Case {
    const char* name;
    const ScreenView& view;
    std::optional<Placement> on_24, on_23;
    int needed;
  };
  const Case cases[] = {
      {"form", form, Placement{0, 0, 1, 24}, Placement{0, 0, 1, 23}, 23},
      {"chart", chart, Placement{0, 0, 2, 25}, Placement{0, 0, 2, 24}, 23},
      {"text on both rows", both, std::nullopt, std::nullopt, 25},
      {"cursor on the last row", cursor_below, std::nullopt, std::nullopt, 25},
      {"chart with text on its last row", chart_text_at_the_foot, Placement{0, 0, 2, 25}, std::nullopt, 24},
      {"form with text on row 24", form_on_24, Placement{0, 0, 1, 24}, std::nullopt, 24},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(place_console(c.view, 24, 80), c.on_24) << c.name;
    EXPECT_EQ(place_console(c.view, 23, 80), c.on_23) << c.name;
    EXPECT_EQ(rows_needed(c.view), c.needed) << c.name;
    EXPECT_TRUE(place_console(c.view, 25, 81)) << c.name;
    EXPECT_FALSE(place_console(c.view, 22, 80)) << c.name;
    EXPECT_FALSE(place_console(c.view, 30, 79)) << c.name;
  }

  TerminalCanvas canvas(CanvasStyle{});
  const std::string out = canvas.update(chart, Placement{0, 0, 2, 25}, false);
  EXPECT_NE(out.find("\x1b[1;1H"), std::string::npos) << "console row 2 on the first row";
  EXPECT_NE(out.find("\x1b[24;1H"), std::string::npos) << "console row 25 on the last row";
  EXPECT_EQ(out.find("\x1b[25;"), std::string::npos) << "nothing below the 24th row";
  EXPECT_EQ(out.find("\u2581"), std::string::npos) << "console row 1 left out";
}

// Where the shell goes on once the program ends, on a terminal without a
// second screen: under what is left, or at the top of a cleared screen.
TEST(TerminalCanvas, LeavingPutsTheCursorWhereTheShellsNextLineGoes) {
  TerminalCanvas canvas(CanvasStyle{});
  EXPECT_EQ(canvas.leave(), "") << "nothing shown, nothing to leave";
  ScreenView view;
  canvas.update(view, {}, false);
  EXPECT_EQ(canvas.leave(), clear_all + "\x1b[H") << "blank: cleared in the terminal's own colours";
  view.cell(10, 5).glyph = U'x';
  // Console row 10 moved down by 2 is terminal row 12, so the shell's line goes to row 13, in
  // column 1 despite the shift of 10 columns.
  canvas.update(view, Placement{2, 10}, false);
  EXPECT_EQ(canvas.leave(), "\x1b[13;1H") << "under row 10, two rows down on the terminal";
}

TEST(TerminalCanvas, SmallTerminalShowsANoticeWithBothSizesThenTheConsoleAgain) {
  TerminalCanvas canvas(CanvasStyle{});
  ScreenView view;
  canvas.update(view, {}, false);
  // The arguments are the terminal's rows and columns, then the rows needed; the text names
  // columns first, hence "60 x 20" and "80 x 24".
  const std::string notice = canvas.notice(20, 60, 24);
  for (const char* part : {"zu klein", "Jetzt 60 x 20, n\xc3\xb6tig 80 x 24 Zeichen.", "Strg+C beendet", "\x1b[?25l"})
    EXPECT_NE(notice.find(part), std::string::npos) << part;
  const std::string narrow = canvas.notice(20, 10, 25);
  EXPECT_TRUE(narrow.find("Das Fenste") != std::string::npos);
  EXPECT_EQ(narrow.find("Das Fenster"), std::string::npos) << "cut to the terminal's width";
  EXPECT_EQ(canvas.notice(2, 80, 25).find("Strg"), std::string::npos) << "only the rows there are";
  // The view is the one shown before the notice, yet everything is redrawn, since the notice has
  // taken its place on the terminal.
  EXPECT_TRUE(starts_with(canvas.update(view, {}, false), clear_all));
}

// In a single-byte locale every character is one byte of that set, line
// characters come from the alternate set, and no byte is a C1 control.
TEST(TerminalCanvas, SingleByteCharacterSetsGetTheirOwnBytesAndNoControls) {
  // The string holds pairs of a line-drawing name and the byte to send for it: q is the horizontal
  // line, x the vertical one, a the shade. The full block is not among them and comes out as "?".
  const AlternateCharset line_drawing{"\x1b(0", "\x1b(B", alternate_characters("qqxxaa"), ""};
  ScreenView view;
  view.cell(10, 26).glyph = U'ü';
  view.cell(11, 1) = {U'─', 2, 0};
  view.cell(11, 2) = {U'█', 14, 0};
  view.cell(11, 3).glyph = U'A';
  struct Case {
    const char* codeset;
    const char* umlaut;
    const char* line;
    const char* block;
  };
  const Case cases[] = {
      {"ISO-8859-1", "\xfc", "\x1b(0q", "?"},
      {"ANSI_X3.4-1968", "u", "\x1b(0q", "?"},
      {"KOI8-R", "u", "\x1b(0q", "?"},  // KOI8-R's lines and blocks lie in 0x80-0x9F
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.codeset);
    TerminalCanvas canvas({ColourDepth::Colours16, CursorShapes::Decscusr, TerminalCharset(c.codeset, line_drawing)});
    const std::string whole = canvas.update(view, {}, false);
    // The cast is needed where char is signed: a byte such as 0x9B would be negative there and
    // slip past the comparison.
    EXPECT_TRUE(std::none_of(whole.begin(), whole.end(), [](char b) {
      return static_cast<unsigned char>(b) >= 0x80 && static_cast<unsigned char>(b) < 0xA0;
    }));
    canvas.forget();
    // Brings the canvas to a blank screen, so that the next update holds just the four cells set
    // above. Without it the view would equal the one last sent and nothing would come out.
    canvas.update(ScreenView{}, {}, false);
    // The alternate set ends before the next ordinary character.
    EXPECT_EQ(canvas.update(view, {}, false), std::string("\x1b[10;26H\x1b[37;40m") + c.umlaut +
                                                  "\x1b[11;1H\x1b[32;40m" + c.line + "\x1b[93;40m\x1b(B" + c.block +
                                                  "\x1b[37;40mA");
    EXPECT_EQ(canvas.notice(20, 60, 25).find("\xc3"), std::string::npos) << "no UTF-8 in the notice";
  }
}

struct ColourCase {
  ColourDepth depth;
  int foreground, background;
  const char* sgr;
};

TEST(TerminalColours, PaletteColoursInEachDepth) {
  // Colours 1 and 4 are blue and red here but the other way round in SGR, so 14 on 1 becomes
  // 93;44. With 256 colours the nearest entry is taken: 170 grey is 248, whose level is 8 + 10 *
  // 16 = 168. With 8 colours a bright foreground is bold, 22 ends bold for a dark one, and
  // background 8 loses its brightness and becomes 40.
  const ColourCase cases[] = {
      {ColourDepth::TrueColour, 7, 0, "\x1b[38;2;170;170;170;48;2;0;0;0m"},
      {ColourDepth::TrueColour, 6, 9, "\x1b[38;2;170;85;0;48;2;85;85;255m"},
      {ColourDepth::Colours256, 7, 0, "\x1b[38;5;248;48;5;16m"},
      {ColourDepth::Colours256, 8, 1, "\x1b[38;5;240;48;5;19m"},
      {ColourDepth::Colours256, 14, 4, "\x1b[38;5;227;48;5;124m"},
      {ColourDepth::Colours16, 7, 0, "\x1b[37;40m"},
      {ColourDepth::Colours16, 14, 1, "\x1b[93;44m"},
      {ColourDepth::Colours16, 3, 12, "\x1b[36;101m"},
      {ColourDepth::Colours8, 15, 4, "\x1b[1;37;41m"},
      {ColourDepth::Colours8, 6, 8, "\x1b[22;33;40m"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(colour_sgr(c.foreground, c.background, c.depth), c.sgr) << c.foreground << " on " << c.background;
}

TEST(TerminalColours, DepthFromTheTerminalInFront) {
  struct DepthCase {
    ColourFacts facts;
    ColourDepth depth;
  };
  using F = FrontTerminal;
  const DepthCase cases[] = {
      {{F::Other, "truecolor", false, 8}, ColourDepth::TrueColour},
      {{F::Other, "24bit", false, 256}, ColourDepth::TrueColour},
      {{F::Tmux, "", false, 256}, ColourDepth::TrueColour},
      {{F::Other, "", true, 256}, ColourDepth::TrueColour},
      {{F::Other, "yes", false, 256}, ColourDepth::Colours256},
      {{F::Other, "", false, 88}, ColourDepth::Colours16},
      {{F::Other, "", false, 8, true}, ColourDepth::Colours16},  // TERM=xterm
      {{F::Other, "", false, 8}, ColourDepth::Colours8},
      {{F::Other, "", false, -1}, ColourDepth::Colours8},
      {{F::Other, "", false, 8, false, true, true}, ColourDepth::TrueColour},  // TERM=mlterm
      // Inherited variables that do not fit the terminal in front.
      {{F::Screen, "truecolor", false, 8, true}, ColourDepth::Colours256},
      {{F::Screen, "", true, 256, true}, ColourDepth::Colours256},
      {{F::LinuxConsole, "truecolor", false, 8}, ColourDepth::Colours8},
      {{F::Screen, "", false, 8, false, true, true}, ColourDepth::Colours256},  // mlterm's TERM inside screen
  };
  for (const auto& c : cases)
    EXPECT_EQ(choose_colour_depth(c.facts), c.depth)
        << static_cast<int>(c.facts.front) << " " << c.facts.colorterm << " " << c.facts.colours;
}

// Secondary device attributes as measured: only PuTTY's mean 24-bit colours.
TEST(TerminalColours, DirectColoursFromTheSecondaryAttributes) {
  const std::pair<std::vector<int>, bool> cases[] = {
      {{0, 136, 0}, true},    // pterm 0.78
      {{41, 379, 0}, false},  // xterm 379
      {{24, 279, 0}, false},  // mlterm 3.9
      {{1, 4000, 26}, false},  // kitty 0.26
      {{0, 136}, false},
  };
  for (const auto& [attributes, direct] : cases) EXPECT_EQ(takes_direct_colours(attributes), direct) << attributes[1];
}

TEST(TerminalView, TextCellsShowTheirCodePage437Characters) {
  ScreenModel model;
  model.cell(10, 26) = {129, 7, 0};  // ü
  model.cell(19, 21) = {132, 7, 0};  // ä
  // Codes 1 and 127 are control characters in ASCII but have pictures in code page 437, so they
  // must be translated; code 0 shows as a blank.
  model.cell(1, 1) = {1, 15, 4};
  model.cell(1, 2) = {127, 7, 0};
  model.cell(1, 3) = {0, 7, 0};
  const ScreenView view = view_of(model);
  EXPECT_EQ(view.cell(10, 26).glyph, U'ü');
  EXPECT_EQ(view.cell(19, 21).glyph, U'ä');
  EXPECT_EQ(view.cell(1, 1), (TerminalCell{U'☺', 15, 4}));
  EXPECT_EQ(view.cell(1, 2).glyph, U'⌂');
  EXPECT_EQ(view.cell(1, 3).glyph, U' ');
}

TEST(TerminalView, GraphicsModeShowsPrintedCellsAsTextAndTheRestAsBlocksWithoutCursor) {
  ScreenModel model;
  model.mode = ScreenMode::GraphicsMode;
  // Set on purpose: the view must hide the cursor because of the graphics mode, not because the
  // model has none.
  model.cursor_visible = true;
  model.cell(7, 31) = {'U', 15, 0};
  model.cell_is_text[6 * screen_columns + 30] = true;
  // Pixels count from zero and a cell is 14 rows high, so row 13 is the cell's last one and its
  // nearest shape is the lower eighth.
  for (int x = 0; x < cell_width; ++x) model.pixel(x, 13) = 6;  // bottom pixel row of cell (1, 1)
  const ScreenView view = view_of(model);
  EXPECT_EQ(view.cell(7, 31), (TerminalCell{U'U', 15, 0}));
  EXPECT_EQ(view.cell(1, 1), (TerminalCell{U'▁', 6, 0}));
  EXPECT_EQ(view.cell(2, 1).glyph, U' ');
  EXPECT_FALSE(view.cursor.visible);
}

TEST(TerminalView, UnderAnImageDrawnCellsAreBlackBlanksAndPrintedCellsStayText) {
  ScreenModel model;
  model.mode = ScreenMode::GraphicsMode;
  model.cell(7, 31) = {'U', 15, 0};
  model.cell_is_text[6 * screen_columns + 30] = true;
  for (int x = 0; x < cell_width; ++x) model.pixel(x, 13) = 6;
  ScreenViewer viewer;
  const ScreenView& under = viewer.view_of(model, true);
  EXPECT_EQ(under.cell(7, 31), (TerminalCell{U'U', 15, 0}));
  EXPECT_EQ(under.cell(1, 1), (TerminalCell{U' ', 0, 0}));
  // The same viewer with the same model: the black blanks from the call before must not be kept as
  // this cell's block.
  EXPECT_EQ(viewer.view_of(model).cell(1, 1), (TerminalCell{U'▁', 6, 0})) << "blocks again without the image";
}

// A viewer reuses the block characters of cells whose pixels stayed the
// same; every cell must still come out as a fresh view would show it.
TEST(TerminalView, ViewerKeepsStepWithChangedCells) {
  ScreenModel model;
  model.mode = ScreenMode::GraphicsMode;
  for (int x = 0; x < pixel_width; ++x) model.pixel(x, 13) = 6;
  ScreenViewer viewer;
  // Fills the viewer with the first state; the changes below then meet remembered cells.
  viewer.view_of(model);

  // Pixel column 20 / 8 gives 2, counted from zero, so it lies in the third cell. Below, pixel row
  // 27 = 14 + 13 is the bottom of row 2.
  model.pixel(20, 13) = 14;                         // a changed pixel in cell (1, 3)
  model.cell(1, 5) = {'A', 3, 0};                   // a block cell that became text
  model.cell_is_text[4] = true;
  for (int x = 0; x < 8; ++x) model.pixel(x, 27) = 2;  // a cell that was blank
  // Compares with a view made from nothing, cell by cell, and stops at the first difference, whose
  // index it prints.
  const auto expect_fresh = [](const ScreenView& view, const ScreenModel& m) {
    const ScreenView fresh = view_of(m);
    for (std::size_t i = 0; i < fresh.cells.size(); ++i) ASSERT_EQ(view.cells[i], fresh.cells[i]) << i;
  };
  expect_fresh(viewer.view_of(model), model);

  // Only the text mark changes and the cell's pixels are those of the first call, so comparing
  // pixels alone would leave the A standing.
  model.cell_is_text[4] = false;  // and back to pixels
  expect_fresh(viewer.view_of(model), model);
}

TEST(TerminalView, CursorFollowsTheModel) {
  ScreenModel model;
  model.cursor_visible = true;
  model.row = 10;
  model.column = 55;
  const auto cursor = view_of(model).cursor;
  EXPECT_EQ(cursor, (CursorView{true, 10, 55, CursorStyle::BlinkingUnderline}));
}

TEST(TerminalView, CursorShapeBecomesBlockOrUnderline) {
  struct ShapeCase {
    CursorShape shape;
    CursorStyle style;
  };
  // Start and stop are scan lines. With stop 7, a start of 4 or less gives a block and 5 or more
  // an underline; {6, 1}, which starts below its stop, is a block as well.
  const ShapeCase cases[] = {
      {{6, 7}, CursorStyle::BlinkingUnderline}, {{0, 7}, CursorStyle::BlinkingBlock},
      {{4, 7}, CursorStyle::BlinkingBlock},     {{7, 7}, CursorStyle::BlinkingUnderline},
      {{5, 7}, CursorStyle::BlinkingUnderline}, {{6, 1}, CursorStyle::BlinkingBlock},
  };
  for (const auto& c : cases)
    EXPECT_EQ(cursor_style(c.shape), c.style) << c.shape.start << "-" << c.shape.stop;
}

}  // namespace
