#include "entry/entry_field.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/headless/headless_run.h"
#include "console/keyboard.h"
#include "console/testing.h"
#include "console/text_screen.h"
#include "support/screen_text.h"

namespace {

const std::string label = "Preis pro ein Liter Benzin      : ------ DM";

const std::string del = scan_key('S'), ins = scan_key('R'), home = scan_key('G'), end = scan_key('O'),
                  left = scan_key('K'), right = scan_key('M');

// One form row, drawn afresh for each field read on it; every returned text is kept.
struct FieldRun {
  std::vector<std::string> returned;
  std::vector<bool> cursor_hidden_on_return;
  HeadlessRun run{[this] {
    clear_screen();
    for (;;) {
      locate(10, 19);
      print_text(label);
      end_line();
      returned.push_back(read_entry(10));
      cursor_hidden_on_return.push_back(!snapshot_screen().cursor_visible);
    }
  }};

  void keys(const std::vector<std::string>& key_texts) {
    for (const std::string& k : key_texts) run.press(k);
    run.wait_until_idle();
  }
  std::string cells() { return row_text(run.screen(), 10, 53, 6); }
  int cursor_column() { return run.screen().column; }
};

std::vector<std::string> typed(const std::string& characters) {
  std::vector<std::string> keys;
  for (char c : characters) keys.emplace_back(1, c);
  return keys;
}

std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Keys written as one string: characters stand for themselves, a name in
// angle brackets for a key without a character. A table of plain strings
// compiles in a fraction of the time that vectors of strings take.
std::vector<std::string> keys_of(std::string_view written) {
  const std::pair<std::string_view, char> named[] = {
      {"del", 'S'}, {"ins", 'R'}, {"home", 'G'}, {"end", 'O'},  {"left", 'K'}, {"right", 'M'},
      {"f1", ';'},  {"up", 'H'},  {"down", 'P'}, {"pgup", 'I'}, {"pgdn", 'Q'},
  };
  std::vector<std::string> keys;
  while (!written.empty()) {
    std::size_t length = 1;
    std::string key(1, written[0]);
    if (written[0] == '<') {
      length = written.find('>') + 1;
      const std::string_view name = written.substr(1, length - 2);
      const auto* found =
          std::find_if(std::begin(named), std::end(named), [&](const auto& n) { return n.first == name; });
      if (found == std::end(named)) {
        ADD_FAILURE() << "no key named " << name;
        break;
      }
      key = scan_key(found->second);
    }
    keys.push_back(key);
    written.remove_prefix(length);
  }
  return keys;
}

struct KeyCase {
  const char* what;
  const char* keys;
  const char* cells;
  int cursor_column;
  CursorShape shape;
};

TEST(EntryField, KeyTable) {
  const CursorShape underline{6, 7}, block{0, 7};
  const KeyCase cases[] = {
      {"nothing typed", "", "------", 53, underline},
      {"backspace behind 123", "123\b", "12----", 55, underline},
      {"backspace on the first cell", "\b", "------", 53, underline},
      {"delete on the first cell of 123", "123<home><del>", "23----", 53, underline},
      {"delete behind the text", "123<end><del>", "123---", 56, underline},
      {"delete in the middle", "1234<left><left><left><del>", "134---", 54, underline},
      {"seven digits fill six cells", "1234567", "123456", 59, underline},
      {"insert before a full field drops the last", "123456<home><ins>9", "912345", 54, block},
      {"overwrite on a full field replaces", "123456<home>9", "923456", 54, underline},
      {"insert in the middle", "123<left><ins>9", "1293--", 56, block},
      {"overwrite in the middle", "123<left><left>9", "193---", 55, underline},
      {"insert twice is overwrite again", "<ins><ins>", "------", 53, underline},
      {"right stops behind the text", "12<home><right><right><right><right>", "12----", 55, underline},
      {"left stops on the first cell", "1<left><left>", "1-----", 53, underline},
      {"home and end", "12<home><end>", "12----", 55, underline},
      {"end on a full field is column 59", "123456<home><end>", "123456", 59, underline},
      {"refused keys", "abJ,-+/ \t<f1><up><down><pgup><pgdn>", "------", 53, underline},
      {"several points", "1.2.3", "1.2.3-", 58, underline},
  };
  for (const KeyCase& c : cases) {
    FieldRun field;
    field.keys(keys_of(c.keys));
    const ScreenModel s = field.run.screen();
    EXPECT_EQ(field.cells(), c.cells) << c.what;
    EXPECT_EQ(s.column, c.cursor_column) << c.what;
    EXPECT_EQ(s.row, 10) << c.what;
    EXPECT_TRUE(s.cursor_visible) << c.what;
    EXPECT_EQ(s.cursor_shape, c.shape) << c.what;
    EXPECT_EQ(row_text(s, 10, 19), label.substr(0, 34) + c.cells + label.substr(40) + std::string(19, ' '))
        << c.what << ": nothing outside the six cells changes";
  }
}

TEST(EntryField, EnterReturnsTheTextAsTypedAndHidesTheCursor) {
  FieldRun field;
  field.keys({"\r"});
  field.keys(typed("1.2.3\r"));
  field.keys(typed("9") + std::vector{ins, home} + typed("0\r"));
  ASSERT_EQ(field.returned, (std::vector<std::string>{"", "1.2.3", "09"}));
  EXPECT_EQ(field.cursor_hidden_on_return, (std::vector<bool>{true, true, true}));
}

TEST(EntryField, EachCallStartsAfreshInOverwriteMode) {
  FieldRun field;
  field.keys(typed("12") + std::vector{ins, std::string("\r")});
  field.keys({});
  EXPECT_EQ(field.run.screen().cursor_shape, (CursorShape{6, 7}));
  EXPECT_EQ(field.cursor_column(), 53);
  field.keys(typed("3\r"));
  EXPECT_EQ(field.returned.back(), "3") << "the text typed before does not carry over";
}

TEST(EntryField, EscapeClearsTheScreenAndEndsTheProgram) {
  FieldRun field;
  field.keys(typed("12") + std::vector{std::string("\x1b")});
  EXPECT_TRUE(field.run.ended());
  EXPECT_EQ(field.run.status(), 0);
  const ScreenModel s = field.run.screen();
  for (int row = 1; row <= screen_rows; ++row) EXPECT_TRUE(row_is_blank(s, row)) << row;
  EXPECT_TRUE(field.returned.empty());
}

// Random keys keep the field's invariants: the cells show the text (points
// and digits) followed by placeholders, nothing outside them changes, and the
// cursor stays inside columns 53-59. Enter returns exactly what is shown.
TEST(EntryField, RandomKeysKeepTheInvariants) {
  const std::vector<std::string> vocabulary = {"0", "5", "9", ".", "\b", del, ins, home, end, left, right,
                                               "a", "-", ",", " ", scan_key('H'), scan_key(';'), "\r"};
  std::mt19937 random(20261222);
  std::uniform_int_distribution<std::size_t> pick(0, vocabulary.size() - 1);
  FieldRun field;
  field.keys({});
  const std::string outside_before = row_text(field.run.screen(), 10, 1, 52);
  for (int step = 0; step < 4000; ++step) {
    const std::string key = vocabulary[pick(random)];
    const std::string shown = field.cells();
    field.keys({key});
    const ScreenModel s = field.run.screen();
    const std::string cells = row_text(s, 10, 53, 6);
    const std::size_t text_length = cells.find('-') == std::string::npos ? 6 : cells.find('-');
    ASSERT_EQ(cells.find_first_not_of("0123456789."), text_length == 6 ? std::string::npos : text_length)
        << "step " << step;
    ASSERT_EQ(cells.find_first_not_of('-', text_length), std::string::npos) << "step " << step;
    ASSERT_EQ(row_text(s, 10, 1, 52), outside_before) << "step " << step;
    ASSERT_EQ(row_text(s, 10, 59), std::string(" DM") + std::string(19, ' ')) << "step " << step;
    ASSERT_EQ(s.row, 10);
    if (key == "\r") {
      ASSERT_EQ(field.returned.back(), shown.substr(0, shown.find('-'))) << "step " << step;
    } else {
      ASSERT_GE(s.column, 53) << "step " << step;
      ASSERT_LE(s.column, 53 + static_cast<int>(text_length)) << "step " << step;
    }
  }
}

}  // namespace
