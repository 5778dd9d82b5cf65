#include "console/terminal/reading/answers.h"

#include <algorithm>
#include <charconv>
#include <utility>

namespace {

constexpr char esc = '\x1b';
// Longer than any answer we ask for; a longer run is not one of them.
constexpr std::size_t longest_answer = 128;

// "63;1;4" as numbers; nothing when anything but digits and ';' is in it.
// An empty parameter is the default, 0: kitty (0.26) ends its device
// attributes with one ("62;").
std::optional<std::vector<int>> numbers(std::string_view text) {
  std::vector<int> values;
  while (true) {
    const std::size_t end = std::min(text.find(';'), text.size());
    int value = 0;
    if (end > 0) {
      const auto [rest, error] = std::from_chars(text.data(), text.data() + end, value);
      if (error != std::errc{} || rest != text.data() + end) return std::nullopt;
    }
    values.push_back(value);
    if (end == text.size()) return values;
    text.remove_prefix(end + 1);
  }
}

// The parameters of an unfinished CSI sequence that can only be an answer
// (no key sends ESC [ ? or ESC [ >, nor ESC [ 6 ; other than Ctrl+Page
// Down, which comes whole).
bool answer_so_far(std::string_view parameters) {
  return parameters.starts_with("?") || parameters.starts_with(">") || parameters.starts_with("6;");
}

// Those, and the parameters so far that may still become one.
bool may_become_answer(std::string_view parameters) {
  return parameters.empty() || parameters == "6" || answer_so_far(parameters);
}

}  // namespace

std::string TerminalAnswers::feed(std::string_view bytes, Clock::time_point now) {
  pending_.append(bytes);
  std::string passed;
  std::size_t passed_up_to = passed_;
  // Whether the decoder still waits for the rest of what went on before (it
  // drops an unfinished sequence after its timeout).
  const bool decoder_waits = now - passed_at_ < KeyDecoder::sequence_timeout;
  // An ESC kept back for longer than the decoder would have waited for the
  // rest of a key: if it goes on, it goes alone, as the Escape key.
  const bool escape_alone = held_escape_at_ && now - *held_escape_at_ >= KeyDecoder::sequence_timeout;
  escape_key_at_.reset();
  // Passes on bytes [from, to) of pending_ that have not gone on before.
  const auto pass = [&](std::size_t from, std::size_t to) {
    from = std::max(from, passed_up_to);
    if (from >= to) return;
    if (from == 0 && escape_alone) {
      escape_key_at_ = held_escape_at_;
      ++from;
    }
    passed.append(pending_, from, to - from);
    passed_up_to = to;
    passed_at_ = now;
  };
  std::size_t done = 0;
  while (done < pending_.size()) {
    const std::size_t start = pending_.find(esc, done);
    if (start == std::string::npos) {
      pass(done, pending_.size());
      done = pending_.size();
      break;
    }
    pass(done, start);
    done = start;
    if (start + 1 == pending_.size()) break;  // a lone ESC so far: the next byte tells
    if (pending_[start + 1] == 'P' || pending_[start + 1] == '_') {
      // A device control string or an application program command, to
      // ESC \.
      const std::size_t end = pending_.find("\x1b\\", start + 2);
      if (end == std::string::npos) {
        if (pending_.size() - start > longest_answer) {  // no answer of ours: the decoder drops it whole
          pass(start, pending_.size());
          done = pending_.size();
        }
        break;
      }
      take_string(pending_[start + 1], std::string_view(pending_).substr(start + 2, end - start - 2));
      done = end + 2;
      continue;
    }
    if (pending_[start + 1] != '[') {
      pass(start, start + 1);
      done = start + 1;
      continue;
    }
    // A CSI sequence: ESC [, parameters and intermediates, one final byte.
    std::size_t end = start + 2;
    while (end < pending_.size() && pending_[end] >= 0x20 && pending_[end] <= 0x3F) ++end;
    const std::string_view body = std::string_view(pending_).substr(start + 2, end - start - 2);
    // Once a sequence's start has gone on to the decoder (it could be no
    // answer), its rest follows while the decoder waits for it, so that the
    // decoder sees it whole; the rest of an answer that comes later is kept
    // from it.
    const bool joins_decoder = start < passed_up_to && decoder_waits;
    if (end == pending_.size()) {
      if (body.size() > longest_answer) {
        pass(start, pending_.size());
        done = pending_.size();
      } else if (joins_decoder || !may_become_answer(body)) {
        pass(start, pending_.size());
      }
      break;
    }
    if (!take(std::string_view(pending_).substr(start + 2, end - start - 1)) || joins_decoder) pass(start, end + 1);
    done = end + 1;
  }
  pending_.erase(0, done);
  passed_ = passed_up_to > done ? passed_up_to - done : 0;
  if (pending_ != "\x1b") held_escape_at_.reset();
  else if (!held_escape_at_ || !bytes.empty()) held_escape_at_ = now;
  return passed;
}

std::vector<std::string> TerminalAnswers::keys(std::string_view bytes, Clock::time_point now, KeyDecoder& decoder) {
  const std::string passed = feed(bytes, now);
  std::vector<std::string> keys;
  if (escape_key_at_) keys = decoder.feed("\x1b", *escape_key_at_);
  for (std::string& key : decoder.feed(passed, now)) keys.push_back(std::move(key));
  return keys;
}

std::optional<TerminalAnswers::Clock::time_point> TerminalAnswers::escape_deadline() const {
  if (!held_escape_at_) return std::nullopt;
  return *held_escape_at_ + KeyDecoder::sequence_timeout;
}

std::string TerminalAnswers::release() {
  std::string kept = pending_.substr(passed_);
  pending_.clear();
  passed_ = 0;
  held_escape_at_.reset();
  return kept;
}

bool TerminalAnswers::take(std::string_view sequence) {
  const char final_byte = sequence.back();
  sequence.remove_suffix(1);
  if (final_byte == 'c' && sequence.starts_with("?")) {
    auto values = numbers(sequence.substr(1));
    if (!values) return false;
    attributes_ = std::move(values);
    ++attributes_answers_;
    return true;
  }
  if (final_byte == 'c' && sequence.starts_with(">")) {
    auto values = numbers(sequence.substr(1));
    if (!values) return false;
    secondary_attributes_ = std::move(values);
    return true;
  }
  if (final_byte == 't' && sequence.starts_with("6;")) {
    // CSI 6 ; height ; width t
    const auto values = numbers(sequence.substr(2));
    if (!values || values->size() != 2) return false;
    cell_size_ = CellSize{(*values)[1], (*values)[0]};
    return true;
  }
  if (final_byte == 'y' && sequence.starts_with("?8452;") && sequence.size() == 8 && sequence[7] == '$') {
    // CSI ? 8452 ; Ps $ y: 1 or 2 (set, reset), the others unknown or fixed.
    sixel_cursor_mode_ = sequence[6] == '1' || sequence[6] == '2';
    return true;
  }
  return false;
}

void TerminalAnswers::take_string(char introducer, std::string_view text) {
  // kitty's graphics protocol: "G", the image's id and OK, or an error.
  if (introducer == '_') {
    if (text == "Gi=31;OK") kitty_graphics_ = true;
    return;
  }
  // XTVERSION: ">|" and the name.
  if (text.starts_with(">|")) version_ = text.substr(2);
  // "1$r" and the setting, here "2 q"; "0$r" when the terminal has none.
  if (text.size() == 6 && text.starts_with("1$r") && text.substr(4) == " q" && text[3] >= '0' && text[3] <= '6')
    cursor_shape_ = text[3] - '0';
}
