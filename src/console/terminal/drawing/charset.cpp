#include "console/terminal/drawing/charset.h"

#include <iconv.h>
#include <langinfo.h>
#include <locale.h>

#include <cctype>
#include <cstdlib>
#include <utility>

#include "console/text/utf8.h"

namespace {

// What each VT100 line-drawing character stands for.
constexpr std::pair<char, char32_t> vt100_graphics[] = {
    {'q', U'─'}, {'x', U'│'}, {'l', U'┌'}, {'k', U'┐'}, {'m', U'└'}, {'j', U'┘'}, {'t', U'├'}, {'u', U'┤'},
    {'v', U'┴'}, {'w', U'┬'}, {'n', U'┼'}, {'a', U'▒'}, {'0', U'█'}, {'`', U'◆'}, {'f', U'°'}, {'g', U'±'},
    {'~', U'·'}, {'y', U'≤'}, {'z', U'≥'}, {'{', U'π'}, {'|', U'≠'}, {'}', U'£'},
};

// One-column stand-ins for characters a set lacks, and longer spellings for
// free text. Box drawing has many more characters; these are the ones a
// code page 437 screen of lines is made of.
struct StandIn {
  char32_t character;
  char cell;
  const char* text;
};
constexpr StandIn stand_ins[] = {
    {U'ä', 'a', "ae"}, {U'ö', 'o', "oe"}, {U'ü', 'u', "ue"}, {U'Ä', 'A', "Ae"}, {U'Ö', 'O', "Oe"},
    {U'Ü', 'U', "Ue"}, {U'ß', 's', "ss"}, {U'─', '-', "-"},  {U'═', '=', "="},  {U'│', '|', "|"},
    {U'║', '|', "|"},  {U'┌', '+', "+"},  {U'┐', '+', "+"},  {U'└', '+', "+"},  {U'┘', '+', "+"},
    {U'├', '+', "+"},  {U'┤', '+', "+"},  {U'┬', '+', "+"},  {U'┴', '+', "+"},  {U'┼', '+', "+"},
    {U'·', '.', "."},  {U'°', 'o', "o"},
};

const StandIn* stand_in(char32_t c) {
  for (const StandIn& s : stand_ins)
    if (s.character == c) return &s;
  return nullptr;
}

// C1 counts as control too, since an 8-bit terminal can take a byte such as 0x9B as the start of
// an escape sequence.
bool is_control(char32_t c) { return c < 0x20 || (c >= 0x7F && c < 0xA0); }

// Every byte of a single-byte set that is a printable character, by the
// character it is. Decoding each byte on its own finds them for any set: in
// a multi-byte one the bytes above 0x7F begin longer characters and decode
// to nothing, leaving ASCII.
std::map<char32_t, char> printable_bytes(std::string_view codeset) {
  std::map<char32_t, char> bytes;
  const iconv_t to_unicode = iconv_open("UTF-32LE", std::string(codeset).c_str());
  // A name iconv does not know leaves plain ASCII, each character shown by its own byte.
  if (to_unicode == reinterpret_cast<iconv_t>(-1)) {
    for (char c = 0x20; c < 0x7F; ++c) bytes.emplace(static_cast<char32_t>(c), c);
    return bytes;
  }
  for (int b = 0x20; b <= 0xFF; ++b) {
    if (b >= 0x7F && b < 0xA0) continue;  // DEL and the C1 controls, whatever the set calls them
    char in = static_cast<char>(b);
    unsigned char out[8] = {};
    char* in_at = &in;
    auto* out_at = reinterpret_cast<char*>(out);
    std::size_t in_left = 1, out_left = sizeof out;
    // Puts the converter back to its initial state, so a byte tried earlier cannot change how this
    // one decodes.
    iconv(to_unicode, nullptr, nullptr, nullptr, nullptr);
    if (iconv(to_unicode, &in_at, &in_left, &out_at, &out_left) == static_cast<std::size_t>(-1)) continue;
    // Only a byte that gives exactly one UTF-32 character can stand for a cell.
    if (sizeof out - out_left != 4) continue;
    // Put together byte by byte, so the host's byte order does not matter: 0xE4 in ISO-8859-1
    // comes out as E4 00 00 00, which is U+00E4.
    const char32_t c = out[0] | (out[1] << 8) | (out[2] << 16) | (static_cast<char32_t>(out[3]) << 24);
    // If two bytes decode to the same character, emplace keeps the lower one.
    if (!is_control(c)) bytes.emplace(c, in);
  }
  iconv_close(to_unicode);
  return bytes;
}

bool names_utf8(std::string_view name) {
  std::string lower;
  for (char c : name)
    if (c != '-' && c != '_') lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower == "utf8";
}

}  // namespace

