/*
 * Converts the whole line for the locale's codeset first, then hands it to stderr in one call.
 */
#include "console/terminal/terminal_message.h"

#include <cstdio>
#include <string>

#include "console/terminal/terminal_charset.h"

void tell_user(std::string_view sentence) {
  const std::string line = TerminalCharset(locale_codeset(), {}).text("autokosten: " + std::string(sentence)) + '\n';
  std::fputs(line.c_str(), stderr);
}
