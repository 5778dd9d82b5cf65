// Code page 437, the console's character set, and its Unicode equivalents:
// the one table that front-ends, tests and the glyph generator share.
#pragma once

#include <cstdint>
#include <optional>

// The character a byte shows as. Codes 1-31 and 127 are their symbols
// (☺ … ▼, ⌂), not control characters. Code 0 shows as a blank and is given
// as U+0020; 255 is U+00A0, the no-break space it stands for.
char32_t cp437_to_unicode(std::uint8_t code);

// The byte showing a character, if there is one. U+0020 gives 32 (never 0);
// control characters give none, because no code stands for them.
std::optional<std::uint8_t> unicode_to_cp437(char32_t character);
