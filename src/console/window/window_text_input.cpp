/*
 * Turns typed UTF-8 text into code page 437 key bytes, except that text following a keypad decimal
 * key becomes a point, whatever character it holds. For that, key_pressed must run before keys_of
 * for the same key.
 */
#include <cstdint>
#include <optional>

#include "console/text/cp437.h"
#include "console/text/utf8.h"
#include "console/window/window_keys.h"

std::string cp437_keys_of_text(std::string_view utf8) {
  std::string keys;
  std::size_t at = 0;
  while (at < utf8.size()) {
    const Utf8Character character = decode_utf8(utf8.substr(at));
    at += character.length;
    // A broken sequence is stepped over by its length; a character without a code page 437 byte is
    // dropped too.
    if (character.kind != Utf8Character::Complete) continue;
    if (const auto byte = unicode_to_cp437(character.code)) keys.push_back(static_cast<char>(*byte));
  }
  return keys;
}

void TypedText::key_pressed(SDL_Keycode key) {
  after_keypad_decimal_ = key == SDLK_KP_PERIOD || key == SDLK_KP_COMMA || key == SDLK_KP_DECIMAL;
}

std::string TypedText::keys_of(std::string_view utf8) {
  if (after_keypad_decimal_ && !utf8.empty()) {
    after_keypad_decimal_ = false;
    return ".";
  }
  return cp437_keys_of_text(utf8);
}
