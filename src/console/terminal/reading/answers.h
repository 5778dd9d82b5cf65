// The terminal's answers to the questions the front-end asks it, picked out
// of the bytes it reads before the key decoder gets them.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/terminal/facts/cell_size.h"
#include "console/terminal/reading/keys.h"

// The cursor's shape (DECRQSS for DECSCUSR), then the primary device
// attributes: once those are in, a terminal that had an answer gave it.
inline constexpr std::string_view cursor_shape_question = "\x1bP$q q\x1b\\\x1b[c";

// Picks the answers out of what the terminal sends, however split, and
// passes everything else on: the key decoder never sees an answer, not even
// the tail of one split by a pause longer than it waits for a sequence.
class TerminalAnswers {
 public:
  using Clock = std::chrono::steady_clock;

  // The bytes read, less the answers. The beginning of what can only be an
  // answer (ESC [ ? 6 3 ; ..., ESC P ..., ESC _ ...) is kept back until it
  // is complete or turns out to be something else. So are ESC, ESC [ and
  // ESC [ 6 at the end of a read: a slow link may split an answer right
  // after them, so the next byte decides; a key goes on whole. `now`: when
  // they were read, to know whether the decoder still waits for the rest of
  // what went on.
  std::string feed(std::string_view bytes, Clock::time_point now = {});

  // The same bytes through `decoder`, and its keys: an ESC kept back longer
  // than the decoder waits for a sequence was the Escape key, and reaches it
  // at the time it was read, before what followed it.
  std::vector<std::string> keys(std::string_view bytes, Clock::time_point now, KeyDecoder& decoder);

  // What is kept back, once no answer is awaited any more.
  std::string release();

  // While an ESC is kept back for the next byte: when the decoder would
  // have stopped waiting for the rest of a key begun with it.
  std::optional<Clock::time_point> escape_deadline() const;

  // The parameters of the primary device attributes, once they came.
  const std::optional<std::vector<int>>& attributes() const { return attributes_; }
  // Those of the secondary device attributes.
  const std::optional<std::vector<int>>& secondary_attributes() const { return secondary_attributes_; }
  const std::optional<CellSize>& cell_size() const { return cell_size_; }
  // How many times the device attributes came: one per question asked.
  int attributes_answers() const { return attributes_answers_; }
  // The DECSCUSR number of the terminal's cursor shape, once it told it.
  const std::optional<int>& cursor_shape() const { return cursor_shape_; }
  // kitty's graphics protocol answered the one-pixel image with OK.
  bool kitty_graphics() const { return kitty_graphics_; }
  // The terminal knows the sixel cursor mode (set or reset, either way).
  bool sixel_cursor_mode() const { return sixel_cursor_mode_; }
  // The terminal's name and version ("XTerm(379)"), where it said.
  const std::string& version() const { return version_; }

 private:
  // Takes `sequence` (after ESC [, final byte included) if it is an answer.
  bool take(std::string_view sequence);
  // A device control string's or an application program command's text
  // (between ESC P or ESC _ and ESC \).
  void take_string(char introducer, std::string_view text);

  std::string pending_;     // not yet read to the end
  std::size_t passed_ = 0;  // how much of it went on already
  Clock::time_point passed_at_{};
  // When the ESC that pending_ starts with was read, while the next byte is
  // awaited; and that of an ESC the last feed found to be Escape alone.
  std::optional<Clock::time_point> held_escape_at_;
  std::optional<Clock::time_point> escape_key_at_;
  std::optional<std::vector<int>> attributes_;
  std::optional<std::vector<int>> secondary_attributes_;
  std::optional<CellSize> cell_size_;
  int attributes_answers_ = 0;
  std::optional<int> cursor_shape_;
  bool sixel_cursor_mode_ = false;
  bool kitty_graphics_ = false;
  std::string version_;
};
