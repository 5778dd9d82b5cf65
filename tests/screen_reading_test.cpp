/*
 * Drives the whole program without a terminal from lists of key texts and checks how its screen is
 * put into words. Each reading comes from a new run that replays its keys from the first one, so
 * comparing two stages of a calculation means running the program twice. The readings are compared
 * block by block with expected lines, fields and tables, or handed on to field_state, announcement
 * and page_description, whose exact strings are checked.
 */
#include "console/web/screen_reading.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/headless/headless_run.h"
#include "console/keyboard.h"
#include "console/web/reading_text.h"
#include "flow/program.h"
#include "support/key_lists.h"

namespace {

// The screen's reading once the program waits after `keys` (key texts).
ScreenReading reading_after(const std::vector<std::string>& keys) {
  // The keys are only queued up by the presses; without the wait for idle the screen could be read
  // before the program has acted on the last of them.
  HeadlessRun run(run_program);
  for (const std::string& key : keys) run.press(key);
  run.wait_until_idle();
  return read_screen(run.screen());
}

const std::string home = scan_key(scan_code::home);
const std::string insert = scan_key(scan_code::insert);
const std::string del = scan_key(scan_code::del);
const std::string left = scan_key(scan_code::left);

// The field is explicitly empty, so comparing with such a line also checks that the row is not
// reported as the active field.
ReadingLine line(int row, const std::string& text) {
  return ReadingLine{.row = row, .text = text, .field = std::nullopt};
}

TEST(ScreenReading, ReadsTheFreshFormAsLinesWithoutTheFieldsFill) {
  // Only row 10 carries a field. Its content is empty and cursor_on has no value, because the
  // cursor stands behind the figure, not on a character of it.
  ScreenReading expected{
      .blocks = {
          line(1, "MIRANDO-BELTAVIGUNES"),
          line(3, "Eingabe mit Enter, Esc = Ende"),
          line(5, "(Jahresberechnung)"),
          ReadingLine{.row = 10,
                      .text = "Monatlich zurückgelegte Strecke : km",
                      .field = ReadingField{.content = "", .cursor_on = std::nullopt, .inserting = false}},
          line(13, "Benzinverbrauch pro 100 km : l"),
          line(16, "Preis pro ein Liter Benzin : DM"),
          line(19, "1/2 jährl. Versicherungsbeitrag : DM"),
          line(22, "Jährliche Kraftfahrzeugsteuer : DM"),
      }};
  EXPECT_EQ(reading_after({}), expected);
}

TEST(ScreenReading, FollowsTheFieldThroughEditing) {
  struct Case {
    std::vector<std::string> keys;
    std::string text;
    std::string state;
  };
  // Positions count from 1. After "1000", Home and Insert, the typed 2 goes in front, giving 21000
  // with the cursor moved on to character 2; Del on the first character of 21000 leaves the cursor
  // on 1.
  const std::vector<Case> cases = {
      {typed("1000"), "Monatlich zurückgelegte Strecke : 1000 km", "1000, Überschreiben"},
      {typed("1000") + std::vector{home}, "Monatlich zurückgelegte Strecke : 1000 km",
       "1000, Schreibmarke auf Zeichen 1, Überschreiben"},
      {typed("1000") + std::vector{home, insert} + typed("2"), "Monatlich zurückgelegte Strecke : 21000 km",
       "21000, Schreibmarke auf Zeichen 2, Einfügen"},
      {typed("21000") + std::vector{home, del}, "Monatlich zurückgelegte Strecke : 1000 km",
       "1000, Schreibmarke auf Zeichen 1, Überschreiben"},
      // A full field, then Backspace: the one "-" it leaves is fill too.
      {typed("123456\b"), "Monatlich zurückgelegte Strecke : 12345 km", "12345, Überschreiben"},
      {typed("12") + std::vector{left, left}, "Monatlich zurückgelegte Strecke : 12 km",
       "12, Schreibmarke auf Zeichen 1, Überschreiben"},
  };
  for (const Case& c : cases) {
    const ScreenReading reading = reading_after(c.keys);
    const ReadingLine* field_line = reading.field_line();
    // A missing field ends the test here, before the pointer is used below.
    ASSERT_NE(field_line, nullptr) << c.text;
    EXPECT_EQ(field_line->row, 10);
    EXPECT_EQ(field_line->text, c.text);
    EXPECT_EQ(field_state(*field_line->field), c.state);
  }
}

// Every place the cursor can take in a full and in a part-filled field, in
// both modes: on a character it is told by number, behind the figure not.
TEST(ScreenReading, TellsTheCursorsPlaceOnEveryCharacterOfTheField) {
  struct Case {
    std::string figure;
    bool inserting;
  };
  const Case cases[] = {{"1000", false}, {"1000", true}, {"123456", false}, {"123456", true}};
  for (const auto& [figure, inserting] : cases) {
    const std::string mode = inserting ? ", Einfügen" : ", Überschreiben";
    std::vector<std::string> keys = typed(figure);
    if (inserting) keys.push_back(insert);
    const int length = static_cast<int>(figure.size());
    // Starts one place behind the last character, where no position is told, and walks to
    // character 1. Each pass adds one Left and replays the whole list, so "1000" takes five runs
    // and "123456" seven.
    for (int on = length + 1; on >= 1; --on) {
      const std::string place = on <= length ? ", Schreibmarke auf Zeichen " + std::to_string(on) : "";
      const std::string state = figure + place + mode;
      const ScreenReading reading = reading_after(keys);
      ASSERT_NE(reading.field_line(), nullptr) << state;
      EXPECT_EQ(field_state(*reading.field_line()->field), state);
      keys.push_back(left);
    }
  }
}

TEST(ScreenReading, ConfirmedFiguresStayAsLinesAndTheNextFieldIsAnnounced) {
  // The newer reading is the first argument of announcement. A move to another field gives the
  // whole line and the field's state, an edit within the same field only the state, and no change
  // an empty string.
  const ScreenReading first = reading_after(typed("1000"));
  const ScreenReading second = reading_after(typed("1000\r8"));
  ASSERT_NE(second.field_line(), nullptr);
  EXPECT_EQ(second.field_line()->row, 13);
  EXPECT_EQ(std::get<ReadingLine>(second.blocks[3]), line(10, "Monatlich zurückgelegte Strecke : 1000 km"));
  EXPECT_EQ(announcement(second, first), "Benzinverbrauch pro 100 km : 8 l. Eingabefeld: 8, Überschreiben");
  EXPECT_EQ(announcement(reading_after(typed("10001")), first), "10001, Überschreiben");
  EXPECT_EQ(announcement(first, first), "");
}

TEST(ScreenReading, ReadsTheChartAsATableAndAnnouncesItByColumns) {
  // The entries give 1000 x 12 km x 0.08 l x 1.50 = 1440 DM for fuel and 2 x 300 = 600 DM for
  // insurance; with 250 DM tax the total is 2290 DM, of which fuel is 62.88 %. Insurance is typed
  // before tax but stands after it in the table.
  const ScreenReading chart = reading_after(typed("1000\r8\r1.50\r300\r250\r"));
  const ScreenReading expected{.blocks = {
                                   ReadingTable{.rows = {{"Gesamt", "Benzin", "Steuer", "Versicherung"},
                                                         {"2290 DM", "1440 DM", "250 DM", "600 DM"},
                                                         {"100 %", "62.88 %", "10.92 %", "26.2 %"}}},
                                   line(9, "Neue Berechnung <J/N>?"),
                               }};
  EXPECT_EQ(chart, expected);
  const ScreenReading form = reading_after(typed("1000\r8\r1.50\r300\r250"));
  EXPECT_EQ(announcement(chart, form),
            "Gesamt: 2290 DM, 100 %. Benzin: 1440 DM, 62.88 %. Steuer: 250 DM, 10.92 %. "
            "Versicherung: 600 DM, 26.2 %. Neue Berechnung <J/N>?");
  EXPECT_EQ(announcement(chart, chart), "");
  EXPECT_EQ(page_description(ScreenMode::GraphicsMode, chart),
            "graphics\nh\tGesamt\tBenzin\tSteuer\tVersicherung\nr\t2290 DM\t1440 DM\t250 DM\t600 DM\n"
            "r\t100 %\t62.88 %\t10.92 %\t26.2 %\np\tNeue Berechnung <J/N>?");
}

TEST(ScreenReading, ReadsTheInvalidInputMessageAndThePrompt) {
  // Five empty entries add up to a total of 0, which is not a valid calculation. Four Enters stop
  // at the last field and give the form to announce against.
  const ScreenReading invalid = reading_after(typed("\r\r\r\r\r"));
  const ScreenReading expected{.blocks = {line(7, "Ungültige Eingabe!"), line(9, "Neue Berechnung <J/N>?")}};
  EXPECT_EQ(invalid, expected);
  EXPECT_EQ(announcement(invalid, reading_after(typed("\r\r\r\r"))), "Ungültige Eingabe! Neue Berechnung <J/N>?");
}

TEST(ScreenReading, DescribesTheFormForThePage) {
  // The confirmed row 10 is a plain "p" line, while the active row becomes an "f" line with its
  // state after a second tab.
  EXPECT_EQ(page_description(ScreenMode::TextMode, reading_after(typed("1\r2"))),
            "text\np\tMIRANDO-BELTAVIGUNES\np\tEingabe mit Enter, Esc = Ende\n"
            "p\t(Jahresberechnung)\np\tMonatlich zurückgelegte Strecke : 1 km\n"
            "f\tBenzinverbrauch pro 100 km : 2 l\tEingabefeld: 2, Überschreiben\np\tPreis pro ein Liter Benzin : DM\n"
            "p\t1/2 jährl. Versicherungsbeitrag : DM\np\tJährliche Kraftfahrzeugsteuer : DM");
}

}  // namespace
