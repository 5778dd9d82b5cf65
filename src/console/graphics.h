// Graphics side of the console: mode switch, lines and flood fill on the
// 640 x 350 plane of colour numbers 0-15. Text in graphics mode is drawn by
// the text services.
#pragma once

#include <optional>

#include "console/screen/screen_mode.h"

void set_screen_mode(ScreenMode mode);
void draw_line(double x1, double y1, double x2, double y2, std::optional<int> colour = std::nullopt);
void flood_fill(double x, double y);
