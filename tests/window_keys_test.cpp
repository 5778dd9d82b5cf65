/*
 * Checks the three steps that turn SDL keyboard input into key texts. key_of_keydown handles keys
 * without a character and the full-screen toggle, cp437_keys_of_text converts UTF-8 text input to
 * code page 437 bytes, and TypedText joins a key press to the text that follows it, so that the
 * keypad's decimal key types a point. A character key gives nothing at key-down, because its text
 * arrives separately and would otherwise be typed twice.
 */
#include "console/window/window_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// The zero byte in front marks a scan code, so code 83 cannot be taken for the letter S.
std::string scan(int code) { return std::string{'\0', static_cast<char>(code)}; }

struct KeydownCase {
  const char* name;
  SDL_Keycode key;
  Uint16 modifiers;
  WindowKey expected;
};

WindowKey program_key(std::string text) { return WindowKey{.key_text = std::move(text), .toggles_full_screen = false}; }
const WindowKey nothing{};
const WindowKey full_screen{.key_text = {}, .toggles_full_screen = true};

TEST(WindowKeys, KeydownGivesTheTerminalsKeyTexts) {
  // Rows with Num Lock or Caps Lock set show that the lock states do not change these keys. F1 to
  // F10 run from 59 to 68, but F12 is 134, outside that run. The right Alt key toggles full screen
  // with Enter just as the left one does.
  const KeydownCase cases[] = {
      {"Enter", SDLK_RETURN, KMOD_NONE, program_key("\r")},
      {"keypad Enter", SDLK_KP_ENTER, KMOD_NUM, program_key("\r")},
      {"Shift+Enter", SDLK_RETURN, KMOD_LSHIFT, program_key("\r")},
      {"Escape", SDLK_ESCAPE, KMOD_NONE, program_key("\x1b")},
      {"Backspace", SDLK_BACKSPACE, KMOD_NONE, program_key("\b")},
      {"Tab", SDLK_TAB, KMOD_NONE, program_key("\t")},
      {"Delete", SDLK_DELETE, KMOD_NUM, program_key(scan(83))},
      {"Insert", SDLK_INSERT, KMOD_NONE, program_key(scan(82))},
      {"Home", SDLK_HOME, KMOD_NUM, program_key(scan(71))},
      {"End", SDLK_END, KMOD_NONE, program_key(scan(79))},
      {"Left", SDLK_LEFT, KMOD_NONE, program_key(scan(75))},
      {"Right with Caps Lock", SDLK_RIGHT, KMOD_CAPS, program_key(scan(77))},
      {"Up", SDLK_UP, KMOD_NONE, program_key(scan(72))},
      {"Down", SDLK_DOWN, KMOD_NONE, program_key(scan(80))},
      {"Page Up", SDLK_PAGEUP, KMOD_NONE, program_key(scan(73))},
      {"Page Down", SDLK_PAGEDOWN, KMOD_NONE, program_key(scan(81))},
      {"F1", SDLK_F1, KMOD_NONE, program_key(scan(59))},
      {"F5", SDLK_F5, KMOD_NONE, program_key(scan(63))},
      {"F10", SDLK_F10, KMOD_NONE, program_key(scan(68))},
      {"F12", SDLK_F12, KMOD_NONE, program_key(scan(134))},
      {"F11", SDLK_F11, KMOD_NONE, full_screen},
      {"Alt+Enter", SDLK_RETURN, KMOD_LALT, full_screen},
      {"AltGr+keypad Enter", SDLK_KP_ENTER, KMOD_RALT | KMOD_NUM, full_screen},
      // Keys with a character arrive as text input, not here.
      {"letter", SDLK_j, KMOD_NONE, nothing},
      {"point", SDLK_PERIOD, KMOD_NONE, nothing},
      {"digit", SDLK_7, KMOD_NONE, nothing},
      {"keypad plus", SDLK_KP_PLUS, KMOD_NONE, nothing},
  };
  for (const KeydownCase& c : cases) EXPECT_EQ(key_of_keydown(c.key, c.modifiers), c.expected) << c.name;
}

struct KeypadCase {
  SDL_Keycode key;
  int scan_code_without_num_lock;  // 0: no key
};

