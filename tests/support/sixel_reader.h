// Reads sixel data back into pixels, as a terminal would paint them, so that
// tests check what an image shows rather than how its bytes are arranged.
#pragma once

#include <algorithm>
#include <array>
#include <cctype>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

struct SixelRegister {
  int system = 0;  // 1 HLS, 2 RGB
  int x = 0, y = 0, z = 0;
  bool operator==(const SixelRegister&) const = default;
};

struct SixelPixels {
  std::string parameters;                  // between ESC P and q
  std::array<int, 4> raster{};             // "Pan;Pad;Ph;Pv
  std::map<int, SixelRegister> registers;  // as defined, in any order
  int height = 0;                          // the lowest row painted, plus one
  int outside = 0;                         // pixels painted outside the raster
  int painted = 0;
  // Register painted at each pixel of the raster, -1 where nothing was.
  std::vector<int> pixels;

  int at(int x, int y) const { return pixels[static_cast<std::size_t>(y * raster[2] + x)]; }
};

inline SixelPixels read_sixel(const std::string& data) {
  if (data.rfind("\x1bP", 0) != 0 || !data.ends_with("\x1b\\")) throw std::runtime_error("not a DCS string");
  const std::size_t q = data.find('q');
  if (q == std::string::npos) throw std::runtime_error("no q");
  SixelPixels image;
  image.parameters = data.substr(2, q - 2);
  std::size_t i = q + 1;
  const std::size_t end = data.size() - 2;
  const auto number = [&] {
    int n = 0;
    if (i >= end || !std::isdigit(static_cast<unsigned char>(data[i]))) throw std::runtime_error("number expected");
    while (i < end && std::isdigit(static_cast<unsigned char>(data[i]))) n = n * 10 + (data[i++] - '0');
    return n;
  };
  int x = 0, band = 0, colour = 0;
  const auto paint = [&](char sixel, int count) {
    if (sixel < '?' || sixel > '~') throw std::runtime_error("bad sixel character");
    const int bits = sixel - '?';
    for (int n = 0; n < count; ++n, ++x)
      for (int k = 0; k < 6; ++k)
        if (bits & (1 << k)) {
          const int y = band + k;
          image.height = std::max(image.height, y + 1);
          ++image.painted;
          if (x >= image.raster[2] || y >= image.raster[3]) {
            ++image.outside;
            continue;
          }
          image.pixels[static_cast<std::size_t>(y * image.raster[2] + x)] = colour;
        }
  };
  while (i < end) {
    const char c = data[i++];
    if (c == '"') {
      for (int p = 0; p < 4; ++p) {
        if (p > 0 && data[i++] != ';') throw std::runtime_error("raster attributes");
        image.raster[static_cast<std::size_t>(p)] = number();
      }
      image.pixels.assign(static_cast<std::size_t>(image.raster[2] * image.raster[3]), -1);
    } else if (c == '#') {
      colour = number();
      if (i < end && data[i] == ';') {
        SixelRegister r;
        ++i;
        r.system = number();
        ++i;
        r.x = number();
        ++i;
        r.y = number();
        ++i;
        r.z = number();
        image.registers[colour] = r;
      }
    } else if (c == '!') {
      const int count = number();
      paint(data[i++], count);
    } else if (c == '$') {
      x = 0;
    } else if (c == '-') {
      x = 0;
      band += 6;
    } else {
      paint(c, 1);
    }
  }
  return image;
}
