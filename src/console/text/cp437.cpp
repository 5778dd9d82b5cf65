/*
 * Translates between code page 437 and Unicode with two tables. The first is indexed by the code;
 * the second is built from it at compile time and sorted by character, so the way back is a binary
 * search. Because one is derived from the other, a changed character needs editing in one place
 * only.
 */
#include "console/text/cp437.h"

#include <algorithm>
#include <array>

namespace {

// Sixteen codes a line, 0 to 255.
constexpr std::array<char16_t, 256> characters = {
    u' ', u'☺', u'☻', u'♥', u'♦', u'♣', u'♠', u'•', u'◘', u'○', u'◙', u'♂', u'♀', u'♪', u'♫', u'☼',
    u'►', u'◄', u'↕', u'‼', u'¶', u'§', u'▬', u'↨', u'↑', u'↓', u'→', u'←', u'∟', u'↔', u'▲', u'▼',
    u' ', u'!', u'"', u'#', u'$', u'%', u'&', u'\'', u'(', u')', u'*', u'+', u',', u'-', u'.', u'/',
    u'0', u'1', u'2', u'3', u'4', u'5', u'6', u'7', u'8', u'9', u':', u';', u'<', u'=', u'>', u'?',
    u'@', u'A', u'B', u'C', u'D', u'E', u'F', u'G', u'H', u'I', u'J', u'K', u'L', u'M', u'N', u'O',
    u'P', u'Q', u'R', u'S', u'T', u'U', u'V', u'W', u'X', u'Y', u'Z', u'[', u'\\', u']', u'^', u'_',
    u'`', u'a', u'b', u'c', u'd', u'e', u'f', u'g', u'h', u'i', u'j', u'k', u'l', u'm', u'n', u'o',
    u'p', u'q', u'r', u's', u't', u'u', u'v', u'w', u'x', u'y', u'z', u'{', u'|', u'}', u'~', u'⌂',
    u'Ç', u'ü', u'é', u'â', u'ä', u'à', u'å', u'ç', u'ê', u'ë', u'è', u'ï', u'î', u'ì', u'Ä', u'Å',
    u'É', u'æ', u'Æ', u'ô', u'ö', u'ò', u'û', u'ù', u'ÿ', u'Ö', u'Ü', u'¢', u'£', u'¥', u'₧', u'ƒ',
    u'á', u'í', u'ó', u'ú', u'ñ', u'Ñ', u'ª', u'º', u'¿', u'⌐', u'¬', u'½', u'¼', u'¡', u'«', u'»',
    u'░', u'▒', u'▓', u'│', u'┤', u'╡', u'╢', u'╖', u'╕', u'╣', u'║', u'╗', u'╝', u'╜', u'╛', u'┐',
    u'└', u'┴', u'┬', u'├', u'─', u'┼', u'╞', u'╟', u'╚', u'╔', u'╩', u'╦', u'╠', u'═', u'╬', u'╧',
    u'╨', u'╤', u'╥', u'╙', u'╘', u'╒', u'╓', u'╫', u'╪', u'┘', u'┌', u'█', u'▄', u'▌', u'▐', u'▀',
    u'α', u'ß', u'Γ', u'π', u'Σ', u'σ', u'µ', u'τ', u'Φ', u'Θ', u'Ω', u'δ', u'∞', u'φ', u'ε', u'∩',
    u'≡', u'±', u'≥', u'≤', u'⌠', u'⌡', u'÷', u'≈', u'°', u'∙', u'·', u'√', u'ⁿ', u'²', u'■', u'\u00A0',
};

// Sixteen bits are enough for the character, as the table above holds char16_t.
struct Entry {
  char16_t character;
  std::uint8_t code;
};

// Code 0 stays out, so the blank U+0020 comes back as 32.
constexpr std::array<Entry, 255> by_character = [] {
  std::array<Entry, 255> entries{};
  // Code 1 goes to index 0 and code 255 to index 254, which fills the array exactly. The counter
  // is an int because a std::uint8_t could never reach 256 and end the loop.
  for (int code = 1; code < 256; ++code) entries[code - 1] = {characters[code], static_cast<std::uint8_t>(code)};
  std::sort(entries.begin(), entries.end(), [](Entry a, Entry b) { return a.character < b.character; });
  return entries;
}();

// After sorting, equal characters would be neighbours, so comparing neighbours finds every
// duplicate. One would make the way back ambiguous, and it stops the build here.
static_assert(std::adjacent_find(by_character.begin(), by_character.end(),
                                 [](Entry a, Entry b) { return a.character == b.character; }) == by_character.end(),
              "codes 1-255 must show distinct characters");

}  // namespace

// With 256 entries, every value of the byte is a valid index.
char32_t cp437_to_unicode(std::uint8_t code) { return characters[code]; }

std::optional<std::uint8_t> unicode_to_cp437(char32_t character) {
  if (character > 0xFFFF) return std::nullopt;
  const auto found = std::lower_bound(by_character.begin(), by_character.end(), character,
                                      [](Entry e, char32_t c) { return e.character < c; });
  // The search stops at the first entry not below the character, which may be a different one:
  // U+0001 lands on U+0020 and is refused. Above the largest entry it gives end(), which must be
  // tested before it is read.
  if (found == by_character.end() || found->character != character) return std::nullopt;
  return found->code;
}
