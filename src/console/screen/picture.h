// The screen as a PC colour monitor shows it: 640 x 350 colour numbers, text
// mode drawn with the same 8 x 14 glyphs as graphics mode. The cursor is not
// part of the picture; front-ends that show one blink it themselves.
#pragma once

#include <array>
#include <cstdint>

#include "console/screen/screen_model.h"

using Picture = std::array<std::uint8_t, pixel_width * pixel_height>;

void render_picture(const ScreenModel& model, Picture& picture);

struct Rgb {
  std::uint8_t r, g, b;
};

// The standard 16-colour palette, which the program never changes.
const std::array<Rgb, 16>& ega_palette();
