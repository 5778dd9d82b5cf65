// What the terminal on a file descriptor can do, from its terminfo entry and
// the environment. Nothing is asked of the terminal itself, so nothing can
// hang waiting for an answer.
#pragma once

#include <string>

#include "console/terminal/terminal_colours.h"
#include "console/terminal/terminal_keys.h"

struct TerminalTraits {
  ColourFacts colours;
  bool cursor_shapes = false;  // takes DECSCUSR
  // Without a terminfo entry, the xterm forms.
  std::string enter_alternate_screen = "\x1b[?1049h";
  std::string leave_alternate_screen = "\x1b[?1049l";
  KeySequences keys;  // the terminal's own key strings
};

TerminalTraits probe_terminal(int fd);
