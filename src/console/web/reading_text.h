// The screen's reading as the page gives it to assistive technology: the
// description its hidden mirror is built from, and what its live region
// says when the screen comes to rest.
#pragma once

#include <string>

#include "console/web/screen_reading.h"

// One block a line, its parts separated by tabs (no screen text holds a tab
// or a line break: code page 437 shows those codes as symbols). The first
// line is the screen's mode, "text" or "graphics"; then
//   p <text>              a line
//   f <text> <field>      the line with the entry field, and the field in words
//   h <cell>...           a table's heading row; r <cell>... its further rows
std::string page_description(const ScreenMode mode, const ScreenReading& reading);

// The field's state in words: its content ("leer" when empty), where the
// cursor stands when it is not behind the text, insert or overwrite.
std::string field_state(const ReadingField& field);
// The field named as such, with its state.
std::string field_in_words(const ReadingField& field);

// What to say now that the screen is at rest, `before` being the reading
// last said: in a field, its question when the field is new, else its state
// when that changed; without a field, the whole screen when it changed
// (a table by its columns, each heading with its figures); or nothing.
std::string announcement(const ScreenReading& now, const ScreenReading& before);
