// The graphics screen as sixel images, for terminals that show real pixels:
// each 8 x 14 cell of the picture is drawn over one terminal cell at the
// terminal's own cell size (CellScaling), so the picture's text rows stay on
// the terminal's rows. Pure: it returns bytes and writes nothing.
#pragma once

#include <string>

#include "console/screen/screen_model.h"
#include "console/terminal/images/cell_scaling.h"

// Cell rows `first` to `last` (1-based) of the graphics screen as one sixel
// image, to be sent with the terminal cursor on the first row's first cell.
// Cells holding printed text stay transparent: the terminal shows the real
// text there. Only the colour registers the band uses are defined.
std::string sixel_band(const ScreenModel& model, CellSize cell, int first, int last);
