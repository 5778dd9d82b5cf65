// Drives the note player. With the real clock a background thread carries
// out each event at its unit, sleeping to absolute deadlines, and `tone`
// blocks on a condition variable while the queue is full. With any other
// clock (the virtual one of the tests) there is no thread: a caller that has
// to wait jumps the clock to the player's next event and applies it itself,
// so nothing really waits and every run comes out the same.
#include "console/sound.h"

#ifdef __linux__
#include <sys/prctl.h>
#endif

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "console/runtime/clock.h"
#include "console/runtime/note_player.h"
#include "console/testing.h"

namespace {

class Sound {
 public:
  // All members are used with `mutex` held, through the lock passed in.
  std::mutex mutex;

  // Applies every event due by `now`.
  void catch_up(ClockTime now);

  // Waits until the player has passed its next event (there is one).
  void wait_for_player(std::unique_lock<std::mutex>& lock, Clock& clock);

  // Sleeps on the clock with the lock released.
  static void sleep_until(std::unique_lock<std::mutex>& lock, Clock& clock, ClockTime when);

  void start_thread_for(Clock& clock);
  void stop_thread(std::unique_lock<std::mutex>& lock);

  // Tells the player thread that the next event changed.
  void rescheduled() { schedule_changed_.notify_one(); }

  NotePlayer player;
  NoteTiming timing;

 private:
  void run_player(SteadyClock& clock);

  std::condition_variable schedule_changed_;  // wakes the player thread
  std::condition_variable player_moved_;      // wakes a blocked caller
  std::thread thread_;
  bool stopping_ = false;
};

// Never destroyed, so a program thread still blocked in `tone` while the
// process exits waits on a live condition variable.
Sound& sound() {
  static Sound& the_sound = *new Sound;
  return the_sound;
}

// Stops the player thread before the process exits.
struct ThreadStopper {
  ~ThreadStopper() {
    Sound& s = sound();
    std::unique_lock lock(s.mutex);
    s.stop_thread(lock);
  }
} thread_stopper;

void Sound::catch_up(ClockTime now) {
  const std::int64_t unit = units_at(now);
  for (auto due = player.next_event(); due && *due <= unit; due = player.next_event()) {
    const bool note_ends = player.state() == PlayerState::Playing;
    player.pass_event();
    if (note_ends) {
      const ClockTime late = now - time_of_unit(*due);
      ++timing.notes_ended;
      timing.total_lateness += late;
      timing.worst_lateness = std::max(timing.worst_lateness, late);
      timing.last_end = now;
    }
  }
}

void Sound::wait_for_player(std::unique_lock<std::mutex>& lock, Clock& clock) {
  if (thread_.joinable()) {
    player_moved_.wait(lock);
  } else {
    sleep_until(lock, clock, time_of_unit(*player.next_event()));
  }
  catch_up(clock.now());
}

void Sound::sleep_until(std::unique_lock<std::mutex>& lock, Clock& clock, ClockTime when) {
  lock.unlock();
  clock.sleep_until(when);
  lock.lock();
}

void Sound::start_thread_for(Clock& clock) {
  auto* steady = dynamic_cast<SteadyClock*>(&clock);
  if (steady == nullptr || thread_.joinable()) return;
  thread_ = std::thread([this, steady] { run_player(*steady); });
}

void Sound::stop_thread(std::unique_lock<std::mutex>& lock) {
  if (!thread_.joinable()) return;
  stopping_ = true;
  schedule_changed_.notify_one();
  lock.unlock();
  thread_.join();
  lock.lock();
  stopping_ = false;
}

void Sound::run_player(SteadyClock& clock) {
#ifdef __linux__
  // The default 50 us timer slack would make every note end late by that much.
  prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
#endif
  std::unique_lock lock(mutex);
  while (!stopping_) {
    catch_up(clock.now());
    player_moved_.notify_all();
    if (const auto due = player.next_event()) {
      schedule_changed_.wait_until(lock, clock.at(time_of_unit(*due)));
    } else {
      schedule_changed_.wait(lock);
    }
  }
}

}  // namespace

void tone(int frequency, double duration_ticks) {
  Sound& s = sound();
  Clock& clock = program_clock();
  std::unique_lock lock(s.mutex);
  s.catch_up(clock.now());
  if (duration_ticks == 0) {
    s.player.switch_off();
    s.rescheduled();
    return;
  }
  const Note note = make_note(frequency, duration_ticks);
  s.start_thread_for(clock);
  ClockTime start = clock.now();
  if (s.player.state() == PlayerState::Idle) {
    start = time_of_tick(ticks_at(start) + 1);
    Sound::sleep_until(lock, clock, start);
  }
  while (s.player.queue_full()) s.wait_for_player(lock, clock);
  s.player.add(note, first_unit_from(start));
  s.timing.most_waiting = std::max(s.timing.most_waiting, s.player.waiting());
  s.rescheduled();
}

void finish_notes() {
  Sound& s = sound();
  Clock& clock = program_clock();
  std::unique_lock lock(s.mutex);
  const ClockTime called = clock.now();
  s.catch_up(called);
  while (s.player.state() == PlayerState::Playing) s.wait_for_player(lock, clock);
  if (s.player.state() == PlayerState::Idle) return;
  // The next tick after the moment the last note ended, or after this call
  // if it came later; a late wake-up of this thread does not count.
  const ClockTime played_out = std::max(called, time_of_unit(s.player.ran_empty_at()));
  Sound::sleep_until(lock, clock, time_of_tick(ticks_at(played_out) + 1));
  s.player.switch_off();
  s.rescheduled();
}

void reset_sound() {
  Sound& s = sound();
  std::unique_lock lock(s.mutex);
  s.stop_thread(lock);
  s.player = NotePlayer{};
  s.timing = NoteTiming{};
}

PlayerState note_player_state() {
  Sound& s = sound();
  std::lock_guard lock(s.mutex);
  s.catch_up(program_clock().now());
  return s.player.state();
}

NoteTiming note_timing() {
  Sound& s = sound();
  std::lock_guard lock(s.mutex);
  return s.timing;
}
