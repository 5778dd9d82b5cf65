// The graphics screen in kitty's graphics protocol: exact 24-bit colours,
// each cell row an image of its own under the text (a negative z-index), so
// text and picture may be written in any order. Each 8 x 14 cell of the
// picture is drawn over one terminal cell at the terminal's cell size
// (CellScaling). Pure: it returns bytes and writes nothing.
#pragma once

#include <string>
#include <string_view>

#include "console/screen/screen_model.h"
#include "console/terminal/images/cell_scaling.h"

// Cell row `row` (1-based) of the graphics screen as the image with id
// `id`, compressed (zlib), sent and placed at the cursor, which stays where
// it is. Cells holding printed text are transparent: the terminal shows the
// real text and its black cell there. Any earlier image of that id goes.
// The terminal is asked to send no answer.
std::string kitty_row(const ScreenModel& model, const CellScaling& scaling, int row, int id);

// Takes every image off the screen and frees their data.
inline constexpr std::string_view kitty_delete_all = "\x1b_Ga=d,d=A,q=2\x1b\\";
