#include "console/web/screen_reading.h"

#include <cstddef>

#include "console/text/cp437.h"
#include "console/text/utf8.h"

namespace {

// A run of cells without two blanks in a row: one column of a table row.
struct Run {
  int first;  // 1-based columns
  int last;
};

// The character a cell shows to a reader; blank where a graphics screen
// has drawn pixels over the cell since its character was printed.
char32_t shown_character(const ScreenModel& screen, int row, int column) {
  const std::size_t index = static_cast<std::size_t>((row - 1) * screen_columns + (column - 1));
  if (screen.mode == ScreenMode::GraphicsMode && !screen.cell_is_text[index]) return U' ';
  const char32_t c = cp437_to_unicode(screen.cells[index].character);
  return c == U'\u00A0' ? U' ' : c;
}

using RowCharacters = std::u32string;  // index 0 is column 1

RowCharacters row_characters(const ScreenModel& screen, int row) {
  RowCharacters row_text;
  for (int column = 1; column <= screen_columns; ++column) row_text += shown_character(screen, row, column);
  return row_text;
}

std::vector<Run> runs_of(const RowCharacters& row) {
  std::vector<Run> runs;
  int blanks = 2;
  for (int i = 0; i < static_cast<int>(row.size()); ++i) {
    if (row[i] == U' ') {
      ++blanks;
      continue;
    }
    if (blanks >= 2 || runs.empty())
      runs.push_back(Run{i + 1, i + 1});
    else
      runs.back().last = i + 1;
    blanks = 0;
  }
  return runs;
}

// Trailing "-" after other characters, or a word of several "-" alone,
// fill empty cells of a field: a reader hears none of them.
std::u32string without_fill(std::u32string word) {
  std::size_t end = word.size();
  while (end > 0 && word[end - 1] == U'-') --end;
  const bool only_dashes = end == 0;
  if (!only_dashes || word.size() > 1) word.resize(end);
  return word;
}

// Three or more single letters (or hyphens) in a row are words written
// letter-spaced (the title): read as words rather than spelt out. A unit
// after a figure (": 8 l") is no such run.
constexpr std::size_t spaced_word_letters = 3;

bool is_spaced_letter(const std::u32string& word) {
  if (word.size() != 1) return false;
  const char32_t c = word[0];
  return c == U'-' || (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z') || (c >= U'\u00C0' && c <= U'\u024F');
}

std::vector<std::u32string> without_letter_spacing(const std::vector<std::u32string>& words) {
  std::vector<std::u32string> joined;
  for (std::size_t i = 0; i < words.size();) {
    std::size_t end = i;
    while (end < words.size() && is_spaced_letter(words[end])) ++end;
    if (end - i >= spaced_word_letters) {
      std::u32string word;
      for (; i < end; ++i) word += words[i];
      joined.push_back(word);
    } else {
      joined.push_back(words[i++]);
    }
  }
  return joined;
}

// Words of `characters` separated by single blanks, each without its fill.
std::string spoken(const std::u32string& characters) {
  std::vector<std::u32string> words;
  std::u32string word;
  for (char32_t c : characters + U' ') {
    if (c != U' ') {
      word += c;
      continue;
    }
    word = without_fill(word);
    if (!word.empty()) words.push_back(word);
    word.clear();
  }
  std::string text;
  for (const std::u32string& w : without_letter_spacing(words)) {
    if (!text.empty()) text += ' ';
    for (char32_t c : w) append_utf8(text, c);
  }
  return text;
}

ReadingField field_at(const RowCharacters& row, int cursor_column, const CursorShape& shape) {
  // The word under the cursor, or the one the cursor stands right behind.
  int at = cursor_column - 1;
  if (at >= static_cast<int>(row.size()) || row[at] == U' ') --at;
  std::u32string word;
  int first = cursor_column;
  if (at >= 0 && row[at] != U' ') {
    first = at + 1;
    while (first > 1 && row[first - 2] != U' ') --first;
    int last = at + 1;
    while (last < static_cast<int>(row.size()) && row[last] != U' ') ++last;
    word = without_fill(row.substr(first - 1, last - first + 1));
  }
  ReadingField field;
  for (char32_t c : word) append_utf8(field.content, c);
  const int on = cursor_column - first + 1;
  if (on <= static_cast<int>(word.size())) field.cursor_on = on;
  // A cursor that fills the upper half of the cell too is the insert cursor.
  field.inserting = shape.start <= 3;
  return field;
}

}  // namespace

const ReadingLine* ScreenReading::field_line() const {
  for (const ReadingBlock& block : blocks)
    if (const auto* line = std::get_if<ReadingLine>(&block); line && line->field) return line;
  return nullptr;
}

ScreenReading read_screen(const ScreenModel& screen) {
  ScreenReading reading;
  const bool field_shown = screen.mode == ScreenMode::TextMode && screen.cursor_visible;
  ReadingTable* table = nullptr;
  std::size_t table_columns = 0;
  for (int row = 1; row <= screen_rows; ++row) {
    const RowCharacters characters = row_characters(screen, row);
    const std::vector<Run> runs = runs_of(characters);
    const bool has_field = field_shown && screen.row == row;
    if (runs.empty() && !has_field) continue;
    if (runs.size() >= 3 && !has_field) {
      if (!table || table_columns != runs.size()) {
        reading.blocks.emplace_back(ReadingTable{});
        table = &std::get<ReadingTable>(reading.blocks.back());
        table_columns = runs.size();
      }
      auto& cells = table->rows.emplace_back();
      for (const Run& run : runs) cells.push_back(spoken(characters.substr(run.first - 1, run.last - run.first + 1)));
      continue;
    }
    table = nullptr;
    ReadingLine line{.row = row, .text = spoken(characters), .field = std::nullopt};
    if (has_field) line.field = field_at(characters, screen.column, screen.cursor_shape);
    reading.blocks.emplace_back(std::move(line));
  }
  // A single row of columns is a line like any other.
  for (ReadingBlock& block : reading.blocks)
    if (const auto* lone = std::get_if<ReadingTable>(&block); lone && lone->rows.size() == 1) {
      std::string text;
      for (const std::string& cell : lone->rows.front()) text += (text.empty() ? "" : " ") + cell;
      block = ReadingLine{.row = 0, .text = text, .field = std::nullopt};
    }
  return reading;
}
