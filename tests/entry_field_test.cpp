/*
 * Drives the entry field with simulated keys on a headless console and reads the outcome back from
 * the screen. FieldRun runs a small program that draws the form row and calls read_entry again and
 * again; its keys() waits for the program to go idle, so that screen and returned texts can then
 * be inspected. A table covers named situations, while FieldModel predicts the effect of each key,
 * which lets exhaustive and random sequences be compared with the real field through shows().
 */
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
#include "support/key_lists.h"

namespace {

// Printed from column 19, the six dashes at offsets 34 to 39 fall on columns 53 to 58. The unit
// follows from column 59, and 19 blanks remain up to column 80. The column numbers and substr
// offsets in the tests depend on this layout.
const std::string label = "Preis pro ein Liter Benzin      : ------ DM";

const std::string del = scan_key('S'), ins = scan_key('R'), home = scan_key('G'), end = scan_key('O'),
                  left = scan_key('K'), right = scan_key('M');

// One form row, drawn afresh for each field read on it; every returned text is kept.
struct FieldRun {
  std::vector<std::string> returned;
  std::vector<bool> cursor_hidden_on_return;
  // Declared after the two vectors on purpose: the program writes to them through this, so they
  // have to be constructed before it starts and destroyed after it.
  HeadlessRun run{[this] {
    clear_screen();
    // The loop has no exit of its own. Enter makes read_entry return and brings the next round;
    // Escape ends the program inside read_entry, so nothing is recorded for it.
    for (;;) {
      locate(10, 19);
      print_text(label);
      end_line();
      returned.push_back(read_entry(10));
      cursor_hidden_on_return.push_back(!snapshot_screen().cursor_visible);
    }
  }};

  // Waiting at the end keeps a test from reading the screen or the returned texts while keys are
  // still being handled. An empty list therefore just waits until the field is ready.
  void keys(const std::vector<std::string>& key_texts) {
    for (const std::string& k : key_texts) run.press(k);
    run.wait_until_idle();
  }
  std::string cells() { return row_text(run.screen(), 10, 53, 6); }
  int cursor_column() { return run.screen().column; }
};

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
      // For "<del>" the closing bracket is at index 4, so length is 5 and the name is the 3
      // characters from index 1. Each '<' needs its '>', and a literal '<' cannot be written.
      length = written.find('>') + 1;
      const std::string_view name = written.substr(1, length - 2);
      const auto* found =
          std::find_if(std::begin(named), std::end(named), [&](const auto& n) { return n.first == name; });
      // Leaving the loop is necessary here, because found points past the table and must not be
      // read below. The keys collected so far are still returned.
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
  // A screen column: 53 is the first cell, and 59 is the place behind a full field.
  int cursor_column;
  CursorShape shape;
};

TEST(EntryField, KeyTable) {
  // The cursor shape tells the mode: the underline stands for overwrite, the block for insert.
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
    // A new run per case, so that neither text nor insert mode carries over from the case before.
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
  // After 9, Insert and Home, the 0 goes in front of the 9 and gives "09". In overwrite mode it
  // would have replaced the 9 and left "0".
  field.keys(typed("9") + std::vector{ins, home} + typed("0\r"));
  ASSERT_EQ(field.returned, (std::vector<std::string>{"", "1.2.3", "09"}));
  EXPECT_EQ(field.cursor_hidden_on_return, (std::vector<bool>{true, true, true}));
}

TEST(EntryField, EachCallStartsAfreshInOverwriteMode) {
  FieldRun field;
  // The first call ends with text in the field and insert mode on, the two things that the next
  // call must not inherit.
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
  // Escape does not hand the typed 12 to the caller; read_entry never returns from it.
  EXPECT_TRUE(field.returned.empty());
}

