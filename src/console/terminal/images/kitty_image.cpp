/*
 * Builds the escape bytes that show one cell row of the picture as an image. Pixels are scaled to
 * RGBA at the terminal's cell size, compressed, turned into base64 and cut into pieces, each in an
 * escape sequence of its own. Nothing is kept between calls, so the id alone links an image to the
 * one it replaces.
 */
#include "console/terminal/images/kitty_image.h"

#include <zlib.h>

#include <cstdint>
#include <vector>

#include "console/screen/picture.h"

namespace {

// The protocol's payloads are base64, sent in pieces of at most 4096 bytes.
constexpr std::size_t chunk_size = 4096;

std::string base64(const std::vector<unsigned char>& data) {
  static constexpr char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((data.size() + 2) / 3 * 4);
  for (std::size_t i = 0; i < data.size(); i += 3) {
    const std::size_t left = data.size() - i;
    // Missing bytes at the end count as zero bits and their digits become '='. A single byte 0xFF
    // gives the group 0xFF0000 and so "/w==".
    const std::uint32_t group = static_cast<std::uint32_t>(data[i]) << 16 |
                                (left > 1 ? static_cast<std::uint32_t>(data[i + 1]) << 8 : 0) |
                                (left > 2 ? data[i + 2] : 0);
    out += digits[group >> 18 & 63];
    out += digits[group >> 12 & 63];
    out += left > 1 ? digits[group >> 6 & 63] : '=';
    out += left > 2 ? digits[group & 63] : '=';
  }
  return out;
}

std::vector<unsigned char> compressed(const std::vector<unsigned char>& data) {
  // compressBound gives the largest size the result can have; compress2 then sets `size` to the
  // bytes really written, and the rest is cut off.
  uLongf size = compressBound(static_cast<uLong>(data.size()));
  std::vector<unsigned char> out(size);
  compress2(out.data(), &size, data.data(), static_cast<uLong>(data.size()), Z_BEST_COMPRESSION);
  out.resize(size);
  return out;
}

}  // namespace

std::string kitty_row(const ScreenModel& model, const CellScaling& scaling, int row, int id) {
  const CellSize cell = scaling.cell();
  const int width = screen_columns * cell.width;
  std::vector<unsigned char> rgba;
  rgba.reserve(static_cast<std::size_t>(width * cell.height * 4));
  for (int y = (row - 1) * cell.height; y < row * cell.height; ++y) {
    for (int x = 0; x < width; ++x) {
      if (model.cell_is_text[static_cast<std::size_t>((row - 1) * screen_columns + x / cell.width)]) {
        // Four zero bytes are one pixel with alpha 0.
        rgba.insert(rgba.end(), 4, 0);
        continue;
      }
      const Rgb rgb = ega_palette()[scaling.colour(model, x, y)];
      rgba.insert(rgba.end(), {rgb.r, rgb.g, rgb.b, 0xFF});
    }
  }
  const std::string payload = base64(compressed(rgba));
  const std::string number = std::to_string(id);
  // Deleted first: not every terminal replaces an image sent again under
  // its id.
  std::string out = "\x1b_Ga=d,d=I,i=" + number + ",q=2\x1b\\";
  for (std::size_t at = 0; at < payload.size() || at == 0; at += chunk_size) {
    // 5000 bytes of payload go as 4096 with m=1, then 904 with m=0. As 4096 is a multiple of 4, no
    // base64 group is split. The image's keys go with the first piece.
    const bool more = at + chunk_size < payload.size();
    out += "\x1b_G";
    if (at == 0)
      out += "a=T,f=32,o=z,s=" + std::to_string(width) + ",v=" + std::to_string(cell.height) + ",i=" + number +
             ",z=-1,C=1,q=2,";
    out += more ? "m=1;" : "m=0;";
    out.append(payload, at, chunk_size);
    out += "\x1b\\";
  }
  return out;
}
