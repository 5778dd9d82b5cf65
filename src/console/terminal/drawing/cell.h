// One character cell as the terminal shows it: a Unicode character in two
// palette colours.
#pragma once

#include <cstdint>

struct TerminalCell {
  char32_t glyph = U' ';
  std::uint8_t foreground = 7;
  std::uint8_t background = 0;
  bool operator==(const TerminalCell&) const = default;
};
