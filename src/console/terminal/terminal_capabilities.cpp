/*
 * Collects what the terminal can do from environment variables and its terminfo entry.
 * probe_terminal() reads TERM, COLORTERM and TMUX first, since they must serve alone when no entry
 * is found. With an entry loaded, it adds colours, cursor shapes, screen switching and the key
 * strings, then frees the entry. The helpers capability() and key_strings() read the entry that
 * setupterm() made current, so they work only between those two steps.
 */
#include "console/terminal/terminal_capabilities.h"

#include <cstdlib>
#include <string_view>

#include "console/keyboard.h"

// Last: terminfo's header defines macros with common names.
#include <term.h>

namespace {

std::string environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// tigetstr() gives null for a capability the entry lacks and -1 for a name that is no string
// capability; both become an empty string here.
std::string capability(const char* name) {
  const char* value = tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return {};
  return value;
}

KeySequences key_strings() {
  struct Named {
    const char* capability;
    std::string key;
  };
  // Several capabilities may stand for one key: khome and ka1 both give Home, and the keypad's
  // Enter gives the same "\r" as a carriage return.
  const Named named[] = {
      {"kcuu1", scan_key(scan_code::up)}, {"kcud1", scan_key(scan_code::down)}, {"kcub1", scan_key(scan_code::left)}, {"kcuf1", scan_key(scan_code::right)},
      {"khome", scan_key(scan_code::home)}, {"kend", scan_key(scan_code::end)},  {"kich1", scan_key(scan_code::insert)}, {"kdch1", scan_key(scan_code::del)},
      {"kpp", scan_key(scan_code::page_up)},   {"knp", scan_key(scan_code::page_down)},   {"kcbt", scan_key(scan_code::shift_tab)},
      // The keypad's corner keys without Num Lock.
      {"ka1", scan_key(scan_code::home)},   {"ka3", scan_key(scan_code::page_up)},   {"kc1", scan_key(scan_code::end)},   {"kc3", scan_key(scan_code::page_down)},
      {"kent", "\r"},
      {"kf1", function_key(1)},    {"kf2", function_key(2)},    {"kf3", function_key(3)},    {"kf4", function_key(4)},
      {"kf5", function_key(5)},    {"kf6", function_key(6)},    {"kf7", function_key(7)},    {"kf8", function_key(8)},
      {"kf9", function_key(9)},    {"kf10", function_key(10)},   {"kf11", function_key(11)},
      {"kf12", function_key(12)},
  };
  KeySequences keys;
  for (const auto& [name, key] : named) {
    const std::string sequence = capability(name);
    // Single bytes (Backspace as ^? or ^H) are known without terminfo.
    if (sequence.size() >= 2 && sequence[0] == '\x1b') keys.emplace(sequence, key);
  }
  return keys;
}

// substr() stops at the end of the text, so a TERM shorter than the prefix simply compares
// unequal.
bool starts_with(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

}  // namespace

TerminalTraits probe_terminal(int fd) {
  TerminalTraits traits;
  const std::string term = environment("TERM");
  traits.colours.colorterm = environment("COLORTERM");
  traits.colours.inside_tmux = !environment("TMUX").empty() || starts_with(term, "tmux");
  const bool xterm_like = starts_with(term, "xterm") || starts_with(term, "tmux") || starts_with(term, "rxvt");

  int error = 0;
  // Given an error pointer, setupterm() returns on failure instead of ending the program. The
  // traits then keep their defaults, apart from what the environment told.
  if (setupterm(nullptr, fd, &error) != 0 || error != 1) {
    traits.cursor_shapes = xterm_like;
    return traits;
  }
  // Compared with 1 because tigetflag() returns -1, which would count as true, for a name that is
  // not a boolean capability.
  traits.colours.rgb_flag = tigetflag("RGB") == 1 || tigetflag("Tc") == 1;
  traits.colours.colours = tigetnum("colors");
  traits.cursor_shapes = !capability("Ss").empty() || xterm_like || traits.colours.inside_tmux;
  if (const std::string enter = capability("smcup"); !enter.empty()) {
    traits.enter_alternate_screen = enter;
    traits.leave_alternate_screen = capability("rmcup");
  } else {
    // No second screen (the Linux console): the console is left cleared
    // rather than showing the program's last picture.
    traits.enter_alternate_screen.clear();
    // Clearing does not move the cursor, so it is sent to the top left as well.
    traits.leave_alternate_screen = "\x1b[H\x1b[2J";
  }
  traits.keys = key_strings();
  // Must come after the last lookup. The strings taken from the entry are copies in std::string
  // and outlive it.
  del_curterm(cur_term);
  return traits;
}
