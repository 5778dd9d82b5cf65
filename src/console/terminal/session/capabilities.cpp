#include "console/terminal/session/capabilities.h"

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

bool starts_with(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

bool starts_with_any(std::string_view text, std::initializer_list<std::string_view> prefixes) {
  for (std::string_view prefix : prefixes)
    if (starts_with(text, prefix)) return true;
  return false;
}

// Terminals whose own terminfo entries count 8 colours though they show
// 256 (measured: mlterm 3.9, st 0.9, Konsole 22.12). st's name alone is no
// prefix: st52 is another terminal.
bool takes_fixed_colours(std::string_view term) {
  return starts_with_any(term, {"mlterm", "konsole", "st-"}) || term == "st";
}

// The terminal's own cursor colour back, after the program set it with OSC
// 12 (measured: xterm 379, alacritty 0.11, kitty 0.26, foot 1.13 and tmux
// 3.3a take OSC 112; urxvt 9.30 takes OSC 12 but neither OSC 112 nor a
// question, so there the colour it draws an unset cursor in, its
// foreground, is set back where COLORFGBG names it). Empty: not known, the
// colour is left alone. `reset` is terminfo's Cr.
std::string cursor_colour_reset(std::string_view term, FrontTerminal front, const std::string& reset) {
  if (front == FrontTerminal::LinuxConsole || front == FrontTerminal::Screen) return {};
  if (!reset.empty()) return reset;
  if (starts_with(term, "xterm-kitty")) return "\x1b]112\x1b\\";
  if (starts_with(term, "rxvt")) {
    const std::string colours = environment("COLORFGBG");
    const std::string foreground = colours.substr(0, colours.find(';'));
    const bool palette_number = !foreground.empty() && foreground.size() <= 2 &&
                                foreground.find_first_not_of("0123456789") == std::string::npos &&
                                std::stoi(foreground) < 16;
    if (palette_number) return "\x1b]12;" + foreground + "\a";
  }
  return {};
}

// screen and tmux both call themselves screen*: a screen started inside
// tmux inherits TMUX, a tmux started inside screen inherits STY. Where both
// are set nothing tells them apart, and screen's limits are the safe side.
FrontTerminal front_terminal(std::string_view term) {
  if (starts_with(term, "linux")) return FrontTerminal::LinuxConsole;
  if (starts_with(term, "tmux")) return FrontTerminal::Tmux;
  if (starts_with(term, "screen"))
    return !environment("TMUX").empty() && environment("STY").empty() ? FrontTerminal::Tmux : FrontTerminal::Screen;
  return FrontTerminal::Other;
}

}  // namespace

TerminalTraits probe_terminal(int fd, const std::string& codeset) {
  TerminalTraits traits;
  const std::string term = environment("TERM");
  traits.colours.front = front_terminal(term);
  traits.colours.colorterm = environment("COLORTERM");
  traits.colours.bright_codes =
      starts_with_any(term, {"xterm", "rxvt", "screen", "tmux", "putty", "gnome", "vte"});
  traits.colours.fixed_colours = takes_fixed_colours(term);
  // mlterm 3.9 draws ESC[38;2;0;170;170m as #00AAAA, though its entry
  // counts 8 colours and its DECRQSS answer gives the 256-colour number.
  traits.colours.direct_colours = starts_with(term, "mlterm");
  const bool linux_console = traits.colours.front == FrontTerminal::LinuxConsole;
  // DECSCUSR even where the entry has no Ss (mlterm 3.9 measured).
  const bool xterm_like = starts_with_any(term, {"xterm", "tmux", "rxvt", "mlterm"});
  if (starts_with(term, "rxvt")) traits.default_cursor_shape = 2;
  // Eterm (0.9.6) decodes no UTF-8 whatever the locale: it shows Latin-1.
  const std::string shown_codeset = starts_with(term, "Eterm") ? "ISO-8859-1" : codeset;
  const auto finish = [&](AlternateCharset alternate) {
    traits.charset = TerminalCharset(shown_codeset, std::move(alternate));
    traits.blocks = richest_block_set(traits.charset, linux_console);
    return traits;
  };
  if (term.empty() || term == "dumb") {
    traits.cursor_addressing = false;
    return finish({});
  }

  int error = 0;
  if (setupterm(term.c_str(), fd, &error) != 0 || error != 1) {
    traits.cursor_shapes = xterm_like ? CursorShapes::Decscusr : CursorShapes::None;
    traits.cursor_colour_reset = cursor_colour_reset(term, traits.colours.front, {});
    return finish({});
  }
  traits.cursor_addressing = !capability("cup").empty();
  traits.colours.rgb_flag = tigetflag("RGB") == 1 || tigetflag("Tc") == 1;
  traits.colours.colours = tigetnum("colors");
  if (linux_console)
    traits.cursor_shapes = CursorShapes::LinuxConsole;  // it would print DECSCUSR's final "q"
  else if (!capability("Ss").empty() || xterm_like || traits.colours.front == FrontTerminal::Tmux)
    traits.cursor_shapes = CursorShapes::Decscusr;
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
  traits.cursor_colour_reset = cursor_colour_reset(term, traits.colours.front, capability("Cr"));
  AlternateCharset alternate{capability("smacs"), capability("rmacs"), alternate_characters(capability("acsc")),
                             capability("enacs")};
  del_curterm(cur_term);
  return finish(std::move(alternate));
}

std::string session_enter_text(const TerminalTraits& traits) {
  return traits.enter_alternate_screen + traits.charset.alternate().prepare + "\x1b[?7l\x1b[?25l";
}

std::string session_restore_text(const TerminalTraits& traits) {
  std::string text = "\x1b[0m" + traits.charset.alternate().leave;
  if (traits.cursor_shapes == CursorShapes::Decscusr) text += "\x1b[" + std::to_string(traits.default_cursor_shape) + " q";
  text += traits.cursor_colour_reset;
  if (traits.cursor_shapes == CursorShapes::LinuxConsole) text += "\x1b[?0c";
  return text + "\x1b[?25h\x1b[?7h" + traits.leave_alternate_screen;
}
