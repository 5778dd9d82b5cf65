/*
 * Each call converts its text through a character set built for the locale, adds line ends after
 * conversion and writes everything with one fputs.
 */
#include "console/terminal/message.h"

#include <cstdio>
#include <string>

#include "console/terminal/drawing/charset.h"

void tell_user(std::string_view sentence) {
  const std::string line = TerminalCharset(locale_codeset(), {}).text("autokosten: " + std::string(sentence)) + '\n';
  std::fputs(line.c_str(), stderr);
}

void print_lines(std::string_view lines) {
  // Line by line: the character set lets no control byte through, '\n' neither.
  const TerminalCharset charset(locale_codeset(), {});
  std::string out;
  while (!lines.empty()) {
    const std::size_t end = lines.find('\n');
    out += charset.text(lines.substr(0, end)) + '\n';
    // A last line without '\n' is consumed whole: npos + 1 would wrap to 0, remove nothing and
    // loop forever.
    lines.remove_prefix(end == std::string_view::npos ? lines.size() : end + 1);
  }
  std::fputs(out.c_str(), stdout);
}
