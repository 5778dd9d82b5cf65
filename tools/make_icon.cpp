// Draws the program's icon with the headless front-end and writes it at the
// given sizes into a hicolor icon theme tree:
//
//   make_icon OUTPUT_DIR SIZE...
//
// writes OUTPUT_DIR/hicolor/SIZExSIZE/apps/autokosten.png for each SIZE.
#include <cstdio>
#include <filesystem>
#include <string>

#include "console/headless/headless_run.h"
#include "console/headless/png_image.h"
#include "icon_image.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: make_icon OUTPUT_DIR SIZE...\n");
    return 2;
  }
  Picture picture{};
  {
    HeadlessRun run(draw_icon_bars);
    if (run.status() != 0) return 1;
    render_picture(run.screen(), picture);
  }
  for (int i = 2; i < argc; ++i) {
    const int size = std::stoi(argv[i]);
    const std::string name = std::to_string(size) + "x" + std::to_string(size);
    const std::filesystem::path dir = std::filesystem::path(argv[1]) / "hicolor" / name / "apps";
    std::filesystem::create_directories(dir);
    if (!write_png_pixels(dir / "autokosten.png", size, size, 4, icon_from_picture(picture, size))) {
      std::fprintf(stderr, "make_icon: cannot write %s\n", (dir / "autokosten.png").c_str());
      return 1;
    }
  }
  return 0;
}
