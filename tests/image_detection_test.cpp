#include "console/terminal/images/image_detection.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "console/terminal/reading/answers.h"
#include "console/terminal/reading/keys.h"

namespace {

// The first number is the terminal's class and the rest are its features. The 4 among the features
// is what announces sixel, so this reply stands for a yes.
const std::string vt340_answer = "\x1b[?63;1;2;4;6;9;15;16;22;28c";         // xterm -ti vt340
// There is no 4 in this list, so the choice tests use it as a clear no to sixel.
const std::string xterm_answer = "\x1b[?64;1;2;6;9;15;16;17;18;21;22;28c";  // xterm's default id
const std::string kitty_ok = "\x1b_Gi=31;OK\x1b\\";
// Four answers in a row: kitty's protocol accepted, the cell size, the version and the attributes.
// The cell size reply gives height before width, so 6;17;8 is a cell 8 wide and 17 high.
const std::string konsole_answer = kitty_ok + "\x1b[6;17;8t\x1bP>|Konsole 22.12.3\x1b\\\x1b[?62;1;4c";
// The 2 after the mode number counts as known; the parsing table has the same reply with 0, which
// counts as unknown.
const std::string cursor_mode_known = "\x1b[?8452;2$y";

struct PolicyCase {
  // Filled in the order forced choice, TERM, TMUX set, STY set.
  ImageEnvironment environment;
  ImagePolicy policy;
};

TEST(ImagePolicy, TmuxAndScreenStayWithBlocksUnlessForced) {
  // A recognised forced choice beats everything else, even a multiplexer: "sixel" wins with TMUX
  // set. Without one, either variable or a TERM that names tmux or screen is enough for blocks,
  // since one of the signs may be lost on the way.
  const std::vector<PolicyCase> cases = {
      {{"", "xterm", false, false}, ImagePolicy::Ask},
      {{"", "xterm-256color", true, false}, ImagePolicy::Blocks},  // TMUX set
      {{"", "tmux-256color", false, false}, ImagePolicy::Blocks},  // TMUX lost, TERM kept
      {{"", "xterm-256color", false, true}, ImagePolicy::Blocks},  // STY set
      {{"", "screen.xterm-256color", false, false}, ImagePolicy::Blocks},
      {{"blocks", "xterm", false, false}, ImagePolicy::Blocks},
      {{"sixel", "tmux-256color", true, false}, ImagePolicy::Sixel},
      {{"kitty", "xterm", false, false}, ImagePolicy::Kitty},
      {{"", "linux", false, false}, ImagePolicy::Blocks},
      {{"yes", "xterm", false, false}, ImagePolicy::Ask},  // not a choice: ask as usual
  };
  for (const auto& [environment, policy] : cases)
    EXPECT_EQ(image_policy(environment), policy)
        << "forced '" << environment.forced << "' TERM " << environment.term << " tmux " << environment.tmux;
}

// One row of the parsing table. The last three members have defaults, so rows that don't concern
// them can stop at `kept`.
struct AnswerCase {
  const char* name;
  // Each string is one call of feed(), so the boundaries between them are the splits under test.
  std::vector<std::string> reads;
  // Empty when no complete attributes answer came; otherwise all its numbers, the class included.
  std::optional<std::vector<int>> attributes;
  // Width first, the reverse of the reply: 6;20;10 becomes {10, 20}.
  std::optional<CellSize> cell;
  std::string passed;  // on to the key decoder
  std::string kept;    // held back at the end, in case it is an answer
  bool cursor_mode = false;
  std::string version = {};
  bool kitty = false;
};

const std::vector<int> vt340_attributes = {63, 1, 2, 4, 6, 9, 15, 16, 22, 28};

TEST(TerminalAnswers, PicksTheAnswersOutOfTheInputHoweverSplitAndPassesTheRestOn) {
  const std::string endless = "\x1b[?" + std::string(200, '1');
  const std::vector<AnswerCase> cases = {
      {"both answers in one read", {"\x1b[6;20;10t" + vt340_answer}, vt340_attributes, {{10, 20}}, "", ""},
      {"split inside the cell size", {"\x1b[6;2", "0;10t"}, {}, {{10, 20}}, "", ""},
      // A slow link's split: the ESC waits for what follows it.
      {"split after the ESC", {"\x1b", "[?62;4", "c"}, {{62, 4}}, {}, "", ""},
      {"split after ESC [ 6", {"\x1b[6", ";20;10t"}, {}, {{10, 20}}, "", ""},
      {"between typed keys", {"12\x1b[A" + vt340_answer + "3\r"}, vt340_attributes, {}, "12\x1b[A3\r", ""},
      {"a split key that cannot be an answer goes on at once", {"\x1b[1;"}, {}, {}, "\x1b[1;", ""},
      {"the start of an answer waits", {"4\x1b[?63;1"}, {}, {}, "4", "\x1b[?63;1"},
      {"a key split after ESC and ESC [ goes on whole", {"\x1b", "[", "A"}, {}, {}, "\x1b[A", ""},
      {"Page Down split after ESC [ 6", {"\x1b[6", "~"}, {}, {}, "\x1b[6~", ""},
      {"Escape right before an answer", {"\x1b", "\x1b[?62;4c"}, {{62, 4}}, {}, "\x1b", ""},
      {"Alt+x split after the ESC", {"\x1b", "x"}, {}, {}, "\x1bx", ""},
      {"a lone ESC at the end waits", {"7\x1b"}, {}, {}, "7", "\x1b"},
      {"the secondary attributes split", {"\x1b[>0;13", "6;0c"}, {}, {}, "", ""},
      {"the window's size in pixels is not a cell", {"\x1b[4;500;800t"}, {}, {}, "\x1b[4;500;800t", ""},
      // kitty ends its attributes with an empty parameter, the default.
      {"an empty parameter", {"\x1b[?62;c"}, {{62, 0}}, {}, "", ""},
      {"a malformed answer is no answer", {"\x1b[?63;x;4c\x1b[6;20t"}, {}, {}, "\x1b[?63;x;4c\x1b[6;20t", ""},
      {"an endless sequence is given up", {endless, "4c"}, {}, {}, endless + "4c", ""},
      {"Konsole's answers", {konsole_answer}, {{62, 1, 4}}, {{8, 17}}, "", "", false, "Konsole 22.12.3", true},
      {"kitty's answer split", {"1\x1b_Gi=3", "1;OK\x1b", "\\2"}, {}, {}, "12", "", false, "", true},
      {"kitty's answer split after the ESC", {"\x1b", "_Gi=31;OK\x1b\\"}, {}, {}, "", "", false, "", true},
      {"kitty's protocol refused", {"\x1b_Gi=31;EINVAL:bad\x1b\\"}, {}, {}, "", ""},
      {"the sixel cursor mode known", {cursor_mode_known}, {}, {}, "", "", true},
      {"the sixel cursor mode unknown", {"\x1b[?8452;0$y"}, {}, {}, "", "", false},
      {"the version", {"1\x1bP>|XTerm(379)\x1b\\2"}, {}, {}, "12", "", false, "XTerm(379)"},
      {"the version split", {"\x1bP>|mlt", "erm(3.9.3)\x1b", "\\"}, {}, {}, "", "", false, "mlterm(3.9.3)"},
      {"the version split after the ESC", {"\x1b", "P>|XTerm(379)\x1b\\"}, {}, {}, "", "", false, "XTerm(379)"},
      {"the start of the version waits", {"\x1bP>|XT"}, {}, {}, "", "\x1bP>|XT"},
  };
  for (const AnswerCase& c : cases) {
    TerminalAnswers answers;
    std::string passed;
    for (const std::string& bytes : c.reads) passed += answers.feed(bytes);
    EXPECT_EQ(answers.attributes(), c.attributes) << c.name;
    EXPECT_EQ(answers.cell_size(), c.cell) << c.name;
    EXPECT_EQ(passed, c.passed) << c.name;
    EXPECT_EQ(answers.release(), c.kept) << c.name;
    EXPECT_EQ(answers.sixel_cursor_mode(), c.cursor_mode) << c.name;
    EXPECT_EQ(answers.version(), c.version) << c.name;
    EXPECT_EQ(answers.kitty_graphics(), c.kitty) << c.name;
  }
}

// The cursor shape's answer (DECRQSS) with the device attributes after it,
// typed keys around them, split at every byte, the parts read 10 ms or a
// whole second apart: the shape is read, the attributes counted, and
// nothing of the answers becomes a key, not even where the pause follows an
// ESC, as on a slow link.
TEST(TerminalAnswers, AnswersSplitAnywhereAndLateNeverBecomeKeys) {
  const std::string stream = "1\x1bP1$r4 q\x1b\\\x1b[?62;4c2";
  for (const auto pause : {std::chrono::milliseconds(10), std::chrono::milliseconds(1000)}) {
    for (std::size_t split = 1; split < stream.size(); ++split) {
      TerminalAnswers answers;
      KeyDecoder decoder;
      const KeyDecoder::Clock::time_point start = KeyDecoder::Clock::now();
      std::vector<std::string> keys = answers.keys(stream.substr(0, split), start, decoder);
      for (auto& key : decoder.expire(start + pause)) keys.push_back(key);
      for (auto& key : answers.keys(stream.substr(split), start + pause, decoder)) keys.push_back(key);
      for (auto& key : decoder.expire(start + pause + std::chrono::seconds(1))) keys.push_back(key);
      const std::string where = "split at " + std::to_string(split) + ", pause " + std::to_string(pause.count());
      EXPECT_EQ(answers.cursor_shape(), 4) << where;
      EXPECT_EQ(answers.attributes_answers(), 1) << where;
      EXPECT_EQ(keys, (std::vector<std::string>{"1", "2"})) << where;
      EXPECT_EQ(answers.release(), "") << where;
    }
  }
}

struct TimedRead {
  int at_ms;
  std::string bytes;
};

// An ESC that ends a read waits for the next byte, however late: the rest
// of an answer is no key, an answer right behind it makes it Escape, and
// what follows it later than the decoder waits for a key's rest leaves it
// the Escape key it was.
TEST(TerminalAnswers, AnEscapeEndingAReadWaitsForTheNextByte) {
  const std::string escape = "\x1b";
  const std::string left = std::string("\0K", 2);
  const std::string answer = "\x1b[?62;4c";
  const std::vector<std::pair<std::vector<TimedRead>, std::vector<std::string>>> cases = {
      {{{0, "\x1b"}, {52, "[?62;4c"}}, {}},
      {{{0, "\x1b"}, {400, "[?62;4c"}}, {}},
      {{{0, "\x1b"}, {20, answer}}, {escape}},
      {{{0, "\x1b"}, {1, "\x1b"}, {60, "[?62;4c"}}, {escape}},
      {{{0, "\x1b"}, {60, answer + "\x1b"}, {120, "[?62;4c"}}, {escape}},
      {{{0, "\x1b"}, {20, "[D"}}, {left}},
      // The rest of a cursor key after its ESC timed out is dropped, as
      // without answers.
      {{{0, "\x1b"}, {300, "[D"}}, {escape}},
      {{{0, "\x1b"}, {300, "\x1b[D"}}, {escape, left}},
      {{{0, "\x1b"}, {300, "x"}}, {escape, "x"}},
  };
  for (const auto& [reads, expected] : cases) {
    TerminalAnswers answers;
    KeyDecoder decoder;
    const KeyDecoder::Clock::time_point start = KeyDecoder::Clock::now();
    std::vector<std::string> keys;
    std::string where;
    for (const TimedRead& read : reads) {
      const auto at = start + std::chrono::milliseconds(read.at_ms);
      for (auto& key : decoder.expire(at)) keys.push_back(key);
      for (auto& key : answers.keys(read.bytes, at, decoder)) keys.push_back(key);
      where += std::to_string(read.at_ms) + " ms: " + std::to_string(read.bytes.size()) + " bytes; ";
    }
    const auto end = start + std::chrono::seconds(2);
    for (auto& key : decoder.feed(answers.release(), end)) keys.push_back(key);
    for (auto& key : decoder.expire(end + std::chrono::seconds(1))) keys.push_back(key);
    EXPECT_EQ(keys, expected) << where;
  }
}

TEST(TerminalAnswers, TheSecondaryAttributesAreRead) {
  TerminalAnswers answers;
  EXPECT_EQ(answers.feed("1\x1b[>0;136;0c2" + vt340_answer), "12");
  EXPECT_EQ(answers.secondary_attributes(), (std::vector<int>{0, 136, 0}));
  EXPECT_EQ(answers.attributes(), vt340_attributes);
}

TEST(TerminalAnswers, OnlyAValidCursorShapeAnswerCounts) {
  const std::pair<std::string, std::optional<int>> cases[] = {
      {"\x1bP1$r2 q\x1b\\", 2},
      {"\x1bP0$r\x1b\\", std::nullopt},      // the terminal has no such setting
      {"\x1bP1$r0;1m\x1b\\", std::nullopt},  // another setting's answer
      {"\x1bP1$r12 q\x1b\\", std::nullopt},
  };
  for (const auto& [bytes, shape] : cases) {
    TerminalAnswers answers;
    // The reply is swallowed even when it yields no shape, as otherwise its bytes would reach the
    // key decoder.
    EXPECT_EQ(answers.feed(bytes), "") << bytes;
    EXPECT_EQ(answers.cursor_shape(), shape) << bytes;
  }
  // Two questions, two device attributes.
  TerminalAnswers answers;
  // Answers are counted one by one even when they are identical and another kind of reply stands
  // between them.
  answers.feed(vt340_answer + "\x1b[6;20;10t" + vt340_answer);
  EXPECT_EQ(answers.attributes_answers(), 2);
}

// The arguments are rows, columns, pixel width and pixel height. The width left over after whole
// columns is taken as the border and subtracted from the height too: 830 / 80 is 10 with 30 left,
// and (550 - 30) / 26 is 20, where 550 / 26 would give 21.
TEST(WindowCellSize, ComesFromThePixelFieldsWithTheBorderTheColumnsShowTakenOffBothAxes) {
  EXPECT_EQ(cell_size_of_window(25, 80, 804, 504), (CellSize{10, 20}));   // xterm, 2-pixel border
  EXPECT_EQ(cell_size_of_window(26, 80, 830, 550), (CellSize{10, 20}));   // xterm -b 15
  EXPECT_EQ(cell_size_of_window(30, 100, 630, 420), (CellSize{6, 13}));   // xterm's 6 x 13 font, -b 15
  EXPECT_EQ(cell_size_of_window(24, 80, 640, 336), (CellSize{8, 14}));    // no border
  // Zero pixel fields yield no size, and neither do 20 pixels for 25 rows, which leave less than
  // one pixel a row.
  EXPECT_EQ(cell_size_of_window(25, 80, 0, 0), std::nullopt);
  EXPECT_EQ(cell_size_of_window(25, 80, 800, 20), std::nullopt);
}

struct ChoiceCase {
  const char* name;
  ImagePolicy policy;
  std::vector<std::string> answers;  // none: nothing was asked
  // Used only when the terminal gave no cell size itself.
  std::optional<CellSize> window_cell;
  // Protocol, cell size and a flag that is set for kitty's protocol, and for sixel when the cursor
  // mode is known and the terminal is not XTerm.
  std::optional<ImageMode> chosen;
};

constexpr auto sixel = ImageProtocol::Sixel;
constexpr auto kitty = ImageProtocol::Kitty;

TEST(ImageChoice, OnlyAClearYesWithAPlausibleCellSizeGivesPixels) {
  const std::vector<ChoiceCase> cases = {
      {"sixel announced, cell from the window", ImagePolicy::Ask, {vt340_answer}, {{10, 20}}, {{sixel, {10, 20}}}},
      {"the answered cell size wins", ImagePolicy::Ask, {"\x1b[6;18;9t" + vt340_answer}, {{10, 20}}, {{sixel, {9, 18}}}},
      {"sixel with the cursor mode", ImagePolicy::Ask, {cursor_mode_known + vt340_answer}, {{10, 20}},
       {{sixel, {10, 20}, true}}},
      {"xterm scrolls despite the cursor mode", ImagePolicy::Ask,
       {cursor_mode_known + "\x1bP>|XTerm(379)\x1b\\" + vt340_answer}, {{10, 20}}, {{sixel, {10, 20}, false}}},
      {"kitty's protocol over sixel", ImagePolicy::Ask, {konsole_answer}, {}, {{kitty, {8, 17}, true}}},
      {"kitty's protocol alone", ImagePolicy::Ask, {kitty_ok + xterm_answer}, {{9, 18}}, {{kitty, {9, 18}, true}}},
      {"kitty itself, as it answers (0.26.5)", ImagePolicy::Ask,
       {kitty_ok + "\x1b[?8452;0$y\x1b[6;18;9t\x1bP>|kitty(0.26.5)\x1b\\\x1b[>1;4000;26c\x1b[?62;c"}, {},
       {{kitty, {9, 18}, true, true}}},
      {"no sixel in the attributes", ImagePolicy::Ask, {xterm_answer}, {{10, 20}}, {}},
      {"4 as the terminal class only", ImagePolicy::Ask, {"\x1b[?4c"}, {{10, 20}}, {}},
      {"no answer yet", ImagePolicy::Ask, {"\x1b[6;18;9t"}, {{10, 20}}, {}},
      {"nothing asked", ImagePolicy::Ask, {}, {{10, 20}}, {}},
      {"no cell size anywhere", ImagePolicy::Ask, {vt340_answer}, {}, {}},
      {"an absurd cell size", ImagePolicy::Ask, {vt340_answer}, {{1, 2}}, {}},
      {"wider than high", ImagePolicy::Ask, {vt340_answer}, {{20, 10}}, {}},
      {"far too high for its width", ImagePolicy::Ask, {"\x1b[6;40;8t" + vt340_answer}, {{10, 20}}, {}},
      {"forced, without asking", ImagePolicy::Sixel, {}, {{10, 20}}, {{sixel, {10, 20}}}},
      {"kitty forced", ImagePolicy::Kitty, {}, {{10, 20}}, {{kitty, {10, 20}, true}}},
      {"forced, but no cell size", ImagePolicy::Sixel, {}, {}, {}},
      {"blocks forced over a yes", ImagePolicy::Blocks, {konsole_answer}, {{10, 20}}, {}},
  };
  for (const ChoiceCase& c : cases) {
    TerminalAnswers answers;
    for (const std::string& bytes : c.answers) answers.feed(bytes);
    EXPECT_EQ(image_mode(c.policy, c.answers.empty() ? nullptr : &answers, c.window_cell), c.chosen) << c.name;
  }
}

// A cell of 4 to 64 pixels wide, at most 128 high, at least as high as wide
// and at most three times as high: each limit reached, and passed by one
// pixel with the other figures within theirs.
TEST(ImageChoice, TheCellSizeIsBelievedUpToEachLimitAndDoubtedOnePixelBeyond) {
  const struct {
    CellSize cell;
    bool believed;
  } cases[] = {
      {{8, 24}, true},   {{8, 25}, false},    // three times as high as wide
      {{4, 12}, true},   {{3, 9}, false},     // narrowest
      {{64, 64}, true},  {{65, 65}, false},   // widest
      {{64, 128}, true}, {{64, 129}, false},  // highest
      {{10, 10}, true},  {{10, 9}, false},    // square, and lower than wide
  };
  for (const auto& [cell, believed] : cases) {
    const std::optional<ImageMode> told = believed ? std::optional<ImageMode>{{sixel, cell}} : std::nullopt;
    TerminalAnswers answers;
    answers.feed(vt340_answer);
    EXPECT_EQ(image_mode(ImagePolicy::Ask, &answers, cell), told) << cell.width << " x " << cell.height;
  }
}

}  // namespace
