// Reading the Linux console fonts (PSF version 1, gzip-compressed) that the
// glyph table is built from.
#pragma once

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "console/screen/glyphs.h"

struct PsfFont {
  std::string name;  // file name without ".psf.gz", e.g. "Uni2-VGA14"
  std::vector<GlyphRows> glyphs;
  // Each character of the font's Unicode table and the glyph drawn for it.
  std::unordered_map<char32_t, std::size_t> glyph_of;

  // The design, shared by fonts that differ only in character set:
  // "VGA14" for Uni2-VGA14 and FullGreek-VGA14.
  std::string design() const { return name.substr(name.find('-') + 1); }
  const GlyphRows* glyph_for(char32_t character) const;
};

// The font in `path`, or nothing if it is not an 8 x 14 PSF1 font with a
// Unicode table. Throws std::runtime_error when the file cannot be read.
std::optional<PsfFont> read_psf_font(const std::string& path);
