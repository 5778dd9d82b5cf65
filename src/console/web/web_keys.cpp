#include "console/web/web_keys.h"

#include <algorithm>
#include <iterator>
#include <optional>

#include "console/keyboard.h"
#include "console/text/cp437.h"
#include "console/text/utf8.h"

namespace {

// A key without a character, by its place on the keyboard: its character
// code, or for a key without one (character 0) its PC scan code.
struct KeyText {
  std::string_view code;
  char character;
  char scan_code;
};

constexpr KeyText keys_by_code[] = {
    {"Enter", '\r', 0},
    {"NumpadEnter", '\r', 0},
    {"Escape", '\x1b', 0},
    {"Backspace", '\b', 0},
    {"Home", 0, scan_code::home},
    {"ArrowUp", 0, scan_code::up},
    {"PageUp", 0, scan_code::page_up},
    {"ArrowLeft", 0, scan_code::left},
    {"ArrowRight", 0, scan_code::right},
    {"End", 0, scan_code::end},
    {"ArrowDown", 0, scan_code::down},
    {"PageDown", 0, scan_code::page_down},
    {"Insert", 0, scan_code::insert},
    {"Delete", 0, scan_code::del},
    // The keypad as the cursor block: only reached when the key is not a
    // digit or point, that is with Num Lock off.
    {"Numpad7", 0, scan_code::home},
    {"Numpad8", 0, scan_code::up},
    {"Numpad9", 0, scan_code::page_up},
    {"Numpad4", 0, scan_code::left},
    {"Numpad6", 0, scan_code::right},
    {"Numpad1", 0, scan_code::end},
    {"Numpad2", 0, scan_code::down},
    {"Numpad3", 0, scan_code::page_down},
    {"Numpad0", 0, scan_code::insert},
    {"NumpadDecimal", 0, scan_code::del},
};

std::string text_of_code(std::string_view code) {
  const auto* found = std::find_if(std::begin(keys_by_code), std::end(keys_by_code),
                                   [code](const KeyText& k) { return k.code == code; });
  if (found == std::end(keys_by_code)) return {};
  return found->character ? std::string(1, found->character) : scan_key(found->scan_code);
}

// The character a key value stands for, when it is one character rather
// than a key's name ("Enter", "Dead", ...).
std::optional<char32_t> single_character(std::string_view key) {
  if (key.empty()) return std::nullopt;
  const Utf8Character c = decode_utf8(key);
  if (c.kind != Utf8Character::Complete || c.length != key.size()) return std::nullopt;
  return c.code;
}

// F1 to F12 by their key value; 0 for any other key.
int function_key_number(std::string_view key) {
  if (key.size() < 2 || key.size() > 3 || key[0] != 'F') return 0;
  int n = 0;
  for (char c : key.substr(1)) {
    if (c < '0' || c > '9') return 0;
    n = n * 10 + (c - '0');
  }
  return n >= 1 && n <= 12 ? n : 0;
}

}  // namespace

PageKey key_of_page_event(const PageKeyEvent& event) {
  const bool shortcut = (event.ctrl || event.alt || event.meta) && !event.alt_graph;
  if (event.alt && !event.ctrl && !event.meta && event.code.ends_with("Enter"))
    return PageKey{.key_text = {}, .toggles_full_screen = true};
  if (shortcut) return {};
  // The keypad's decimal key types "." whatever character the layout gives
  // it ("," on a German one, which a field refuses); with Num Lock off its
  // value is "Delete".
  if (event.code == "NumpadDecimal" && single_character(event.key))
    return PageKey{.key_text = ".", .toggles_full_screen = false};
  if (const auto character = single_character(event.key)) {
    // A character without a code page 437 byte (such as the euro sign) is no key.
    const auto byte = unicode_to_cp437(*character);
    return byte ? PageKey{.key_text = std::string(1, static_cast<char>(*byte)), .toggles_full_screen = false}
                : PageKey{};
  }
  // Reload, full screen and the developer tools stay the browser's.
  if (const int n = function_key_number(event.key))
    return n == 5 || n == 11 || n == 12 ? PageKey{}
                                        : PageKey{.key_text = function_key(n), .toggles_full_screen = false};
  if (event.code == "Tab")
    return PageKey{.key_text = event.shift ? scan_key(scan_code::shift_tab) : std::string("\t"),
                   .toggles_full_screen = false};
  return PageKey{.key_text = text_of_code(event.code), .toggles_full_screen = false};
}
