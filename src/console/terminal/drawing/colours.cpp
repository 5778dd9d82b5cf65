#include "console/terminal/drawing/colours.h"

#include <array>

namespace {

// ANSI colour order (black red green yellow blue magenta cyan white) of the
// low three bits of a palette number (black blue green cyan red ...).
constexpr std::array<int, 8> ansi_of = {0, 4, 2, 6, 1, 5, 3, 7};

Rgb xterm_colour(int index) {
  if (index >= 232) {
    const auto grey = static_cast<std::uint8_t>(8 + 10 * (index - 232));
    return {grey, grey, grey};
  }
  constexpr std::array<std::uint8_t, 6> levels = {0, 95, 135, 175, 215, 255};
  const int cube = index - 16;
  return {levels[cube / 36], levels[cube / 6 % 6], levels[cube % 6]};
}

int distance(Rgb a, Rgb b) {
  const int dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
  return dr * dr + dg * dg + db * db;
}

std::string rgb_parameters(Rgb c) {
  return std::to_string(c.r) + ';' + std::to_string(c.g) + ';' + std::to_string(c.b);
}

struct FixedColours {
  std::array<int, 16> of_palette{};
  FixedColours() {
    for (int i = 0; i < 16; ++i) of_palette[i] = nearest_fixed_colour(ega_palette()[i]);
  }
};

}  // namespace

ColourDepth choose_colour_depth(const ColourFacts& facts) {
  const ColourDepth fixed = facts.colours >= 256 || facts.fixed_colours ? ColourDepth::Colours256
                            : facts.colours >= 16 || facts.bright_codes ? ColourDepth::Colours16
                                                                     : ColourDepth::Colours8;
  switch (facts.front) {
    // tmux takes 24-bit colours even when its own terminfo entry does not
    // say so, and turns them into what the terminal outside it can show.
    case FrontTerminal::Tmux: return ColourDepth::TrueColour;
    // screen drops 24-bit colours, but takes 256 whatever its entry says and
    // turns them into what the terminal outside it can show.
    case FrontTerminal::Screen: return ColourDepth::Colours256;
    case FrontTerminal::LinuxConsole: return fixed;
    case FrontTerminal::Other: break;
  }
  if (facts.colorterm == "truecolor" || facts.colorterm == "24bit" || facts.rgb_flag || facts.direct_colours)
    return ColourDepth::TrueColour;
  return fixed;
}

bool takes_direct_colours(const std::vector<int>& secondary_attributes) {
  // Measured: pterm 0.78 draws ESC[48;2;170;85;0m as #AA5500 and shows
  // EGA brown as its yellow (#BBBB00) through the 8 colours of TERM=xterm.
  return secondary_attributes == std::vector<int>{0, 136, 0};
}

int nearest_fixed_colour(Rgb colour) {
  int best = 16;
  for (int i = 17; i < 256; ++i)
    if (distance(xterm_colour(i), colour) < distance(xterm_colour(best), colour)) best = i;
  return best;
}

std::string colour_sgr(int foreground, int background, ColourDepth depth) {
  const auto& palette = ega_palette();
  switch (depth) {
    case ColourDepth::TrueColour:
      return "\x1b[38;2;" + rgb_parameters(palette[foreground]) + ";48;2;" + rgb_parameters(palette[background]) + 'm';
    case ColourDepth::Colours256: {
      static const FixedColours fixed;
      return "\x1b[38;5;" + std::to_string(fixed.of_palette[foreground]) + ";48;5;" +
             std::to_string(fixed.of_palette[background]) + 'm';
    }
    case ColourDepth::Colours16: {
      const int fg = (foreground >= 8 ? 90 : 30) + ansi_of[foreground & 7];
      const int bg = (background >= 8 ? 100 : 40) + ansi_of[background & 7];
      return "\x1b[" + std::to_string(fg) + ';' + std::to_string(bg) + 'm';
    }
    case ColourDepth::Colours8:
      // Bright foregrounds as bold, the way such consoles show them.
      return std::string("\x1b[") + (foreground >= 8 ? "1;" : "22;") + std::to_string(30 + ansi_of[foreground & 7]) +
             ';' + std::to_string(40 + ansi_of[background & 7]) + 'm';
  }
  return {};
}
