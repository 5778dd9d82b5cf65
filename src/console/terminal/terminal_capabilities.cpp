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
  const Named named[] = {
      {"kcuu1", scan_key('H')}, {"kcud1", scan_key('P')}, {"kcub1", scan_key('K')}, {"kcuf1", scan_key('M')},
      {"khome", scan_key('G')}, {"kend", scan_key('O')},  {"kich1", scan_key('R')}, {"kdch1", scan_key('S')},
      {"kpp", scan_key('I')},   {"knp", scan_key('Q')},   {"kcbt", scan_key('\x0f')},
      // The keypad's corner keys without Num Lock.
      {"ka1", scan_key('G')},   {"ka3", scan_key('I')},   {"kc1", scan_key('O')},   {"kc3", scan_key('Q')},
      {"kent", "\r"},
      {"kf1", scan_key(59)},    {"kf2", scan_key(60)},    {"kf3", scan_key(61)},    {"kf4", scan_key(62)},
      {"kf5", scan_key(63)},    {"kf6", scan_key(64)},    {"kf7", scan_key(65)},    {"kf8", scan_key(66)},
      {"kf9", scan_key(67)},    {"kf10", scan_key(68)},   {"kf11", scan_key(static_cast<char>(133))},
      {"kf12", scan_key(static_cast<char>(134))},
  };
  KeySequences keys;
  for (const auto& [name, key] : named) {
    const std::string sequence = capability(name);
    // Single bytes (Backspace as ^? or ^H) are known without terminfo.
    if (sequence.size() >= 2 && sequence[0] == '\x1b') keys.emplace(sequence, key);
  }
  return keys;
}

bool starts_with(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

}  // namespace

TerminalTraits probe_terminal(int fd) {
  TerminalTraits traits;
  const std::string term = environment("TERM");
  traits.colours.colorterm = environment("COLORTERM");
  traits.colours.inside_tmux = !environment("TMUX").empty() || starts_with(term, "tmux");
  const bool xterm_like = starts_with(term, "xterm") || starts_with(term, "tmux") || starts_with(term, "rxvt");

  int error = 0;
  if (setupterm(nullptr, fd, &error) != 0 || error != 1) {
    traits.cursor_shapes = xterm_like;
    return traits;
  }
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
    traits.leave_alternate_screen = "\x1b[H\x1b[2J";
  }
  traits.keys = key_strings();
  del_curterm(cur_term);
  return traits;
}
