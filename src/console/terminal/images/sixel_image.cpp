#include "console/terminal/images/sixel_image.h"

#include <array>
#include <cstdint>
#include <vector>

#include "console/screen/picture.h"

namespace {

constexpr int sixel_height = 6;

// Sixel colour registers take 0-100 per channel; the nearest percentage of
// each palette level is what any terminal can be told.
int percent(std::uint8_t level) { return (level * 100 + 127) / 255; }

void append_run(std::string& out, char sixel, int count) {
  // "!n" pays off from four repeats on.
  if (count >= 4) {
    out += '!';
    out += std::to_string(count);
    out += sixel;
  } else {
    out.append(static_cast<std::size_t>(count), sixel);
  }
}

// One colour's line of a sixel row, without its transparent tail.
void append_line(std::string& out, const std::vector<std::uint8_t>& bits) {
  std::size_t end = bits.size();
  while (end > 0 && bits[end - 1] == 0) --end;
  for (std::size_t x = 0; x < end;) {
    std::size_t run = x + 1;
    while (run < end && bits[run] == bits[x]) ++run;
    append_run(out, static_cast<char>('?' + bits[x]), static_cast<int>(run - x));
    x = run;
  }
}

}  // namespace

std::string sixel_band(const ScreenModel& model, CellSize cell, int first, int last) {
  const int width = screen_columns * cell.width;
  const int height = (last - first + 1) * cell.height;
  const CellScaling scaling(cell);

  std::array<std::vector<std::uint8_t>, 16> bits;
  for (auto& line : bits) line.resize(static_cast<std::size_t>(width));
  std::array<bool, 16> used_anywhere{};
  std::string body;
  for (int top = 0; top < height; top += sixel_height) {
    for (auto& line : bits) std::fill(line.begin(), line.end(), std::uint8_t{0});
    std::array<bool, 16> used{};
    for (int k = 0; k < sixel_height && top + k < height; ++k) {
      const int row = first - 1 + (top + k) / cell.height;
      const int y = (first - 1) * cell.height + top + k;
      for (int column = 0; column < screen_columns; ++column) {
        if (model.cell_is_text[static_cast<std::size_t>(row * screen_columns + column)]) continue;
        for (int i = 0; i < cell.width; ++i) {
          const std::uint8_t colour = scaling.colour(model, column * cell.width + i, y);
          bits[colour][static_cast<std::size_t>(column * cell.width + i)] |= static_cast<std::uint8_t>(1 << k);
          used[colour] = true;
        }
      }
    }
    if (top > 0) body += '-';
    bool first_line = true;
    for (std::size_t colour = 0; colour < bits.size(); ++colour) {
      if (!used[colour]) continue;
      if (!first_line) body += '$';  // back to the row's start for the next colour
      first_line = false;
      body += '#';
      body += std::to_string(colour);
      append_line(body, bits[colour]);
      used_anywhere[colour] = true;
    }
  }

  // P2 = 1: pixels no colour sets stay as they are (the text cells). The
  // raster attributes give square pixels and the size.
  std::string out = "\x1bP0;1;0q\"1;1;" + std::to_string(width) + ';' + std::to_string(height);
  for (std::size_t colour = 0; colour < used_anywhere.size(); ++colour) {
    if (!used_anywhere[colour]) continue;
    const Rgb rgb = ega_palette()[colour];
    out += '#' + std::to_string(colour) + ";2;" + std::to_string(percent(rgb.r)) + ';' +
           std::to_string(percent(rgb.g)) + ';' + std::to_string(percent(rgb.b));
  }
  out += body;
  out += "\x1b\\";
  return out;
}