// Random keys keep the field's invariants: the cells show the text (points
// and digits) followed by placeholders, nothing outside them changes, and the
// cursor stays inside columns 53-59. Enter returns exactly what is shown.
TEST(EntryField, RandomKeysKeepTheInvariants) {
  // Mixes accepted characters, editing keys and keys the field refuses.
  const std::vector<std::string> vocabulary = {"0",  "5",   "9", ".", "\b", del, ins,           home,          end,
                                               left, right, "a", "-", ",",  " ", scan_key('H'), scan_key(';'), "\r"};
  std::mt19937 random(20261222);
  std::uniform_int_distribution<std::size_t> pick(0, vocabulary.size() - 1);
  FieldRun field;
  // Lets the program draw the row first; otherwise the reference text below could be taken from an
  // unfinished screen.
  field.keys({});
  const std::string outside_before = row_text(field.run.screen(), 10, 1, 52);
  for (int step = 0; step < 4000; ++step) {
    const std::string key = vocabulary[pick(random)];
    // Has to be read before the key is sent, because after Enter the cells already belong to the
    // next, empty field.
    const std::string shown = field.cells();
    field.keys({key});
    const ScreenModel s = field.run.screen();
    const std::string cells = row_text(s, 10, 53, 6);
    // The first dash marks the end of the text. This is unambiguous since the field refuses '-' as
    // input; without a dash all six cells are filled.
    const std::size_t text_length = cells.find('-') == std::string::npos ? 6 : cells.find('-');
    // The first character that is neither digit nor point must be the first placeholder, or must
    // not exist if the field is full.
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
      // The cursor may stand directly behind the text but no further: with "12" shown, column 55
      // is the limit.
      ASSERT_LE(s.column, 53 + static_cast<int>(text_length)) << "step " << step;
    }
  }
}

// What each key does to the field, written from its rules: the text, the
// cell under the cursor (1-6, or 7 behind a full field) and the mode.
struct FieldModel {
  std::string text;
  // Stays between 1 and the text length plus 1, so it reaches 7 only when six characters are
  // present.
  int position = 1;
  bool overwrite = true;

  void press(const std::string& key) {
    const int length = static_cast<int>(text.size());
    if (key == "\b") {
      if (position > 1) {
        // The character left of the cursor has index position - 2, as cells count from 1. With
        // "123" and position 4, index 2 is erased and the cursor moves to 3.
        text.erase(position - 2, 1);
        --position;
      }
    } else if (key == del) {
      // Delete closes the gap from the right and leaves the cursor where it is. Behind the text
      // there is nothing to remove.
      if (position <= length) text.erase(position - 1, 1);
    } else if (key == right) {
      if (position <= length) ++position;
    } else if (key == left) {
      if (position > 1) --position;
    } else if (key == ins) {
      overwrite = !overwrite;
    } else if (key == home) {
      position = 1;
    } else if (key == end) {
      position = length + 1;
    } else if (key.size() == 1 && (key[0] == '.' || (key[0] >= '0' && key[0] <= '9')) && position <= 6) {
      // At position 7 no character is accepted, in either mode. Overwriting needs a character
      // under the cursor; directly behind the text, overwrite mode takes the branch below, which
      // then simply appends.
      if (overwrite && position <= length) {
        text[position - 1] = key[0];
      } else {
        text = text.substr(0, position - 1) + key + text.substr(position - 1);
        // Inserting into a full field pushes out the last character: 9 before "123456" gives
        // "9123456", cut to "912345".
        if (text.size() > 6) text.pop_back();
      }
      ++position;
    }
  }

  // Relies on the text never exceeding six characters, since the unsigned subtraction would wrap
  // around to a huge count.
  std::string cells() const { return text + std::string(6 - text.size(), '-'); }
  std::string described() const {
    return "'" + text + "', cell " + std::to_string(position) + (overwrite ? ", overwrite" : ", insert");
  }
};

std::string key_name(const std::string& key) {
  const std::pair<std::string, const char*> named[] = {{"\b", "Backspace"}, {del, "Delete"}, {ins, "Insert"},
                                                       {home, "Home"},      {end, "End"},    {left, "Left"},
                                                       {right, "Right"},    {"\r", "Enter"}};
  for (const auto& [text, name] : named)
    if (key == text) return name;
  // A key without a character is a text of two characters, and the second one identifies it.
  return key.size() == 2 ? "scan code " + std::to_string(key[1]) : "'" + key + "'";
}

