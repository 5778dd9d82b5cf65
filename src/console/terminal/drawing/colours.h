// How the 16 palette colours reach a terminal: exactly as 24-bit colours
// where the terminal takes them, else as the nearest colours it has.
#pragma once

#include <string>
#include <vector>

#include "console/screen/picture.h"

// Colours8 has no bright backgrounds; bright foregrounds are bold there.
enum class ColourDepth { TrueColour, Colours256, Colours16, Colours8 };

// Which terminal is really in front of the program, as far as its type and
// the environment tell: variables such as COLORTERM and TMUX are inherited by
// programs started inside other terminals and count only where they fit.
enum class FrontTerminal { Other, Tmux, Screen, LinuxConsole };

// What the environment and the terminfo entry tell about colours.
struct ColourFacts {
  FrontTerminal front = FrontTerminal::Other;
  std::string colorterm;      // $COLORTERM
  bool rgb_flag = false;      // terminfo's RGB or Tc
  int colours = 8;            // terminfo's colors, -1 when unknown
  // A terminal type known to take the bright colours of SGR 90-97 and
  // 100-107 even where its terminfo entry counts only 8.
  bool bright_codes = false;
  // One known to take the 256 colours of SGR 38;5 and 48;5 likewise.
  bool fixed_colours = false;
  // One known to take 24-bit colours though neither its entry nor
  // COLORTERM says so.
  bool direct_colours = false;
};

ColourDepth choose_colour_depth(const ColourFacts& facts);

// Whether the terminal that gave these secondary device attributes takes
// 24-bit colours, whatever its type says: PuTTY (0;136;0), which is
// reached as TERM=xterm.
bool takes_direct_colours(const std::vector<int>& secondary_attributes);

// The SGR sequence that sets both colours of the following cells to palette
// colours 0-15. Both are always given, so the terminal's theme never shows.
std::string colour_sgr(int foreground, int background, ColourDepth depth);

// Of the 240 fixed colours of a 256-colour terminal (16-255, which themes do
// not change), the nearest one.
int nearest_fixed_colour(Rgb colour);
