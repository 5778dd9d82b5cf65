#include "icon_image.h"

#include <array>
#include <cmath>

#include "chart/cost_chart.h"
#include "console/graphics.h"

namespace {

constexpr int base_line = 349;
// The bars' tops, lowest first: costs rising from left to right.
constexpr std::array<int, 3> bar_tops{230, 160, 64};

// The three bars span x 47 to 455 and y 48 (the top face of the highest) to
// 349: 409 x 414 as the monitor shows them, at the 48 : 35 pixel aspect of
// 640 x 350 on 4:3. The icon is a square around them with a margin of about
// a twelfth on each side, reaching below the screen's bottom line.
constexpr double area_width = 492;
constexpr double area_height = area_width * 35 / 48;
constexpr double area_left = 251 - area_width / 2;
constexpr double area_top = 198.5 - area_height / 2;

// Samples per icon pixel and axis: enough for 16 x 16, where one icon pixel
// covers about 26 x 19 screen pixels.
constexpr int samples = 16;

}  // namespace

void draw_icon_bars() {
  set_screen_mode(ScreenMode::GraphicsMode);
  for (int i = 0; i < static_cast<int>(bar_tops.size()); ++i)
    for (int y = base_line; y >= bar_tops[static_cast<std::size_t>(i)]; --y) draw_bar_step(i, y);
}

std::vector<std::uint8_t> icon_from_picture(const Picture& picture, int size) {
  const auto& palette = ega_palette();
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(size * size) * 4);
  for (int v = 0; v < size; ++v) {
    for (int u = 0; u < size; ++u) {
      // Colour weighted by coverage, so edges blend into the transparency.
      double r = 0, g = 0, b = 0, covered = 0;
      for (int sv = 0; sv < samples; ++sv) {
        for (int su = 0; su < samples; ++su) {
          const double x = area_left + (u + (su + 0.5) / samples) * area_width / size;
          const double y = area_top + (v + (sv + 0.5) / samples) * area_height / size;
          if (x < 0 || y < 0 || x >= pixel_width || y >= pixel_height) continue;
          const int colour = picture[static_cast<std::size_t>(y) * pixel_width + static_cast<std::size_t>(x)];
          if (colour == 0) continue;
          const Rgb& c = palette[static_cast<std::size_t>(colour)];
          r += c.r;
          g += c.g;
          b += c.b;
          ++covered;
        }
      }
      std::uint8_t* out = &rgba[static_cast<std::size_t>(v * size + u) * 4];
      if (covered > 0) {
        out[0] = static_cast<std::uint8_t>(std::lround(r / covered));
        out[1] = static_cast<std::uint8_t>(std::lround(g / covered));
        out[2] = static_cast<std::uint8_t>(std::lround(b / covered));
      }
      out[3] = static_cast<std::uint8_t>(std::lround(255 * covered / (samples * samples)));
    }
  }
  return rgba;
}
