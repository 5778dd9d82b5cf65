// The program's icon: three bars of the cost chart, drawn by the chart's own
// bar step on the graphics screen and scaled down to a square.
#pragma once

#include <cstdint>
#include <vector>

#include "console/screen/picture.h"

// Draws the three bars, as the chart does, on a fresh graphics screen.
void draw_icon_bars();

// A size x size RGBA icon (8 bits a channel, row by row) of the part of
// `picture` that draw_icon_bars fills, shown at the monitor's pixel aspect.
// Colour 0, the background, becomes transparent.
std::vector<std::uint8_t> icon_from_picture(const Picture& picture, int size);
