/*
 * Decoding takes the length from the lead byte, then adds six bits from each following byte;
 * encoding splits a character up the same way. The decoder keeps no state, so the caller uses the
 * returned length to move on.
 */
#include "console/text/utf8.h"

Utf8Character decode_utf8(std::string_view bytes) {
  const auto lead = static_cast<unsigned char>(bytes[0]);
  if (lead < 0x80) return {Utf8Character::Complete, 1, lead};
  std::size_t length;
  char32_t code;
  char32_t smallest;
  // C0 and C1 are left out: they could begin only overlong forms.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, code = lead & 0x1F, smallest = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, code = lead & 0x0F, smallest = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, code = lead & 0x07, smallest = 0x10000;
  } else {
    return {Utf8Character::Malformed, 1, 0};
  }
  for (std::size_t i = 1; i < length; ++i) {
    if (i == bytes.size()) return {Utf8Character::Incomplete, i, 0};
    const auto c = static_cast<unsigned char>(bytes[i]);
    // The byte that does not fit is not counted: for E2 41 one byte is dropped and 41 is decoded
    // next.
    if ((c & 0xC0) != 0x80) return {Utf8Character::Malformed, i, 0};
    code = (code << 6) | (c & 0x3F);
  }
  // E0 80 AF gives 2F, below 800, so it is overlong.
  if (code < smallest) return {Utf8Character::Malformed, length, 0};
  return {Utf8Character::Complete, length, code};
}

// U+20AC, for example, becomes E2 82 AC.
void append_utf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}
