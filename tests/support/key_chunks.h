// Reading the same bytes through a key decoder in different reads.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "console/terminal/reading/answers.h"
#include "console/terminal/reading/keys.h"

// How the front-end reads while it waits for the terminal's answers: each
// read through `filter` first, what it kept back last; after a read that
// ends where `late_after` holds (indexed by the bytes read so far), a pause
// longer than the Escape time.
struct AnswerReading {
  TerminalAnswers& filter;
  std::vector<bool> late_after;
};

// The keys of `bytes` read in chunks of `sizes` bytes (the list repeated as
// needed), one millisecond apart, well within the Escape time (or as
// `answers` says); what still waits at the end is settled once that time
// has run out.
inline std::vector<std::string> keys_read_in_chunks(std::string_view bytes, const std::vector<std::size_t>& sizes,
                                                    AnswerReading* answers = nullptr) {
  using namespace std::chrono_literals;
  KeyDecoder decoder;
  auto now = KeyDecoder::Clock::time_point{} + 1h;
  std::vector<std::string> keys;
  const auto take = [&keys](std::vector<std::string> more) {
    for (auto& key : more) keys.push_back(std::move(key));
  };
  std::size_t at = 0;
  for (std::size_t chunk = 0; at < bytes.size(); ++chunk) {
    const std::size_t n = std::min(std::max<std::size_t>(sizes[chunk % sizes.size()], 1), bytes.size() - at);
    const std::string_view read = bytes.substr(at, n);
    take(answers != nullptr ? answers->filter.keys(read, now, decoder) : decoder.feed(read, now));
    at += n;
    const bool late = answers != nullptr && at < answers->late_after.size() && answers->late_after[at];
    now += late ? 2 * KeyDecoder::sequence_timeout : 1ms;
  }
  if (answers != nullptr) take(decoder.feed(answers->filter.release(), now));
  take(decoder.expire(now + KeyDecoder::sequence_timeout));
  return keys;
}

inline std::vector<std::string> keys_read_at_once(std::string_view bytes) {
  return keys_read_in_chunks(bytes, {bytes.size()});
}
