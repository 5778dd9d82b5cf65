#include "console/window/window_keys.h"

#include <optional>

#include "console/keyboard.h"

namespace {

// PC scan codes of the keys without a character.
constexpr char scan_home = 71, scan_up = 72, scan_page_up = 73, scan_left = 75, scan_right = 77,
               scan_end = 79, scan_down = 80, scan_page_down = 81, scan_insert = 82, scan_delete = 83,
               scan_f1 = 59, scan_f12 = static_cast<char>(134);

// Keys that are the same with or without Num Lock.
std::optional<std::string> fixed_key(SDL_Keycode key) {
  switch (key) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return std::string(1, '\r');
    case SDLK_ESCAPE: return std::string(1, '\x1b');
    case SDLK_BACKSPACE: return std::string(1, '\b');
    case SDLK_TAB: return std::string(1, '\t');
    case SDLK_DELETE: return scan_key(scan_delete);
    case SDLK_INSERT: return scan_key(scan_insert);
    case SDLK_HOME: return scan_key(scan_home);
    case SDLK_END: return scan_key(scan_end);
    case SDLK_LEFT: return scan_key(scan_left);
    case SDLK_RIGHT: return scan_key(scan_right);
    case SDLK_UP: return scan_key(scan_up);
    case SDLK_DOWN: return scan_key(scan_down);
    case SDLK_PAGEUP: return scan_key(scan_page_up);
    case SDLK_PAGEDOWN: return scan_key(scan_page_down);
    case SDLK_F12: return scan_key(scan_f12);
    default: break;
  }
  if (key >= SDLK_F1 && key <= SDLK_F10) return scan_key(static_cast<char>(scan_f1 + (key - SDLK_F1)));
  return std::nullopt;
}

// The keypad's cursor block, which it is while Num Lock is off. With Num
// Lock on the same keys type digits and ".", which arrive as text.
std::string keypad_cursor_key(SDL_Keycode key) {
  switch (key) {
    case SDLK_KP_7: return scan_key(scan_home);
    case SDLK_KP_8: return scan_key(scan_up);
    case SDLK_KP_9: return scan_key(scan_page_up);
    case SDLK_KP_4: return scan_key(scan_left);
    case SDLK_KP_6: return scan_key(scan_right);
    case SDLK_KP_1: return scan_key(scan_end);
    case SDLK_KP_2: return scan_key(scan_down);
    case SDLK_KP_3: return scan_key(scan_page_down);
    case SDLK_KP_0: return scan_key(scan_insert);
    case SDLK_KP_PERIOD: return scan_key(scan_delete);
    default: return {};
  }
}

}  // namespace

WindowKey key_of_keydown(SDL_Keycode key, Uint16 modifiers) {
  const bool alt = (modifiers & KMOD_ALT) != 0;
  if (key == SDLK_F11 || (alt && (key == SDLK_RETURN || key == SDLK_KP_ENTER)))
    return WindowKey{.key_text = {}, .toggles_full_screen = true};
  if (auto text = fixed_key(key)) return WindowKey{.key_text = *text};
  if (modifiers & KMOD_NUM) return {};
  return WindowKey{.key_text = keypad_cursor_key(key)};
}