// The real field shows what the model holds: the cells, the cursor on its
// cell, the shape of its mode, and nothing else on the row changed.
::testing::AssertionResult shows(FieldRun& field, const FieldModel& model) {
  const ScreenModel s = field.run.screen();
  const CursorShape shape = model.overwrite ? CursorShape{6, 7} : CursorShape{0, 7};
  const std::string row = label.substr(0, 34) + model.cells() + label.substr(40) + std::string(19, ' ');
  // Cell 1 is column 53, hence the offset of 52. Comparing the row from column 19 to its end also
  // catches characters written outside the cells.
  if (row_text(s, 10, 19) == row && s.row == 10 && s.column == 52 + model.position && s.cursor_visible &&
      s.cursor_shape == shape)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "expected " << model.described() << "; the field shows '"
                                       << row_text(s, 10, 53, 6) << "', the cursor on row " << s.row << ", column "
                                       << s.column << (s.cursor_visible ? "" : " (hidden)") << ", shape ("
                                       << s.cursor_shape.start << ", " << s.cursor_shape.stop
                                       << "); row 10 from column 19: '" << row_text(s, 10, 19) << "'";
}

// Every key at every cell of every fill level, in both modes; Enter after
// each returns the model's text and starts the next field afresh.
TEST(EntryField, EveryKeyAtEveryCellMatchesTheRules) {
  // Six different characters, so a deletion or shift at the wrong cell cannot go unnoticed.
  const std::string filling = "4.0721";
  std::vector<std::string> keys = {".", "a", "-", scan_key('H'), "\b", del, ins, home, end, left, right};
  for (char digit = '0'; digit <= '9'; ++digit) keys.emplace_back(1, digit);
  FieldRun field;
  // Lengths 0 to 6 offer 1 to 7 cursor places, 28 in all. With two modes and 21 keys that makes
  // 1176 fields.
  for (int length = 0; length <= 6; ++length)
    for (int position = 1; position <= length + 1; ++position)
      for (const bool overwrite : {true, false})
        for (const std::string& key : keys) {
          std::vector<std::string> setup = typed(filling.substr(0, length));
          if (!overwrite) setup.push_back(ins);
          // Home followed by position - 1 steps to the right reaches the wanted cell whatever the
          // length of the text.
          setup.push_back(home);
          setup.insert(setup.end(), position - 1, right);
          FieldModel model;
          for (const std::string& k : setup) model.press(k);
          // Confirms that the setup keys bring the model to the intended text, cell and mode.
          // Otherwise the test could pass while covering other states than the loops name.
          ASSERT_EQ(model.described(), (FieldModel{filling.substr(0, length), position, overwrite}.described()));
          field.keys(setup);
          ASSERT_TRUE(shows(field, model)) << "before " << key_name(key);
          const std::string before = model.described();
          model.press(key);
          field.keys({key});
          ASSERT_TRUE(shows(field, model)) << key_name(key) << " on " << before;
          // Also ends this field, so that the next setup starts from an empty one in overwrite
          // mode.
          field.keys({"\r"});
          ASSERT_EQ(field.returned.back(), model.text) << "Enter after " << key_name(key) << " on " << before;
        }
}

// Long random key sequences, the same every run, against the same rules.
TEST(EntryField, RandomKeySequencesMatchTheRules) {
  // Backspace, Delete, Left and Right are listed twice to be drawn twice as often as the other
  // keys.
  const std::vector<std::string> vocabulary = {"0",  "3", "7",  "9",  ".",   "\b",  "\b", del, del,          ins,
                                               home, end, left, left, right, right, "x",  ",", scan_key('P')};
  std::mt19937 random(20261224);
  std::uniform_int_distribution<std::size_t> pick(0, vocabulary.size() - 1);
  // Enter now and then, so that most sequences run long with a full field.
  std::bernoulli_distribution enter(0.01);
  FieldRun field;
  FieldModel model;
  std::vector<std::string> recent;
  for (int step = 0; step < 10000; ++step) {
    const std::string key = enter(random) ? std::string("\r") : vocabulary[pick(random)];
    recent.push_back(key_name(key));
    field.keys({key});
    if (key == "\r") {
      ASSERT_EQ(field.returned.back(), model.text) << "step " << step;
      // The next read_entry call starts empty, on the first cell and in overwrite mode, which is
      // the state of a new model. The check below then covers the redrawn field as well.
      model = FieldModel{};
      recent.clear();
    } else {
      model.press(key);
    }
    ASSERT_TRUE(shows(field, model)) << "step " << step
                                     << ", keys since the last Enter: " << ::testing::PrintToString(recent);
  }
}

}  // namespace
