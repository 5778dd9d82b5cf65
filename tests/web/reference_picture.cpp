// What the page's canvas must show, as the native program draws it: prints
// 640 x 350 RGB pixels (row by row, three bytes each) to standard output.
//   reference_picture png FILE   a golden image from tests/data
//   reference_picture keys TEXT  the screen once the program, run headless
//                                in virtual time, waits after TEXT is typed
//                                (each byte one key: "\r" is Enter)
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "console/headless/headless_run.h"
#include "console/headless/png_image.h"
#include "console/screen/picture.h"
#include "flow/program.h"

int main(int argc, char** argv) {
  if (argc != 3 || (std::strcmp(argv[1], "png") != 0 && std::strcmp(argv[1], "keys") != 0)) {
    std::fputs("usage: reference_picture png FILE | keys TEXT\n", stderr);
    return 2;
  }
  const std::optional<Picture> picture =
      std::strcmp(argv[1], "png") == 0 ? read_png(argv[2]) : picture_after_keys(run_program, argv[2]);
  if (!picture) {
    std::fprintf(stderr, "reference_picture: cannot read %s\n", argv[2]);
    return 1;
  }
  std::string rgb;
  rgb.reserve(picture->size() * 3);
  for (std::uint8_t colour : *picture) {
    const Rgb& c = ega_palette()[colour & 0x0F];
    rgb.append({static_cast<char>(c.r), static_cast<char>(c.g), static_cast<char>(c.b)});
  }
  return std::fwrite(rgb.data(), 1, rgb.size(), stdout) == rgb.size() ? 0 : 1;
}
