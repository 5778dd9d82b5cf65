/*
 * Feeds made-up browser key events to key_of_page_event and compares the answer with one of three
 * outcomes: a key text for the program, a full-screen toggle, or an empty result that leaves the
 * key to the browser. The tables start from a key value and a key code, and small helpers add
 * modifiers. Characters are taken from the value, the code matters for the keypad's decimal key,
 * and Ctrl, Alt or Meta keep a key from the program unless AltGr made the character.
 */
#include "console/web/web_keys.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Two bytes, a zero and then the scan code. The list constructor keeps the zero, which would end a
// C string at once.
std::string scan(int code) { return std::string{'\0', static_cast<char>(code)}; }

PageKey program_key(std::string text) { return PageKey{.key_text = std::move(text), .toggles_full_screen = false}; }
const PageKey browsers{};
const PageKey full_screen{.key_text = {}, .toggles_full_screen = true};

struct Case {
  const char* name;
  PageKeyEvent event;
  PageKey expected;
};

PageKeyEvent key(const char* value, const char* code) { return PageKeyEvent{.key = value, .code = code}; }
// Takes the event by value, so the caller's event is unchanged and the helpers can be nested.
PageKeyEvent with_shift(PageKeyEvent e) {
  e.shift = true;
  return e;
}
PageKeyEvent with_ctrl(PageKeyEvent e) {
  e.ctrl = true;
  return e;
}
PageKeyEvent with_alt(PageKeyEvent e) {
  e.alt = true;
  return e;
}
PageKeyEvent with_meta(PageKeyEvent e) {
  e.meta = true;
  return e;
}
PageKeyEvent with_alt_graph(PageKeyEvent e) {
  // AltGr is given together with Ctrl and Alt, so the mapping must not treat those two as a
  // shortcut when it is set.
  e.ctrl = e.alt = e.alt_graph = true;
  return e;
}

TEST(WebKeys, CharactersComeFromTheKeyValueWhateverTheLayout) {
  // The second string names the physical key and must not decide the character: value y on KeyZ
  // gives y. Letters outside ASCII arrive as UTF-8 and leave as one code page 437 byte, such as C3
  // A4 to 84; a value without such a byte, or with more than one character, gives no key.
  const Case cases[] = {
      {"digit", key("7", "Digit7"), program_key("7")},
      {"point", key(".", "Period"), program_key(".")},
      {"digit that needs Shift (French layout)", with_shift(key("7", "Digit7")), program_key("7")},
      {"y on a German layout (the z key)", key("y", "KeyZ"), program_key("y")},
      {"j", key("j", "KeyJ"), program_key("j")},
      {"shifted", with_shift(key("N", "KeyN")), program_key("N")},
      {"space", key(" ", "Space"), program_key(" ")},
      {"\xC3\xA4", key("\xC3\xA4", "Quote"), program_key("\x84")},
      {"\xC3\xBC", key("\xC3\xBC", "BracketLeft"), program_key("\x81")},
      {"AltGr+Q", with_alt_graph(key("@", "KeyQ")), program_key("@")},
      {"euro sign: no code page 437 byte", with_alt_graph(key("\xE2\x82\xAC", "KeyE")), browsers},
      {"dead key", key("Dead", "Equal"), browsers},
      {"two characters", key("ab", "KeyA"), browsers},
  };
  for (const Case& c : cases) EXPECT_EQ(key_of_page_event(c.event), c.expected) << c.name;
}