TEST(WindowKeys, KeypadIsTheCursorBlockOnlyWithNumLockOff) {
  const KeypadCase cases[] = {
      {SDLK_KP_7, 71}, {SDLK_KP_1, 79}, {SDLK_KP_4, 75}, {SDLK_KP_6, 77},      {SDLK_KP_8, 72}, {SDLK_KP_2, 80},
      {SDLK_KP_9, 73}, {SDLK_KP_3, 81}, {SDLK_KP_0, 82}, {SDLK_KP_PERIOD, 83}, {SDLK_KP_5, 0},
  };
  for (const KeypadCase& c : cases) {
    // Code 0 stands for the middle key, which does nothing with Num Lock off.
    const WindowKey off = c.scan_code_without_num_lock ? program_key(scan(c.scan_code_without_num_lock)) : nothing;
    EXPECT_EQ(key_of_keydown(c.key, KMOD_NONE), off) << SDL_GetKeyName(c.key);
    // Shift does not stand in for Num Lock: the result stays the cursor key.
    EXPECT_EQ(key_of_keydown(c.key, KMOD_LSHIFT), off) << SDL_GetKeyName(c.key);
    // With Num Lock the digit or point comes as text input.
    EXPECT_EQ(key_of_keydown(c.key, KMOD_NUM), nothing) << SDL_GetKeyName(c.key);
  }
}

struct TextCase {
  const char* utf8;
  std::string keys;
};

TEST(WindowKeys, TextBecomesCodePage437BytesAndTheRestIsDropped) {
  // The euro row is split into two literals because a hex escape takes in each hex digit that
  // follows, and b is one. In the broken sequence, C3 needs a byte from 80 to BF after it; ( is
  // 28, so C3 is dropped and ( is kept as a character.
  const TextCase cases[] = {
      {"12.5", "12.5"},
      {"j", "j"},
      {"N", "N"},
      {"\xC3\xA4", "\x84"},              // ä
      {"\xC3\x9C\xC3\x9F", "\x9A\xE1"},  // Üß
      {"\xC2\xBD", "\xAB"},              // ½
      {"a\xE2\x82\xAC"
       "b",
       "ab"},                    // € has no code
      {"\xF0\x9F\x98\x80", ""},  // nor has an emoji
      {"\xC3", ""},              // cut short
      {"\xC3(", "("},            // broken sequence, next character kept
      {"\xE2\x96\x88", "\xDB"},  // full block
  };
  for (const TextCase& c : cases) EXPECT_EQ(cp437_keys_of_text(c.utf8), c.keys) << c.utf8;
}

// Key presses and the text input each brings, in the order SDL delivers them.
struct Typing {
  const char* name;
  std::vector<std::pair<SDL_Keycode, const char*>> presses;  // text null: none came
  std::string keys;
};

TEST(WindowKeys, TheKeypadsDecimalKeyTypesAPointWhateverTheLayout) {
  const Typing cases[] = {
      {"German layout: \"1,50\" on the keypad",
       {{SDLK_KP_1, "1"}, {SDLK_KP_PERIOD, ","}, {SDLK_KP_5, "5"}, {SDLK_KP_0, "0"}},
       "1.50"},
      {"US layout", {{SDLK_KP_1, "1"}, {SDLK_KP_PERIOD, "."}}, "1."},
      {"keypad comma and decimal keys", {{SDLK_KP_COMMA, ","}, {SDLK_KP_DECIMAL, ","}}, ".."},
      {"the main keyboard's comma stays a comma", {{SDLK_COMMA, ","}, {SDLK_KP_1, "1"}}, ",1"},
      // Num Lock off: the key is Delete and types nothing, so the next
      // key's text is that key's own.
      {"without text", {{SDLK_KP_PERIOD, nullptr}, {SDLK_COMMA, ","}}, ","},
      {"held down", {{SDLK_KP_PERIOD, ","}, {SDLK_KP_PERIOD, ","}, {SDLK_KP_PERIOD, ","}}, "..."},
  };
  for (const Typing& c : cases) {
    // One object per case, since it carries the last pressed key from one call to the next.
    TypedText typed;
    std::string keys;
    for (const auto& [key, text] : c.presses) {
      // Must come before the text: a comma alone does not tell which key it came from, so keys_of
      // relies on the press just reported.
      typed.key_pressed(key);
      if (text) keys += typed.keys_of(text);
    }
    EXPECT_EQ(keys, c.keys) << c.name;
  }
}

}  // namespace
