/*
 * Turns a PSF1 file into glyph rows and a map from character to glyph index. read_psf_font unpacks
 * the whole file into memory, checks the four-byte header, then walks the bytes once, bitmaps
 * first and the Unicode table after them. A file of another kind gives an empty result, while one
 * that cannot be read, or that ends inside its bitmaps or table, throws.
 */
#include "psf_font.h"

#include <zlib.h>

#include <cstdint>
#include <stdexcept>

namespace {

constexpr unsigned char psf1_magic[2] = {0x36, 0x04};
constexpr unsigned mode_512_glyphs = 0x01;
constexpr unsigned mode_unicode_table = 0x02;
constexpr std::uint16_t sequence_start = 0xFFFE;
constexpr std::uint16_t glyph_end = 0xFFFF;

std::vector<unsigned char> read_gzip_file(const std::string& path) {
  gzFile file = gzopen(path.c_str(), "rb");
  if (!file) throw std::runtime_error("cannot open " + path);
  std::vector<unsigned char> data;
  unsigned char buffer[16384];
  int n;
  while ((n = gzread(file, buffer, sizeof buffer)) > 0) data.insert(data.end(), buffer, buffer + n);
  const bool failed = n < 0;
  gzclose(file);
  if (failed) throw std::runtime_error("cannot decompress " + path);
  return data;
}

std::string font_name(const std::string& path) {
  // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, so the whole path is kept.
  std::string name = path.substr(path.find_last_of('/') + 1);
  const std::string suffix = ".psf.gz";
  if (name.size() > suffix.size() && name.ends_with(suffix)) name.resize(name.size() - suffix.size());
  return name;
}

}  // namespace

// The pointer leads into glyphs, so it is valid only while the font lives and that vector is not
// resized.
const GlyphRows* PsfFont::glyph_for(char32_t character) const {
  const auto found = glyph_of.find(character);
  return found == glyph_of.end() ? nullptr : &glyphs[found->second];
}

std::optional<PsfFont> read_psf_font(const std::string& path) {
  const std::vector<unsigned char> data = read_gzip_file(path);
  if (data.size() < 4 || data[0] != psf1_magic[0] || data[1] != psf1_magic[1]) return std::nullopt;
  const unsigned mode = data[2];
  const std::size_t height = data[3];
  if (height != std::tuple_size_v<GlyphRows> || !(mode & mode_unicode_table)) return std::nullopt;

  PsfFont font;
  font.name = font_name(path);
  const std::size_t count = (mode & mode_512_glyphs) ? 512 : 256;
  std::size_t at = 4;
  // 256 glyphs need 4 + 256 x 14 = 3588 bytes; past this check the copy below cannot overrun.
  if (data.size() < at + count * height) throw std::runtime_error("truncated font " + path);
  font.glyphs.resize(count);
  for (GlyphRows& glyph : font.glyphs)
    for (std::uint8_t& row : glyph) row = data[at++];

  // Per glyph: its characters as 16-bit little-endian values, then optional
  // character sequences (each opened by FFFE), closed by FFFF. Sequences
  // (a letter with combining marks) are no single character and are skipped.
  for (std::size_t glyph = 0; glyph < count; ++glyph) {
    bool in_sequences = false;
    for (;;) {
      if (at + 2 > data.size()) throw std::runtime_error("truncated Unicode table in " + path);
      const std::uint16_t value = static_cast<std::uint16_t>(data[at] | data[at + 1] << 8);
      at += 2;
      if (value == glyph_end) break;
      // The bytes 41 00 FE FF 65 00 01 03 FF FF record only 0041. When a character appears twice,
      // emplace keeps its first glyph.
      if (value == sequence_start) in_sequences = true;
      else if (!in_sequences) font.glyph_of.emplace(value, glyph);
    }
  }
  return font;
}
