#include "console/runtime/note_player.h"

#include <algorithm>
#include <cmath>

#include "console/runtime/clock.h"

namespace {

// Below this divisor the speaker's timer cannot follow; every frequency from
// 32249 Hz up sounds at 1193182 / 36 Hz, far above hearing.
constexpr int lowest_divisor = 36;

// Draining lasts until the second clock tick after the queue ran empty; a
// tick at the very unit the last note ended does not count.
std::int64_t idle_unit_after(std::int64_t ran_empty_at) {
  return (ran_empty_at / units_per_tick + 2) * units_per_tick;
}

}  // namespace

Note make_note(int frequency, double duration_ticks) {
  // llrint rounds to nearest, ties to even (the default rounding mode).
  const std::int64_t units = std::llrint(duration_ticks * units_per_tick);
  return Note{std::max(lowest_divisor, static_cast<int>(timer_hz / frequency)), std::max<std::int64_t>(units, 1)};
}

void NotePlayer::add(Note note, std::int64_t unit) {
  if (state_ == PlayerState::Playing) {
    waiting_.push_back(note);
    return;
  }
  state_ = PlayerState::Playing;
  playing_ends_at_ = unit + note.units;
}

void NotePlayer::switch_off() {
  state_ = PlayerState::Idle;
  waiting_.clear();
}

std::optional<std::int64_t> NotePlayer::next_event() const {
  switch (state_) {
    case PlayerState::Playing:
      return playing_ends_at_;
    case PlayerState::Draining:
      return idle_unit_after(ran_empty_at_);
    case PlayerState::Idle:
      break;
  }
  return std::nullopt;
}

void NotePlayer::pass_event() {
  switch (state_) {
    case PlayerState::Playing:
      if (waiting_.empty()) {
        state_ = PlayerState::Draining;
        ran_empty_at_ = playing_ends_at_;
      } else {
        // The next note follows without a gap, from the unit the previous
        // one was due to end, however late this call comes.
        playing_ends_at_ += waiting_.front().units;
        waiting_.pop_front();
      }
      break;
    case PlayerState::Draining:
      switch_off();
      break;
    case PlayerState::Idle:
      break;
  }
}
