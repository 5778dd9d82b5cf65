// The rules of the note player, as a state machine over time counted in
// 1/32-tick units. It never looks at a clock: whoever drives it (the player
// thread in real time, the waiting program thread in virtual time) applies
// each event when its unit has come.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>

struct Note {
  int divisor;         // speaker setting: the timer divides 1193182 Hz by it
  std::int64_t units;  // length in 1/32-tick units, at least 1
};

// frequency 37-32767 Hz, duration in clock ticks (not 0).
Note make_note(int frequency, double duration_ticks);

enum class PlayerState { Idle, Playing, Draining };

class NotePlayer {
 public:
  static constexpr std::size_t queue_capacity = 32;  // waiting, besides the one playing

  PlayerState state() const { return state_; }
  bool queue_full() const { return waiting_.size() >= queue_capacity; }
  std::size_t waiting() const { return waiting_.size(); }

  // Appends a note (the queue has room). If nothing is playing it starts at
  // `unit`; from idle the caller has already waited for the clock tick.
  void add(Note note, std::int64_t unit);

  // Stops the player and drops the waiting notes.
  void switch_off();

  // The unit of the next change that time alone brings: the end of the
  // playing note, or the return to idle; none while idle.
  std::optional<std::int64_t> next_event() const;
  // Applies that change.
  void pass_event();

  // While draining: the unit at which the last note ended.
  std::int64_t ran_empty_at() const { return ran_empty_at_; }

 private:
  PlayerState state_ = PlayerState::Idle;
  std::deque<Note> waiting_;
  std::int64_t playing_ends_at_ = 0;
  std::int64_t ran_empty_at_ = 0;
};
