// Turns the bytes a terminal sends for key presses into the key texts of a PC
// keyboard: one character, or code 0 and the scan-code character.
//
// The decoder is pure: bytes and the time they were read go in, key texts
// come out. It knows the CSI / SS3 forms of xterm, tmux/screen, rxvt and the
// Linux console; a terminal's own terminfo strings are given on top.
#pragma once

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Escape sequences (starting with ESC) and the key text each one stands for.
using KeySequences = std::map<std::string, std::string>;

class KeyDecoder {
 public:
  using Clock = std::chrono::steady_clock;

  // How long a lone ESC, or the beginning of a sequence, waits for more bytes
  // before it counts as the Escape key (or is dropped). Terminals send a
  // sequence in one write; a split on a slow link mostly arrives within this.
  static constexpr std::chrono::milliseconds sequence_timeout{50};
  // A key's rest ("[D", "O" and a letter) that comes within this after its
  // ESC was already taken as Escape is dropped, not typed: by then the key
  // is lost, but its letters must not act as keys of their own.
  static constexpr std::chrono::milliseconds late_rest{500};

  explicit KeyDecoder(KeySequences terminal_sequences = {});

  // Bytes just read at `now`; returns the keys they complete, oldest first.
  std::vector<std::string> feed(std::string_view bytes, Clock::time_point now);

  // Settles what still waits for the rest of a sequence once the timeout has
  // run out since its last byte: a lone ESC becomes Escape, anything
  // unfinished is dropped.
  std::vector<std::string> expire(Clock::time_point now);

  // When expire() has something to settle, if anything waits.
  std::optional<Clock::time_point> deadline() const;

 private:
  void decode(std::vector<std::string>& keys, bool settle);
  // Drops what is left of an overlong sequence from pending_[from]; returns
  // where reading goes on.
  std::size_t skip_overlong_body(std::size_t from);

  KeySequences terminal_sequences_;
  std::string pending_;
  // The introducer of an overlong sequence whose rest is being dropped, or 0.
  char skipping_body_of_ = 0;
  Clock::time_point last_input_{};
  std::optional<Clock::time_point> lone_escape_at_;  // an ESC that timed out into Escape
  bool drop_next_ = false;                           // the next key is a late rest
};
