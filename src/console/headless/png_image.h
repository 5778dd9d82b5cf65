// The 640 x 350 picture as a PNG file, for golden images and for looking at
// what a test saw.
#pragma once

#include <optional>
#include <string>

#include "console/picture.h"

bool write_png(const std::string& path, const Picture& picture);
// Reads a PNG of palette colours back into colour numbers; nullopt when the
// file is missing, has another size, or holds a colour outside the palette.
std::optional<Picture> read_png(const std::string& path);
