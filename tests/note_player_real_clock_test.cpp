// The note player on the real clock, where its own thread carries out the
// notes and a program thread with a full queue sleeps until the player moves
// on. Nothing here checks how long anything took (the benchmark measures
// that); a hang guard only turns a caller that is never woken into a failure
// instead of a test that never ends.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <optional>
#include <thread>

#include "console/program_end.h"
#include "console/program_runner.h"
#include "console/program_waits.h"
#include "console/runtime/clock.h"
#include "console/sound.h"
#include "console/testing.h"

namespace {

constexpr int calls = 201;
constexpr int inaudible = 32767;
// The first note is long enough that the program fills the queue behind it
// whatever the machine's load; the others are two units each, so the whole
// run plays in well under a second.
constexpr double first_note_ticks = 4;
constexpr double note_ticks = 2.0 / units_per_tick;
// Many times what the run needs, even under ThreadSanitizer on a busy machine.
constexpr std::chrono::seconds hang_guard{30};

TEST(NotePlayerRealClock, ThePlayerThreadPlaysEveryToneAndTheEndWaitsForIt) {
  set_program_clock(nullptr);
  reset_sound();
  std::atomic<int> returned{0};
  std::promise<std::optional<int>> status;
  std::future<std::optional<int>> ended = status.get_future();
  std::thread program([&] {
    status.set_value(run_to_end([&] {
      delay(0.05);
      for (int call = 0; call < calls; ++call) {
        tone(inaudible, call == 0 ? first_note_ticks : note_ticks);
        ++returned;
      }
      end_program();
    }));
  });
  if (ended.wait_for(hang_guard) != std::future_status::ready) {
    // The blocked thread cannot be woken from here; leave it to the exit.
    program.detach();
    FAIL() << "the program thread is still waiting after " << hang_guard.count() << " s with " << returned.load()
           << " of " << calls << " tones returned (" << note_timing().notes_ended
           << " notes ended): the player never woke the caller waiting for it";
  }
  program.join();
  EXPECT_EQ(ended.get(), std::optional<int>{0});

  const NoteTiming timing = note_timing();
  EXPECT_EQ(timing.notes_ended, calls) << "end_program returned before the queue had played out";
  EXPECT_EQ(timing.most_waiting, NotePlayer::queue_capacity)
      << "at most " << NotePlayer::queue_capacity << " notes may wait behind the playing one, and the program "
      << "filled the queue behind the first note";
  EXPECT_EQ(note_player_state(), PlayerState::Idle) << "the player is still on after the end";
  reset_sound();
}

}  // namespace
