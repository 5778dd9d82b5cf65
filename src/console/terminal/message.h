// The program's own texts for the user, in the locale's character set: its
// messages, one line on standard error, "autokosten: " and a German
// sentence; and what it answers on standard output when asked (--help).
#pragma once

#include <string_view>

void tell_user(std::string_view sentence);

// `lines` in UTF-8, each ending in '\n'.
void print_lines(std::string_view lines);
