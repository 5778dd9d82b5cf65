#include "console/terminal/reading/keys.h"

#include <algorithm>
#include <cstdint>

#include "console/keyboard.h"
#include "console/text/cp437.h"
#include "console/text/utf8.h"

namespace {

constexpr char esc = '\x1b';
// A sequence that grows past this is garbage, not a key: it is dropped whole,
// to its final byte, however its bytes are split across reads.
constexpr std::size_t longest_sequence = 64;

std::string character_key(char c) { return std::string(1, c); }


// The PC scan code of Alt with a letter or digit, by key position.
std::optional<std::string> alt_key(char c) {
  static constexpr std::string_view rows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
  static constexpr int first_scan[] = {16, 30, 44};
  if (c >= '1' && c <= '9') return scan_key(static_cast<char>(120 + (c - '1')));
  if (c == '0') return scan_key(static_cast<char>(129));
  const char lower = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  for (int r = 0; r < 3; ++r)
    if (const auto at = rows[r].find(lower); at != std::string_view::npos)
      return scan_key(static_cast<char>(first_scan[r] + static_cast<int>(at)));
  return std::nullopt;
}

// ESC [ n ~ (and rxvt's ^ $ @ for the same keys with Ctrl / Shift).
std::optional<std::string> numbered_key(int n) {
  switch (n) {
    case 1: case 7: return scan_key(scan_code::home);  // Home: vt220 / rxvt
    case 2: return scan_key(scan_code::insert);
    case 3: return scan_key(scan_code::del);
    case 4: case 8: return scan_key(scan_code::end);  // End: vt220 / rxvt
    case 5: return scan_key(scan_code::page_up);
    case 6: return scan_key(scan_code::page_down);
    case 11: case 12: case 13: case 14: case 15: return function_key(n - 10);
    case 17: case 18: case 19: case 20: case 21: return function_key(n - 11);
    case 23: case 24: return function_key(n - 12);
    default: return std::nullopt;
  }
}

// Final bytes both CSI and SS3 use for the same keys; modifiers are ignored,
// so Ctrl+Left is Left.
std::optional<std::string> cursor_block_key(char final_byte) {
  switch (final_byte) {
    case 'A': case 'a': return scan_key(scan_code::up);  // lower case: rxvt with Shift / Ctrl
    case 'B': case 'b': return scan_key(scan_code::down);
    case 'C': case 'c': return scan_key(scan_code::right);
    case 'D': case 'd': return scan_key(scan_code::left);
    case 'H': return scan_key(scan_code::home);
    case 'F': return scan_key(scan_code::end);
    case 'P': case 'Q': case 'R': case 'S': return function_key(final_byte - 'P' + 1);
    default: return std::nullopt;
  }
}

std::optional<std::string> csi_key(std::string_view parameters, char final_byte) {
  // Private markers (<, =, >, ?) belong to reports we never ask for.
  int first = 0;
  bool in_first = true;
  for (char c : parameters) {
    if (c == ';') in_first = false;
    // Capped: any number this large is no key, and a long one must not overflow.
    else if (c >= '0' && c <= '9') { if (in_first) first = std::min(first * 10 + (c - '0'), 10000); }
    else return std::nullopt;
  }
  switch (final_byte) {
    case '~': case '^': case '$': case '@': return numbered_key(first);
    case 'Z': return scan_key(scan_code::shift_tab);  // Shift+Tab
    default: return cursor_block_key(final_byte);
  }
}

std::optional<std::string> ss3_key(char final_byte) {
  // The numeric keypad in application mode; without Num Lock its keys are
  // the editing keys printed on them.
  static constexpr char keypad_scan[] = "ROPQK\0MGHI";  // p..y: keys 0-9
  if (final_byte >= 'p' && final_byte <= 'y') {
    const char scan = keypad_scan[final_byte - 'p'];
    if (scan == '\0') return std::nullopt;  // keypad 5 has no key of its own
    return scan_key(scan);
  }
  switch (final_byte) {
    case 'n': return scan_key(scan_code::del);  // keypad "." is Delete
    case 'M': return character_key('\r');
    case 'j': return character_key('*');
    case 'k': return character_key('+');
    case 'l': return character_key(',');
    case 'm': return character_key('-');
    case 'o': return character_key('/');
    case 'X': return character_key('=');
    default: return cursor_block_key(final_byte);
  }
}

std::optional<std::string> single_byte_key(unsigned char c) {
  switch (c) {
    case 0x00: return std::nullopt;
    case '\n': return character_key('\r');  // keypad Enter, Ctrl+J
    case 0x7f: return character_key('\b');
    default: return character_key(static_cast<char>(c));
  }
}

// One key's worth of bytes at the front of the input, or the news that its
// rest has not come yet.
struct Step {
  bool incomplete = false;
  std::size_t length = 0;
  std::optional<std::string> key;
  // An overlong sequence cut off before its end: its introducer ('[' or
  // 'O'), whose further body bytes and final byte are dropped as they come.
  char skip_body_of = 0;
};

Step wait_for_more() { return {true, 0, std::nullopt}; }
Step drop(std::size_t length) { return {false, length, std::nullopt}; }
Step give(std::size_t length, std::optional<std::string> key) { return {false, length, std::move(key)}; }
Step skip_body(std::size_t length, char introducer) { return {false, length, std::nullopt, introducer}; }

// One UTF-8 character; it becomes its code page 437 byte if there is one.
Step parse_utf8(std::string_view s, bool settle) {
  const Utf8Character character = decode_utf8(s);
  if (character.kind == Utf8Character::Incomplete) return settle ? drop(character.length) : wait_for_more();
  if (character.kind == Utf8Character::Malformed) return drop(character.length);
  const auto code = unicode_to_cp437(character.code);
  if (!code) return drop(character.length);
  return give(character.length, character_key(static_cast<char>(*code)));
}

// CSI takes parameters and intermediates (0x20-0x3F); SS3 only the modifier
// digits some terminals put before the final byte.
bool in_sequence_body(char introducer, char c) {
  return introducer == '[' ? (c >= 0x20 && c <= 0x3F) : ((c >= '0' && c <= '9') || c == ';');
}

bool is_final_byte(char c) { return c >= 0x40 && c <= 0x7E; }

std::optional<std::string> named_by_terminal(const KeySequences& named, std::string_view sequence) {
  const auto found = named.find(std::string(sequence));
  if (found == named.end()) return std::nullopt;
  return found->second;
}

// `settle`: no more bytes will come for this sequence, so an unfinished one is
// decided now instead of waited for.
Step parse_escape(std::string_view s, bool settle, const KeySequences& named) {
  const std::optional<std::string> escape_key = character_key(esc);
  if (s.size() == 1) return settle ? give(1, escape_key) : wait_for_more();
  const char second = s[1];

  if (second == esc) {
    // Either a meta prefix before a sequence (Alt+arrow in some terminals) or
    // Escape pressed twice.
    if (s.size() == 2) return settle ? give(1, escape_key) : wait_for_more();
    if (s[2] != '[' && s[2] != 'O') return give(1, escape_key);
    Step inner = parse_escape(s.substr(1), settle, named);
    if (!inner.incomplete) ++inner.length;
    return inner;
  }

  if (second == ']' || second == 'P' || second == '_' || second == '^' || second == 'X') {
    // A string the terminal sends of itself (a colour or status report) runs
    // to BEL or ESC \ and is dropped whole, however it is split.
    for (std::size_t i = 2; i < s.size(); ++i) {
      if (s[i] == '\a') return drop(i + 1);
      if (s[i] == esc && i + 1 < s.size() && s[i + 1] == '\\') return drop(i + 2);
    }
    return settle ? drop(s.size()) : wait_for_more();
  }

  if (second == '[' || second == 'O') {
    std::size_t i = 2;
    if (second == '[' && s.size() > 2 && s[2] == '[') {
      // Linux console F1-F5: ESC [ [ A-E.
      if (s.size() == 3) return settle ? drop(3) : wait_for_more();
      const char f = s[3];
      if (f < 'A' || f > 'E') return drop(3);
      if (auto own = named_by_terminal(named, s.substr(0, 4))) return give(4, own);
      return give(4, function_key(f - 'A' + 1));
    }
    if (second == 'O' && s.size() == 2 && settle) return give(2, alt_key('O'));
    while (i < s.size() && in_sequence_body(second, s[i])) ++i;
    const bool overlong = i > longest_sequence;
    if (i == s.size()) {
      if (settle) return drop(i);
      return overlong ? skip_body(i, second) : wait_for_more();
    }
    const char final_byte = s[i];
    // A control byte or another ESC inside: what came so far was no key.
    if (!is_final_byte(final_byte)) return drop(i);
    const std::size_t length = i + 1;
    if (overlong) return drop(length);
    if (auto own = named_by_terminal(named, s.substr(0, length))) return give(length, own);
    return give(length, second == '[' ? csi_key(s.substr(2, i - 2), final_byte) : ss3_key(final_byte));
  }

  const auto next = static_cast<unsigned char>(second);
  if (next >= 0x80) {
    // Alt with a non-ASCII character: no PC key gives that.
    Step character = parse_utf8(s.substr(1), settle);
    if (character.incomplete) return character;
    return drop(character.length + 1);
  }
  if (next < 0x20 || next == 0x7f) return give(1, escape_key);  // Escape, then another key
  return give(2, alt_key(second));
}

Step parse(std::string_view s, bool settle, const KeySequences& named) {
  const auto first = static_cast<unsigned char>(s[0]);
  if (first == esc) return parse_escape(s, settle, named);
  if (first >= 0x80) return parse_utf8(s, settle);
  return give(1, single_byte_key(first));
}

}  // namespace

