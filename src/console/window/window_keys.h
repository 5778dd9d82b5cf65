// How the window's keyboard events become the console's key texts, the same
// ones the terminal front-end produces.
#pragma once

#include <SDL.h>

#include <string>
#include <string_view>

// What a key press means in the window: a key for the program (key_text not
// empty), the full-screen toggle, or nothing (its character, if any, comes
// as text input).
struct WindowKey {
  std::string key_text;
  bool toggles_full_screen = false;
  bool operator==(const WindowKey&) const = default;
};

WindowKey key_of_keydown(SDL_Keycode key, Uint16 modifiers);

// Typed text (UTF-8) as key characters: one code page 437 byte per
// character; characters without a code page 437 code are dropped.
std::string cp437_keys_of_text(std::string_view utf8);

// Text input as key characters, told what keys were pressed: the keypad's
// decimal key types "." whatever character the keyboard layout gives it
// ("," on a German layout, which a field refuses). Its text arrives right
// after its key press, before the next key's.
class TypedText {
 public:
  void key_pressed(SDL_Keycode key);
  std::string keys_of(std::string_view utf8);

 private:
  bool after_keypad_decimal_ = false;
};