TEST(WebKeys, KeysWithoutACharacterGiveTheScanCodesOfTheTerminalAndWindow) {
  // Keys with an ASCII control code give that one byte, the other program keys a zero byte and a
  // scan code. Tab is byte 9, while Shift+Tab needs scan code 15 to be told apart. F1 to F10 run
  // from 59 to 68.
  const Case cases[] = {
      {"Enter", key("Enter", "Enter"), program_key("\r")},
      {"keypad Enter", key("Enter", "NumpadEnter"), program_key("\r")},
      {"Shift+Enter", with_shift(key("Enter", "Enter")), program_key("\r")},
      {"Escape", key("Escape", "Escape"), program_key("\x1b")},
      {"Backspace", key("Backspace", "Backspace"), program_key("\b")},
      {"Tab", key("Tab", "Tab"), program_key("\t")},
      {"Shift+Tab", with_shift(key("Tab", "Tab")), program_key(scan(15))},
      {"Home", key("Home", "Home"), program_key(scan(71))},
      {"Up", key("ArrowUp", "ArrowUp"), program_key(scan(72))},
      {"Page Up", key("PageUp", "PageUp"), program_key(scan(73))},
      {"Left", key("ArrowLeft", "ArrowLeft"), program_key(scan(75))},
      {"Right", key("ArrowRight", "ArrowRight"), program_key(scan(77))},
      {"End", key("End", "End"), program_key(scan(79))},
      {"Down", key("ArrowDown", "ArrowDown"), program_key(scan(80))},
      {"Page Down", key("PageDown", "PageDown"), program_key(scan(81))},
      {"Insert", key("Insert", "Insert"), program_key(scan(82))},
      {"Delete", key("Delete", "Delete"), program_key(scan(83))},
      {"F1", key("F1", "F1"), program_key(scan(59))},
      {"F10", key("F10", "F10"), program_key(scan(68))},
      {"Shift", with_shift(key("Shift", "ShiftLeft")), browsers},
      {"Caps Lock", key("CapsLock", "CapsLock"), browsers},
  };
  for (const Case& c : cases) EXPECT_EQ(key_of_page_event(c.event), c.expected) << c.name;
}

// The key value tells Num Lock's state: a digit with it on, the cursor
// key's name with it off (or with Shift).
TEST(WebKeys, KeypadTypesWithNumLockAndIsTheCursorBlockWithout) {
  const struct {
    const char* code;
    const char* with_num_lock;
    const char* without;
    int scan_code;  // 0: no key
  } keypad[] = {
      {"Numpad7", "7", "Home", 71},         {"Numpad8", "8", "ArrowUp", 72},    {"Numpad9", "9", "PageUp", 73},
      {"Numpad4", "4", "ArrowLeft", 75},    {"Numpad6", "6", "ArrowRight", 77}, {"Numpad1", "1", "End", 79},
      {"Numpad2", "2", "ArrowDown", 80},    {"Numpad3", "3", "PageDown", 81},   {"Numpad0", "0", "Insert", 82},
      {"NumpadDecimal", ".", "Delete", 83}, {"Numpad5", "5", "Clear", 0},
  };
  for (const auto& k : keypad) {
    EXPECT_EQ(key_of_page_event(key(k.with_num_lock, k.code)), program_key(k.with_num_lock)) << k.code;
    // The middle key has no cursor function, so with Num Lock off it goes to the browser.
    const PageKey off = k.scan_code ? program_key(scan(k.scan_code)) : browsers;
    EXPECT_EQ(key_of_page_event(key(k.without, k.code)), off) << k.code;
    EXPECT_EQ(key_of_page_event(with_shift(key(k.without, k.code))), off) << k.code;
  }
  // A German keypad's decimal key gives a comma, and still types the point;
  // the main keyboard's comma stays a comma.
  EXPECT_EQ(key_of_page_event(key(",", "NumpadDecimal")), program_key("."));
  EXPECT_EQ(key_of_page_event(key(",", "Comma")), program_key(","));
}

TEST(WebKeys, BrowserShortcutsAndReloadFullScreenDeveloperToolsStayTheBrowsers) {
  const Case cases[] = {
      {"F5", key("F5", "F5"), browsers},
      {"F11", key("F11", "F11"), browsers},
      {"F12", key("F12", "F12"), browsers},
      {"Ctrl+R", with_ctrl(key("r", "KeyR")), browsers},
      {"Ctrl+Backspace", with_ctrl(key("Backspace", "Backspace")), browsers},
      {"Ctrl+Tab", with_ctrl(key("Tab", "Tab")), browsers},
      {"Alt+Left", with_alt(key("ArrowLeft", "ArrowLeft")), browsers},
      {"Alt+F4", with_alt(key("F4", "F4")), browsers},
      {"Meta+digit", with_meta(key("1", "Digit1")), browsers},
      {"Ctrl+Enter", with_ctrl(key("Enter", "Enter")), browsers},
      {"Alt+Enter", with_alt(key("Enter", "Enter")), full_screen},
      {"Alt+keypad Enter", with_alt(key("Enter", "NumpadEnter")), full_screen},
  };
  for (const Case& c : cases) {
    const PageKey k = key_of_page_event(c.event);
    EXPECT_EQ(k, c.expected) << c.name;
    // No row here has a key text, so the page takes from the browser just the rows that toggle
    // full screen.
    EXPECT_EQ(k.taken_from_browser(), c.expected.toggles_full_screen) << c.name;
  }
}

}  // namespace
