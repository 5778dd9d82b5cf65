#include "console/window/window_keys.h"

#include <algorithm>
#include <iterator>

#include "console/keyboard.h"

namespace {

// A key's text: its character, or for a key without one (character 0) its
// PC scan code.
struct KeyText {
  SDL_Keycode key;
  char character;
  char scan_code;
};

constexpr KeyText keys_without_num_lock_effect[] = {
    {SDLK_RETURN, '\r', 0},
    {SDLK_KP_ENTER, '\r', 0},
    {SDLK_ESCAPE, '\x1b', 0},
    {SDLK_BACKSPACE, '\b', 0},
    {SDLK_TAB, '\t', 0},
    {SDLK_HOME, 0, scan_code::home},
    {SDLK_UP, 0, scan_code::up},
    {SDLK_PAGEUP, 0, scan_code::page_up},
    {SDLK_LEFT, 0, scan_code::left},
    {SDLK_RIGHT, 0, scan_code::right},
    {SDLK_END, 0, scan_code::end},
    {SDLK_DOWN, 0, scan_code::down},
    {SDLK_PAGEDOWN, 0, scan_code::page_down},
    {SDLK_INSERT, 0, scan_code::insert},
    {SDLK_DELETE, 0, scan_code::del},
};

// The keypad is a cursor block while Num Lock is off. With Num Lock on the
// same keys type digits and ".", which arrive as text input.
constexpr KeyText keypad_cursor_block[] = {
    {SDLK_KP_7, 0, scan_code::home},      {SDLK_KP_8, 0, scan_code::up},
    {SDLK_KP_9, 0, scan_code::page_up},   {SDLK_KP_4, 0, scan_code::left},
    {SDLK_KP_6, 0, scan_code::right},     {SDLK_KP_1, 0, scan_code::end},
    {SDLK_KP_2, 0, scan_code::down},      {SDLK_KP_3, 0, scan_code::page_down},
    {SDLK_KP_0, 0, scan_code::insert},    {SDLK_KP_PERIOD, 0, scan_code::del},
};

template <std::size_t n>
std::string text_in(const KeyText (&table)[n], SDL_Keycode key) {
  const auto* found =
      std::find_if(std::begin(table), std::end(table), [key](const KeyText& k) { return k.key == key; });
  if (found == std::end(table)) return {};
  return found->character ? std::string(1, found->character) : scan_key(found->scan_code);
}

}  // namespace

WindowKey key_of_keydown(SDL_Keycode key, Uint16 modifiers) {
  const bool alt = (modifiers & KMOD_ALT) != 0;
  if (key == SDLK_F11 || (alt && (key == SDLK_RETURN || key == SDLK_KP_ENTER)))
    return WindowKey{.key_text = {}, .toggles_full_screen = true};
  // F11 is taken above; the other function keys keep their PC codes.
  if (key >= SDLK_F1 && key <= SDLK_F10)
    return WindowKey{.key_text = function_key(key - SDLK_F1 + 1), .toggles_full_screen = false};
  if (key == SDLK_F12) return WindowKey{.key_text = function_key(12), .toggles_full_screen = false};
  std::string text = text_in(keys_without_num_lock_effect, key);
  if (text.empty() && !(modifiers & KMOD_NUM)) text = text_in(keypad_cursor_block, key);
  return WindowKey{.key_text = std::move(text), .toggles_full_screen = false};
}
