#include <cstdint>
#include <optional>

#include "console/cp437.h"
#include "console/utf8.h"
#include "console/window/window_keys.h"

std::string cp437_keys_of_text(std::string_view utf8) {
  std::string keys;
  std::size_t at = 0;
  while (at < utf8.size()) {
    const Utf8Character character = decode_utf8(utf8.substr(at));
    at += character.length;
    if (character.kind != Utf8Character::Complete) continue;
    if (const auto byte = unicode_to_cp437(character.code)) keys.push_back(static_cast<char>(*byte));
  }
  return keys;
}
