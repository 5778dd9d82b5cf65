/*
 * Puts a screen reading into words, in two forms: a tagged, line-by-line description for the
 * mirror, and sentences for the live region. The announcement compares two readings and picks the
 * shortest text that covers the change, building on the same field wording as the description.
 */
#include "console/web/reading_text.h"

#include <cstddef>

namespace {

// Joins spoken parts into sentences: a part ends with its own punctuation
// or is given a full stop.
void append_sentence(std::string& text, const std::string& part) {
  if (part.empty()) return;
  if (!text.empty()) {
    const char last = text.back();
    // The full stop is added only once another part follows, so the last part keeps its own
    // ending. A question "Name:" runs on as "Name: Eingabefeld: leer, Überschreiben".
    if (last != '.' && last != '!' && last != '?' && last != ':') text += '.';
    text += ' ';
  }
  text += part;
}

std::string decimal(int n) {
  std::string digits;
  // Tests at the end so that 0 still gives "0"; 42 yields "2", then "42". A negative number would
  // not work.
  do {
    digits.insert(digits.begin(), static_cast<char>('0' + n % 10));
    n /= 10;
  } while (n > 0);
  return digits;
}

// Reads down the columns: headings A and B over the rows 1, 5 and 2, 6 become "A: 1, 2. B: 5, 6".
// Needs at least one row, and no row shorter than the first; read_screen starts a new table when
// the column count changes.
std::string spoken_table(const ReadingTable& table) {
  std::string text;
  const auto& headings = table.rows.front();
  for (std::size_t column = 0; column < headings.size(); ++column) {
    std::string part = headings[column] + ":";
    for (std::size_t row = 1; row < table.rows.size(); ++row) part += (row == 1 ? " " : ", ") + table.rows[row][column];
    append_sentence(text, part);
  }
  return text;
}

std::string spoken_screen(const ScreenReading& reading) {
  std::string text;
  for (const ReadingBlock& block : reading.blocks) {
    if (const auto* line = std::get_if<ReadingLine>(&block))
      append_sentence(text, line->text);
    else
      append_sentence(text, spoken_table(std::get<ReadingTable>(block)));
  }
  return text;
}

}  // namespace

std::string page_description(const ScreenMode mode, const ScreenReading& reading) {
  std::string text = mode == ScreenMode::GraphicsMode ? "graphics" : "text";
  for (const ReadingBlock& block : reading.blocks) {
    if (const auto* line = std::get_if<ReadingLine>(&block)) {
      text += line->field ? "\nf\t" + line->text + '\t' + field_in_words(*line->field) : "\np\t" + line->text;
      continue;
    }
    const auto& rows = std::get<ReadingTable>(block).rows;
    for (std::size_t row = 0; row < rows.size(); ++row) {
      text += row == 0 ? "\nh" : "\nr";
      for (const std::string& cell : rows[row]) text += '\t' + cell;
    }
  }
  return text;
}

std::string field_state(const ReadingField& field) {
  std::string text = field.content.empty() ? "leer" : field.content;
  // Printed by hand: std::to_string would bring printf into the page.
  if (field.cursor_on) text += ", Schreibmarke auf Zeichen " + decimal(*field.cursor_on);
  return text + (field.inserting ? ", Einfügen" : ", Überschreiben");
}

std::string field_in_words(const ReadingField& field) { return "Eingabefeld: " + field_state(field); }

std::string announcement(const ScreenReading& now, const ScreenReading& before) {
  if (const ReadingLine* line = now.field_line()) {
    const ReadingLine* was = before.field_line();
    // The row identifies the field: a field on another row counts as new and is said with its
    // question.
    if (!was || was->row != line->row) {
      std::string text;
      append_sentence(text, line->text);
      append_sentence(text, field_in_words(*line->field));
      return text;
    }
    return *was->field == *line->field ? std::string() : field_state(*line->field);
  }
  // Lines compare with their row and field too, so the same text moved to another row is said
  // again.
  return now == before ? std::string() : spoken_screen(now);
}
