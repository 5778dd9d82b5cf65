// How the page's keyboard events become the console's key texts, the same
// ones the terminal and the window produce.
#pragma once

#include <string>
#include <string_view>

// The parts of a KeyboardEvent that decide what a key means. The key value
// already tells the keypad's two roles apart: with Num Lock on it is the
// digit, with Num Lock off (or Shift held) the name of the cursor key.
struct PageKeyEvent {
  std::string_view key;   // KeyboardEvent.key: the character, or the key's name
  std::string_view code;  // KeyboardEvent.code: the key's place on the keyboard
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
  bool meta = false;
  bool alt_graph = false;  // getModifierState("AltGraph"): Ctrl and Alt come with it on some systems
};

// What a key press means in the page: a key for the program (key_text not
// empty), the full-screen toggle, or nothing. Only the browser's own keys
// (shortcuts with Ctrl, Alt or Meta, F5, F11, F12) and keys that mean
// nothing here keep their default action.
struct PageKey {
  std::string key_text;
  bool toggles_full_screen = false;
  bool operator==(const PageKey&) const = default;

  bool taken_from_browser() const { return !key_text.empty() || toggles_full_screen; }
};

PageKey key_of_page_event(const PageKeyEvent& event);
