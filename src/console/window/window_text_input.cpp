#include <cstdint>
#include <optional>

#include "console/cp437.h"
#include "console/window/window_keys.h"

namespace {

// Decodes the code point starting at `at` and moves past it; nullopt (after
// skipping one byte) for a malformed sequence.
std::optional<char32_t> next_code_point(std::string_view utf8, std::size_t& at) {
  const auto lead = static_cast<std::uint8_t>(utf8[at++]);
  if (lead < 0x80) return lead;
  int continuation = 0;
  char32_t code = 0;
  if ((lead & 0xE0) == 0xC0) {
    continuation = 1;
    code = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    continuation = 2;
    code = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    continuation = 3;
    code = lead & 0x07;
  } else {
    return std::nullopt;
  }
  if (utf8.size() - at < static_cast<std::size_t>(continuation)) return std::nullopt;
  for (int i = 0; i < continuation; ++i) {
    const auto byte = static_cast<std::uint8_t>(utf8[at + i]);
    if ((byte & 0xC0) != 0x80) return std::nullopt;
    code = (code << 6) | (byte & 0x3F);
  }
  at += continuation;
  return code;
}

}  // namespace

std::string cp437_keys_of_text(std::string_view utf8) {
  std::string keys;
  std::size_t at = 0;
  while (at < utf8.size()) {
    const auto code = next_code_point(utf8, at);
    if (!code) continue;
    const auto byte = unicode_to_cp437(*code);
    if (byte) keys.push_back(static_cast<char>(*byte));
  }
  return keys;
}
