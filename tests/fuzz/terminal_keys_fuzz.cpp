// Fuzzing the terminal's key decoder. Whatever bytes a terminal sends, split
// however across reads within the Escape time, the decoder must not crash,
// must give the keys of one read of the same bytes, and may give only key
// texts of the PC keyboard: a character of code page 437 that the bytes
// stood for, or code 0 and a scan code that a PC key has.
//
// The first input byte chooses the split (four chunk sizes of 1-3 bytes,
// repeated); the rest are the bytes read.
//
// The same input also spells, byte by byte, what a terminal sends while the
// program waits for its answers: whole keys, with its answers (device
// attributes, cell size, cursor shape) in between, some of them late. Read
// through the filter that takes the answers out, split the same way, so
// anywhere inside an answer, it must give the keys of the key bytes alone,
// and the filter must have read the answers: an answer never becomes keys,
// however it arrives.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/keyboard.h"
#include "console/terminal/reading/answers.h"
#include "console/text/cp437.h"
#include "support/key_chunks.h"

namespace {

std::string utf8_of(char32_t c) {
  std::string out;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
  return out;
}

// Scan codes of the keys without a character: Shift+Tab, Alt with a letter
// or digit, F1-F12, the cursor and editing block.
bool is_pc_scan_code(unsigned char scan) {
  const auto in = [scan](int first, int last) { return scan >= first && scan <= last; };
  return scan == 15 || in(16, 25) || in(30, 38) || in(44, 50) || in(59, 68) || in(120, 129) || in(133, 134) ||
         scan == scan_code::home || scan == scan_code::up || scan == scan_code::page_up || scan == scan_code::left ||
         scan == scan_code::right || scan == scan_code::end || scan == scan_code::down ||
         scan == scan_code::page_down || scan == scan_code::insert || scan == scan_code::del;
}

// Characters the decoder makes of sequences or of other control bytes:
// Enter (from LF, keypad Enter), Backspace (from DEL), keypad operators.
constexpr std::string_view made_characters = "\r\b*+,-/=";

bool is_key_of(const std::string& key, std::string_view bytes) {
  if (key.size() == 2) return key[0] == '\0' && is_pc_scan_code(static_cast<unsigned char>(key[1]));
  if (key.size() != 1 || key[0] == '\0') return false;
  // As typed (an ASCII byte), as the UTF-8 of its code page 437 picture
  // (ä, or ⌂ for 127), or made of a sequence.
  const auto code = static_cast<unsigned char>(key[0]);
  return (code < 0x80 && bytes.find(key[0]) != std::string_view::npos) ||
         bytes.find(utf8_of(cp437_to_unicode(code))) != std::string_view::npos ||
         made_characters.find(key[0]) != std::string_view::npos;
}

std::string shown(const std::vector<std::string>& keys) {
  std::string out;
  for (const std::string& key : keys) {
    out += '[';
    for (unsigned char c : key) {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%02x", c);
      out += hex;
    }
    out += ']';
  }
  return out;
}

[[noreturn]] void fault(const char* what, const std::vector<std::string>& whole,
                        const std::vector<std::string>& chunked) {
  std::fprintf(stderr, "key decoder fault: %s\n  one read: %s\n  in chunks: %s\n", what, shown(whole).c_str(),
               shown(chunked).c_str());
  std::abort();
}

// What a terminal sends: a key's bytes, or an answer and what it says.
struct Sent {
  std::string_view bytes;
  bool is_answer = false;
  std::vector<int> attributes{};
  std::optional<CellSize> cell{};
  std::optional<int> cursor_shape{};
};

const Sent sendings[] = {
    {"a"},
    {"7"},
    {"\r"},
    {"\x7f"},
    {"\xc3\xa4"},
    {"\x1b"},
    {"\x1bx"},
    {"\x1b[A"},
    {"\x1bOP"},
    {"\x1b[3~"},
    {"\x1b[1;5D"},
    {"\x1b[6~"},
    {"\x1b[6;5~"},  // Ctrl+Page Down, which starts as a cell size answer does
    {"\x1b\x1b[B"},
    {"\x1b[[A"},
    {"\x1b[?62;4;22c", true, {62, 4, 22}},
    {"\x1b[?1;2c", true, {1, 2}},
    {"\x1b[?64;1;2;4;6;9;15;18;21;22c", true, {64, 1, 2, 4, 6, 9, 15, 18, 21, 22}},
    {"\x1b[>0;136;0c", true},
    {"\x1b[6;16;8t", true, {}, CellSize{8, 16}},
    {"\x1b[6;20;10t", true, {}, CellSize{10, 20}},
    {"\x1bP1$r2 q\x1b\\", true, {}, {}, 2},
    {"\x1bP0$r\x1b\\", true},  // no cursor shape to tell
};

// Each byte of `spelling` stands for one sending; past the table's length,
// an answer comes late: each of its parts after a pause longer than the
// Escape time, even right after its ESC.
void check_answers_taken_out(std::string_view spelling, const std::vector<std::size_t>& sizes) {
  std::string sent, key_bytes;
  std::vector<bool> late_after;
  std::optional<std::vector<int>> attributes;
  std::optional<CellSize> cell;
  std::optional<int> cursor_shape;
  bool escape_last = false;
  for (unsigned char c : spelling) {
    const Sent& next = sendings[c % std::size(sendings)];
    // Not after Escape while no other key followed it: a pause would make
    // Escape a key of its own, where the bytes read at once join it to the
    // next key (ESC ESC [ B, ESC a).
    const bool late = next.is_answer && !escape_last && (c / std::size(sendings)) % 2 == 1;
    late_after.resize(sent.size() + 1, false);
    sent += next.bytes;
    late_after.resize(sent.size(), late);
    if (!next.is_answer) {
      key_bytes += next.bytes;
      escape_last = next.bytes == "\x1b";
    }
    if (!next.attributes.empty()) attributes = next.attributes;
    if (next.cell) cell = next.cell;
    if (next.cursor_shape) cursor_shape = next.cursor_shape;
  }
  TerminalAnswers filter;
  AnswerReading reading{filter, late_after};
  const std::vector<std::string> keys = keys_read_in_chunks(sent, sizes, &reading);
  const std::vector<std::string> typed = keys_read_at_once(key_bytes);
  if (keys != typed) fault("answers changed the keys", typed, keys);
  if (filter.attributes() != attributes) fault("the device attributes were not read", typed, keys);
  if (filter.cell_size() != cell) fault("the cell size was not read", typed, keys);
  if (filter.cursor_shape() != cursor_shape) fault("the cursor shape was not read", typed, keys);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  std::vector<std::size_t> sizes;
  for (int k = 0; k < 4; ++k) sizes.push_back(1 + ((data[0] >> (2 * k)) & 3) % 3);
  const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);

  const std::vector<std::string> whole = keys_read_at_once(bytes);
  const std::vector<std::string> chunked = keys_read_in_chunks(bytes, sizes);
  if (chunked != whole) fault("the keys depend on how the bytes were split", whole, chunked);
  if (whole.size() > bytes.size()) fault("more keys than bytes", whole, chunked);
  for (const std::string& key : whole)
    if (!is_key_of(key, bytes)) fault("a key text that is no PC key the bytes stood for", whole, chunked);
  check_answers_taken_out(bytes, sizes);
  return 0;
}
