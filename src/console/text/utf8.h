// Decoding UTF-8 text as the front-ends receive it from a terminal or a
// desktop, one character at a time, and encoding it for a terminal.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

struct Utf8Character {
  enum Kind { Complete, Incomplete, Malformed } kind;
  std::size_t length;  // bytes it takes; for Malformed the bytes to drop (at least 1)
  char32_t code;       // for Complete only
};

// The character at the start of `bytes` (not empty). Incomplete means the
// bytes end inside a character that may still be completed. Overlong forms
// and lead bytes that begin no character are malformed.
Utf8Character decode_utf8(std::string_view bytes);

// Appends the UTF-8 form of `c` (a Unicode scalar value).
void append_utf8(std::string& out, char32_t c);
