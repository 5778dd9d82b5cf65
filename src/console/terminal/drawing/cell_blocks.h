// A graphics cell of 8 x 14 pixels shown as one terminal character: a block
// character in two of the palette colours.
#pragma once

#include <array>
#include <cstdint>

#include "console/screen/screen_model.h"
#include "console/terminal/drawing/cell.h"

class TerminalCharset;

// The characters graphics cells are drawn with.
enum class BlockSet {
  Unicode,      // the eighth, half and quadrant blocks
  CodePage437,  // █ ▀ ▄ ▌ ▐: all the block characters a Linux console font holds
  Lines,        // no blocks: cells in one colour, lines as ─ │ (or - |)
};

struct BlockRules {
  BlockSet set = BlockSet::Unicode;
  // The terminal shows colours 8-15 behind a character; without that a
  // bright colour can only be a character's ink.
  bool bright_backgrounds = true;
  // The character whose ink covers the cell (U+2588), a shade standing in
  // for it, or 0 where the terminal has neither.
  char32_t solid = U'█';
};

// The richest set the character set shows; the Linux console's fonts hold
// only code page 437's blocks.
BlockSet richest_block_set(const TerminalCharset& charset, bool linux_console);

BlockRules block_rules(BlockSet set, const TerminalCharset& charset, bool bright_backgrounds);

// Colour numbers of one cell, row by row, top row first.
using CellPixels = std::array<std::uint8_t, cell_width * cell_height>;

TerminalCell block_for_cell(const CellPixels& pixels, const BlockRules& rules = {});

CellPixels cell_pixels(const ScreenModel& model, int row, int column);