KeyDecoder::KeyDecoder(KeySequences terminal_sequences) : terminal_sequences_(std::move(terminal_sequences)) {}

std::vector<std::string> KeyDecoder::feed(std::string_view bytes, Clock::time_point now) {
  std::vector<std::string> keys = expire(now);
  if (lone_escape_at_ && pending_.empty() && !bytes.empty() && (bytes[0] == '[' || bytes[0] == 'O') &&
      now - *lone_escape_at_ < late_rest) {
    pending_.push_back(esc);  // empty before: the ESC that went ahead
    drop_next_ = true;
  }
  lone_escape_at_.reset();
  pending_.append(bytes);
  last_input_ = now;
  decode(keys, false);
  return keys;
}

std::vector<std::string> KeyDecoder::expire(Clock::time_point now) {
  std::vector<std::string> keys;
  if (now - last_input_ < sequence_timeout) return keys;
  skipping_body_of_ = 0;  // an overlong sequence that never ended is over
  if (!pending_.empty()) decode(keys, true);
  return keys;
}

std::optional<KeyDecoder::Clock::time_point> KeyDecoder::deadline() const {
  if (pending_.empty()) return std::nullopt;
  return last_input_ + sequence_timeout;
}

void KeyDecoder::decode(std::vector<std::string>& keys, bool settle) {
  std::size_t done = 0;
  while (done < pending_.size()) {
    if (skipping_body_of_ != 0) {
      done = skip_overlong_body(done);
      continue;
    }
    Step step = parse(std::string_view(pending_).substr(done), settle, terminal_sequences_);
    if (step.incomplete) break;
    if (settle && step.length == 1 && done + 1 == pending_.size() && pending_[done] == esc) lone_escape_at_ = last_input_;
    if (step.key && !drop_next_) keys.push_back(std::move(*step.key));
    drop_next_ = false;
    done += step.length;
    skipping_body_of_ = step.skip_body_of;
  }
  pending_.erase(0, done);
}

std::size_t KeyDecoder::skip_overlong_body(std::size_t from) {
  while (from < pending_.size() && in_sequence_body(skipping_body_of_, pending_[from])) ++from;
  if (from == pending_.size()) return from;
  // The body ended: its final byte goes with it; anything else is read anew.
  if (is_final_byte(pending_[from])) ++from;
  skipping_body_of_ = 0;
  return from;
}

