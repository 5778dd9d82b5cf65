// Draws the screenshot that software centres show: the program, run headless
// in virtual time, with an example car's five figures typed in, at its chart
// and question, scaled into a WIDTH x HEIGHT window as the window shows it.
//
//   make_screenshot OUTPUT.png WIDTH HEIGHT
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "console/headless/headless_run.h"
#include "console/headless/png_image.h"
#include "console/window/window_layout.h"
#include "console/window/window_scaler.h"
#include "flow/program.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: make_screenshot OUTPUT.png WIDTH HEIGHT\n");
    return 2;
  }
  const int width = std::stoi(argv[2]);
  const int height = std::stoi(argv[3]);
  const Picture picture = picture_after_keys(run_program, "1000\r8\r1.50\r300\r250\r");

  // Scaled as colour numbers, then given the palette's colours.
  PixelColours colour_numbers{};
  for (std::uint32_t i = 0; i < colour_numbers.size(); ++i) colour_numbers[i] = i;
  std::vector<std::uint32_t> scaled(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  const Rect area = picture_area({width, height});
  paint_scaled(picture, colour_numbers, area, area, scaled.data(), width);
  std::vector<std::uint8_t> rgb;
  rgb.reserve(scaled.size() * 3);
  for (std::uint32_t colour : scaled) {
    const Rgb& c = ega_palette()[colour];
    rgb.insert(rgb.end(), {c.r, c.g, c.b});
  }
  if (!write_png_pixels(argv[1], width, height, 3, rgb)) {
    std::fprintf(stderr, "make_screenshot: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
