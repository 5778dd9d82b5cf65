// The character set the terminal shows, as the locale names it: which
// characters can be written, and as which bytes. In UTF-8 every character is
// itself; in any other set only those the set has, the line-drawing ones
// through the terminal's alternate character set where terminfo gives it, and
// a plain stand-in for the rest. No character ever becomes a control byte
// (C0, DEL or C1), which a terminal would execute instead of showing.
#pragma once

#include <map>
#include <string>
#include <string_view>

// terminfo's alternate character set: how to switch it on and off, and the
// characters it shows, by the byte that shows each one.
struct AlternateCharset {
  std::string enter;  // smacs
  std::string leave;  // rmacs
  std::map<char32_t, char> characters;
  std::string prepare;  // enacs: makes the set ready, once
  bool operator==(const AlternateCharset&) const = default;
};

// The characters of terminfo's acsc string (pairs of a VT100 line-drawing
// character and the byte the terminal shows it with).
std::map<char32_t, char> alternate_characters(std::string_view acsc);

// One character cell as bytes.
struct CellBytes {
  std::string bytes;
  bool alternate = false;  // written while the alternate character set is on
  bool operator==(const CellBytes&) const = default;
};

class TerminalCharset {
 public:
  // UTF-8.
  TerminalCharset() = default;
  // A locale's character set by its nl_langinfo(CODESET) name.
  TerminalCharset(std::string_view codeset, AlternateCharset alternate);

  bool is_utf8() const { return utf8_; }

  // True when `c` is shown as itself, not by a stand-in.
  bool shows(char32_t c) const;

  // The bytes of one cell showing `c`: itself, or a one-column stand-in
  // ("u" for "ü" where the set lacks it, "-" for a line, else "?").
  CellBytes cell(char32_t c) const;

  // A UTF-8 text as the terminal should get it, characters the set lacks
  // spelled out ("ue" for "ü") or replaced. Never uses the alternate set.
  std::string text(std::string_view utf8) const;

  const AlternateCharset& alternate() const { return alternate_; }

 private:
  bool utf8_ = true;
  std::map<char32_t, char> native_;  // for a set other than UTF-8
  AlternateCharset alternate_;
};

// The character set of the locale the environment names (LC_ALL, LC_CTYPE,
// LANG), without changing the program's own locale.
std::string locale_codeset();
