// The 640 x 350 picture as a PNG file, for golden images and for looking at
// what a test saw.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "console/screen/picture.h"

bool write_png(const std::string& path, const Picture& picture);
// Pixels of 8 bits a channel, row by row: RGB with 3 channels, RGBA with 4.
bool write_png_pixels(const std::string& path, int width, int height, int channels,
                      const std::vector<std::uint8_t>& pixels);
// Reads a PNG of palette colours back into colour numbers; nullopt when the
// file is missing, has another size, or holds a colour outside the palette.
std::optional<Picture> read_png(const std::string& path);
