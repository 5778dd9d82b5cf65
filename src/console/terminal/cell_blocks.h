// A graphics cell of 8 x 14 pixels shown as one terminal character: a Unicode
// block character in two of the palette colours.
#pragma once

#include <array>
#include <cstdint>

#include "console/screen_model.h"
#include "console/terminal/terminal_cell.h"

// Colour numbers of one cell, row by row, top row first.
using CellPixels = std::array<std::uint8_t, cell_width * cell_height>;

TerminalCell block_for_cell(const CellPixels& pixels);

CellPixels cell_pixels(const ScreenModel& model, int row, int column);
