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
    {SDLK_RETURN, '\r', 0},   {SDLK_KP_ENTER, '\r', 0},
    {SDLK_ESCAPE, '\x1b', 0}, {SDLK_BACKSPACE, '\b', 0},
    {SDLK_TAB, '\t', 0},      {SDLK_HOME, 0, 71},
    {SDLK_UP, 0, 72},         {SDLK_PAGEUP, 0, 73},
    {SDLK_LEFT, 0, 75},       {SDLK_RIGHT, 0, 77},
    {SDLK_END, 0, 79},        {SDLK_DOWN, 0, 80},
    {SDLK_PAGEDOWN, 0, 81},   {SDLK_INSERT, 0, 82},
    {SDLK_DELETE, 0, 83},     {SDLK_F1, 0, 59},
    {SDLK_F2, 0, 60},         {SDLK_F3, 0, 61},
    {SDLK_F4, 0, 62},         {SDLK_F5, 0, 63},
    {SDLK_F6, 0, 64},         {SDLK_F7, 0, 65},
    {SDLK_F8, 0, 66},         {SDLK_F9, 0, 67},
    {SDLK_F10, 0, 68},        {SDLK_F12, 0, static_cast<char>(134)},
};

// The keypad is a cursor block while Num Lock is off. With Num Lock on the
// same keys type digits and ".", which arrive as text input.
constexpr KeyText keypad_cursor_block[] = {
    {SDLK_KP_7, 0, 71}, {SDLK_KP_8, 0, 72}, {SDLK_KP_9, 0, 73}, {SDLK_KP_4, 0, 75}, {SDLK_KP_6, 0, 77},
    {SDLK_KP_1, 0, 79}, {SDLK_KP_2, 0, 80}, {SDLK_KP_3, 0, 81}, {SDLK_KP_0, 0, 82}, {SDLK_KP_PERIOD, 0, 83},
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
  std::string text = text_in(keys_without_num_lock_effect, key);
  if (text.empty() && !(modifiers & KMOD_NUM)) text = text_in(keypad_cursor_block, key);
  return WindowKey{.key_text = std::move(text), .toggles_full_screen = false};
}
