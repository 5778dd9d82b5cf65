// The blinking text cursor, drawn by the window itself as the display
// hardware did: it is not part of the screen contents.
#pragma once

#include <chrono>

#include "console/picture.h"
#include "console/screen_model.h"

// Whether the cursor is lit at this moment: only in text mode, only while
// visible, and then on for 16 frames and off for 16 at 60 frames a second,
// starting lit.
bool cursor_lit(const ScreenModel& model, std::chrono::nanoseconds since_start);

// Draws the cursor into the picture at the cursor cell: the scan lines of
// its shape, scaled from the 8-line numbering to the 14-line cell, in the
// cell's foreground colour.
void draw_text_cursor(const ScreenModel& model, Picture& picture);
