// What the terminal on a file descriptor can do, from its terminfo entry,
// the locale and the environment. Nothing is asked of the terminal itself,
// so nothing can hang waiting for an answer.
#pragma once

#include <string>

#include "console/terminal/drawing/cell_blocks.h"
#include "console/terminal/drawing/charset.h"
#include "console/terminal/drawing/colours.h"
#include "console/terminal/facts/cursor_shapes.h"
#include "console/terminal/reading/keys.h"

struct TerminalTraits {
  // Able to put the cursor anywhere (terminfo's cup): the program needs it.
  bool cursor_addressing = true;
  ColourFacts colours;
  CursorShapes cursor_shapes = CursorShapes::None;
  // The DECSCUSR shape given back when the terminal does not tell its own
  // (DECRQSS): 0, the terminal's default, except in rxvt, where 0 is a
  // blinking block and its default a steady one.
  int default_cursor_shape = 0;
  // What gives the terminal its own cursor colour back; empty where that is
  // unknown, and then the cursor colour is never set (OSC 12).
  std::string cursor_colour_reset;
  TerminalCharset charset;
  BlockSet blocks = BlockSet::Unicode;  // the richest the charset and the font allow
  // Without a terminfo entry, the xterm forms.
  std::string enter_alternate_screen = "\x1b[?1049h";
  std::string leave_alternate_screen = "\x1b[?1049l";
  KeySequences keys;  // the terminal's own key strings
};

// `codeset`: the locale's character set (locale_codeset()).
TerminalTraits probe_terminal(int fd, const std::string& codeset);

// What puts the terminal into the program's mode: the second screen, no
// autowrap (the bottom-right cell must not scroll), the cursor hidden, the
// alternate character set made ready where it needs that.
std::string session_enter_text(const TerminalTraits& traits);

// What gives it back: colours reset, the normal character set, the user's
// cursor shape (default_cursor_shape, its digit replaced once the terminal
// tells its own) and colour, the cursor shown, autowrap, the normal screen.
std::string session_restore_text(const TerminalTraits& traits);
