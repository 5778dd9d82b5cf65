// How the 16 palette colours reach a terminal: exactly as 24-bit colours
// where the terminal takes them, else as the nearest colours it has.
#pragma once

#include <string>

#include "console/picture.h"

enum class ColourDepth { TrueColour, Colours256, Colours16, Colours8 };

// What the environment and the terminfo entry tell about colours.
struct ColourFacts {
  std::string colorterm;      // $COLORTERM
  bool inside_tmux = false;   // $TMUX set, or a tmux terminal type
  bool rgb_flag = false;      // terminfo's RGB or Tc
  int colours = 8;            // terminfo's colors, -1 when unknown
};

ColourDepth choose_colour_depth(const ColourFacts& facts);

// The SGR sequence that sets both colours of the following cells to palette
// colours 0-15. Both are always given, so the terminal's theme never shows.
std::string colour_sgr(int foreground, int background, ColourDepth depth);

// Of the 240 fixed colours of a 256-colour terminal (16-255, which themes do
// not change), the nearest one.
int nearest_fixed_colour(Rgb colour);
