/*
 * Converts between pictures of colour numbers and PNG files with libpng's simplified API. Writing
 * expands each number to its palette colour, and reading looks for the exact colour again, so an
 * image with blended or smoothed colours is refused. Failures are returned as false or nullopt.
 */
#include "console/headless/png_image.h"

#include <png.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

using File = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

std::optional<std::uint8_t> colour_number(const png_byte* rgb) {
  const auto& palette = ega_palette();
  for (std::size_t i = 0; i < palette.size(); ++i)
    if (palette[i].r == rgb[0] && palette[i].g == rgb[1] && palette[i].b == rgb[2])
      return static_cast<std::uint8_t>(i);
  return std::nullopt;
}

}  // namespace

bool write_png(const std::string& path, const Picture& picture) {
  std::vector<std::uint8_t> rgb(picture.size() * 3);
  const auto& palette = ega_palette();
  for (std::size_t i = 0; i < picture.size(); ++i) {
    const Rgb& c = palette[picture[i] & 0x0F];
    rgb[3 * i] = c.r;
    rgb[3 * i + 1] = c.g;
    rgb[3 * i + 2] = c.b;
  }
  return write_png_pixels(path, pixel_width, pixel_height, 3, rgb);
}

// The caller must supply width * height * channels bytes, rows packed without padding; a channel
// count other than 4 is written as RGB.
bool write_png_pixels(const std::string& path, int width, int height, int channels,
                      const std::vector<std::uint8_t>& pixels) {
  File file(std::fopen(path.c_str(), "wb"), &std::fclose);
  if (!file) return false;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = channels == 4 ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
  return png_image_write_to_stdio(&image, file.get(), 0, pixels.data(), 0, nullptr) != 0;
}

std::optional<Picture> read_png(const std::string& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return std::nullopt;
  if (image.width != pixel_width || image.height != pixel_height) {
    // png_image_finish_read would release what the successful begin allocated, so a return before
    // it has to do so.
    png_image_free(&image);
    return std::nullopt;
  }
  // Must be set before the buffer is sized: libpng converts the file's pixels to this format, and
  // PNG_IMAGE_SIZE depends on it, here 640 * 350 * 3 = 672000 bytes.
  image.format = PNG_FORMAT_RGB;
  std::vector<png_byte> rgb(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return std::nullopt;
  Picture picture{};
  for (std::size_t i = 0; i < picture.size(); ++i) {
    auto number = colour_number(&rgb[3 * i]);
    if (!number) return std::nullopt;
    picture[i] = *number;
  }
  return picture;
}