std::map<char32_t, char> alternate_characters(std::string_view acsc) {
  std::map<char32_t, char> characters;
  // An odd byte at the end has no partner and is ignored.
  for (std::size_t i = 0; i + 1 < acsc.size(); i += 2) {
    const char shown_by = acsc[i + 1];
    // Without the cast a signed char of 0x9B would widen to 0xFFFFFF9B and pass as printable.
    if (is_control(static_cast<unsigned char>(shown_by))) continue;
    for (const auto& [vt100, character] : vt100_graphics)
      if (vt100 == acsc[i]) characters.emplace(character, shown_by);
  }
  return characters;
}

TerminalCharset::TerminalCharset(std::string_view codeset, AlternateCharset alternate)
    : utf8_(names_utf8(codeset)) {
  if (utf8_) return;
  native_ = printable_bytes(codeset);
  // A set that cannot be switched both on and off is dropped whole, so shows() and cell() find
  // nothing in it.
  if (!alternate.enter.empty() && !alternate.leave.empty() && !alternate.characters.empty())
    alternate_ = std::move(alternate);
}

bool TerminalCharset::shows(char32_t c) const {
  if (is_control(c)) return false;
  if (utf8_) return true;
  return native_.count(c) != 0 || alternate_.characters.count(c) != 0;
}

CellBytes TerminalCharset::cell(char32_t c) const {
  if (is_control(c)) return {"?"};
  if (utf8_) {
    CellBytes out;
    append_utf8(out.bytes, c);
    return out;
  }
  // The native byte comes first because it needs no switch to the alternate set.
  if (const auto native = native_.find(c); native != native_.end()) return {std::string(1, native->second)};
  if (const auto drawn = alternate_.characters.find(c); drawn != alternate_.characters.end())
    return {std::string(1, drawn->second), true};
  const StandIn* s = stand_in(c);
  return {std::string(1, s ? s->cell : '?')};
}

std::string TerminalCharset::text(std::string_view utf8) const {
  std::string out;
  while (!utf8.empty()) {
    const Utf8Character character = decode_utf8(utf8);
    // The loop ends only if the length is at least 1, for malformed input as well.
    utf8.remove_prefix(character.length);
    if (character.kind != Utf8Character::Complete) {
      out += '?';
      continue;
    }
    const char32_t c = character.code;
    // Line feeds and tabs are controls here too, so a text of several lines has to be split before
    // the call.
    if (is_control(c)) {
      out += '?';
    } else if (utf8_) {
      append_utf8(out, c);
    } else if (const auto native = native_.find(c); native != native_.end()) {
      out += native->second;
    } else {
      const StandIn* s = stand_in(c);
      out += s ? s->text : "?";
    }
  }
  return out;
}

std::string locale_codeset() {
  const locale_t own = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(nullptr));
  if (own != static_cast<locale_t>(nullptr)) {
    // Copied before freelocale(), as the returned pointer belongs to the locale object.
    std::string codeset = nl_langinfo_l(CODESET, own);
    freelocale(own);
    return codeset;
  }
  // A locale that is not installed: the character set its name gives.
  const char* name = nullptr;
  // The order is the precedence POSIX gives these variables; an empty one counts as unset.
  for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"})
    if (const char* value = std::getenv(variable); value && *value) {
      name = value;
      break;
    }
  const std::string_view given = name ? name : "";
  const auto dot = given.find('.');
  if (dot != std::string_view::npos) {
    // In "de_DE.UTF-8@euro" the dot is at 5 and the @ at 11, so 5 characters are taken: "UTF-8".
    // Without an @ the length is huge and substr() stops at the end.
    const std::string_view set = given.substr(dot + 1, given.find('@', dot) - dot - 1);
    if (names_utf8(set)) return "UTF-8";
  }
  return "ANSI_X3.4-1968";
}
