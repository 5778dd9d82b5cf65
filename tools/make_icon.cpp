// Draws the program's icon with the headless front-end and writes it at the
// given sizes into a hicolor icon theme tree:
//
//   make_icon OUTPUT_DIR SIZE...
//
// writes OUTPUT_DIR/hicolor/SIZExSIZE/apps/autokosten.png for each SIZE.
#include <png.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "console/headless/headless_run.h"
#include "icon_image.h"

namespace {

bool write_icon(const std::filesystem::path& path, int size, const std::vector<std::uint8_t>& rgba) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(size);
  image.height = static_cast<png_uint_32>(size);
  image.format = PNG_FORMAT_RGBA;
  return png_image_write_to_file(&image, path.c_str(), 0, rgba.data(), 0, nullptr) != 0;
}

}  // namespace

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
    if (!write_icon(dir / "autokosten.png", size, icon_from_picture(picture, size))) {
      std::fprintf(stderr, "make_icon: cannot write %s\n", (dir / "autokosten.png").c_str());
      return 1;
    }
  }
  return 0;
}
