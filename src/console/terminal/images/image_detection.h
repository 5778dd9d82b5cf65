// Whether the terminal shows images (kitty's graphics protocol, else
// sixel), and its cell size in pixels. Nothing here waits: the
// front-end sends `image_question` once the form is shown and hands the
// bytes it reads to TerminalAnswers, which passes on all but the answers to
// the key decoder. Without a clear yes, the graphics screen stays in block
// characters.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "console/terminal/facts/cell_size.h"

class TerminalAnswers;

// AUTOKOSTEN_GRAPHICS=kitty, =sixel or =blocks decides without asking.
enum class ImagePolicy { Ask, Kitty, Sixel, Blocks };

struct ImageEnvironment {
  std::string forced;   // AUTOKOSTEN_GRAPHICS
  std::string term;     // TERM
  bool tmux = false;    // TMUX is set
  bool screen = false;  // STY is set
};

ImagePolicy image_policy(const ImageEnvironment& environment);

// A one-pixel image kitty's way (a=q: checked, neither kept nor shown), the
// sixel cursor mode (DECRQM 8452: the cursor stays on an image's last row,
// so an image may reach the terminal's last row without scrolling it), the
// cell size (CSI 16 t), the terminal's name and version (XTVERSION), its
// secondary device attributes (which tell PuTTY, and its colours), then the
// primary device attributes, which nearly every terminal answers: once
// those are in, so is any other answer.
inline constexpr std::string_view image_question =
    "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\\x1b[?8452$p\x1b[16t\x1b[>0q\x1b[>c\x1b[c";

// The cell size from TIOCGWINSZ, whose pixel fields some terminals fill
// (including a border on each side, as much as 15 pixels or more) and
// others leave at 0.
std::optional<CellSize> cell_size_of_window(int rows, int columns, int x_pixels, int y_pixels);

enum class ImageProtocol { Kitty, Sixel };

// How images are drawn.
struct ImageMode {
  ImageProtocol protocol = ImageProtocol::Sixel;
  CellSize cell;
  // A sixel image leaves the cursor on its last row (DECSET 8452 around
  // it): it may reach the terminal's last row. kitty's never move it.
  bool image_keeps_cursor = false;
  // Images only where the console is shown whole: kitty itself (0.26.5)
  // keeps showing the glyphs a row had before the screen was cleared where
  // an image comes under the text written there since, which on 24 and 23
  // rows (the chart's texts on the form's rows) left the form's texts
  // among the chart's.
  bool whole_console_only = false;
  bool operator==(const ImageMode&) const = default;
};

// The images to draw, or nothing for block characters. `answers` is null
// when nothing was asked. kitty's protocol wins over sixel where both are
// offered (exact colours, the picture under the text); the answer's cell
// size is exact and wins over the window's.
std::optional<ImageMode> image_mode(ImagePolicy policy, const TerminalAnswers* answers,
                                    std::optional<CellSize> window_cell);
