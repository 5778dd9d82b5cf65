// The clock, the note player and the pause, in virtual time: every wait is a
// jump of the clock, so exact instants can be checked and the file runs in
// milliseconds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/keyboard.h"
#include "console/runtime/clock.h"
#include "console/sound.h"
#include "console/testing.h"

namespace {

using std::chrono::nanoseconds;

// A fresh virtual clock standing at `start`, with an idle player.
class VirtualTime {
 public:
  // Installs the clock before resetting the player, so a test starts idle whatever the one before
  // it left queued.
  explicit VirtualTime(ClockTime start = ClockTime{0}) {
    clock_.advance(start);
    set_program_clock(&clock_);
    reset_sound();
  }
  // The program clock points at the member clock_, so it is taken out before that member is
  // destroyed; the player is reset while the clock is still there.
  ~VirtualTime() {
    reset_sound();
    set_program_clock(nullptr);
  }
  ClockTime now() { return clock_.now(); }
  void jump_to(ClockTime t) { clock_.sleep_until(t); }

 private:
  VirtualClock clock_;
};

constexpr int inaudible = 32767;
// Durations count ticks of 32 units: 0.4 * 32 = 12.8, rounded to 13.
constexpr double note_ticks = 0.4;  // 13 units
constexpr std::int64_t note_units = 13;
constexpr ClockTime one_ns{1};

// The player starts at unit 128 (tick 4) when the first note comes in tick 3.
constexpr std::int64_t start_unit = 4 * units_per_tick;
ClockTime in_tick_3() { return time_of_tick(3) + nanoseconds(1000); }

TEST(ClockConversion, CountsExactTicksOverLongRuns) {
  struct Case {
    std::int64_t ns;
    std::int64_t ticks;
  };
  const Case cases[] = {
      {0, 0},
      {54'925'401, 0},
      {54'925'402, 1},  // 65536 / 1193182 s, rounded up
      {1'000'000'000, 18},
      {3'600'000'000'000, 65'543},
      {65'536'000'000'000, 1'193'182},  // exactly 1193182 ticks: nothing drifts
      {1'000'000'000'000'000'000, 18'206'512'451},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ns);
    EXPECT_EQ(ticks_at(nanoseconds(c.ns)), c.ticks);
  }
  // 18.2065 ticks of 32 units make 582.6, rounded down; scaling the 18 whole ticks would give only
  // 576.
  EXPECT_EQ(units_at(nanoseconds(1'000'000'000)), 582);
}

// time_of_tick rounds up, so one nanosecond earlier still belongs to the tick before. The largest
// tick tests the arithmetic: tick * 65536 * 10^9 is about 3.7e23, far beyond 64 bits, though the
// result fits.
TEST(ClockConversion, TimeOfTickIsTheFirstInstantOfThatTick) {
  for (std::int64_t tick : {1LL, 18LL, 1'193'182LL, 5'676'480'000LL}) {
    SCOPED_TRACE(tick);
    const ClockTime t = time_of_tick(tick);
    EXPECT_EQ(ticks_at(t), tick);
    EXPECT_EQ(ticks_at(t - one_ns), tick - 1);
  }
  EXPECT_EQ(time_of_tick(18), nanoseconds(988'657'221));
  EXPECT_EQ(time_of_tick(5'676'480'000), nanoseconds(311'782'941'143'932'779));
  // first_unit_from rounds up where units_at rounds down: on the edge of unit 5 it gives 5, a
  // nanosecond later 6.
  EXPECT_EQ(first_unit_from(time_of_unit(5)), 5);
  EXPECT_EQ(first_unit_from(time_of_unit(5) + one_ns), 6);
}

TEST(NoteMaking, RoundsTheLengthAndKeepsTheSpeakerSetting) {
  struct Case {
    int frequency;
    double duration;
    int divisor;
    std::int64_t units;
  };
  // The divisor is 1193182 / frequency with the fraction dropped: 32249 gives 36.999 and so 36,
  // 32248 gives 37.0002 and so 37. The units are duration * 32; the last case reaches 2^31, one
  // more than a signed 32-bit integer holds.
  const Case cases[] = {
      {32767, 0.4, 36, 13},
      {32249, 1, 36, 32},
      {32248, 1, 37, 32},
      {37, 0.4, 32248, 13},
      {1000, 0.01, 1193, 1},      // 0.32 units: never shorter than one
      {1000, 0.015625, 1193, 1},  // 0.5 -> 0 (ties to even) -> 1
      {1000, 0.046875, 1193, 2},  // 1.5 -> 2
      {1000, 0.078125, 1193, 2},  // 2.5 -> 2
      {1000, 67108864, 1193, 2'147'483'648},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.frequency << " Hz, " << c.duration);
    const Note note = make_note(c.frequency, c.duration);
    EXPECT_EQ(note.divisor, c.divisor);
    EXPECT_EQ(note.units, c.units);
  }
}

TEST(NotePlayer, FirstToneFromIdleWaitsForTheNextTick) {
  // All four instants lie in tick 7, the first on its very edge; even that one must wait for tick
  // 8.
  const ClockTime calls[] = {time_of_tick(7), time_of_tick(7) + one_ns, time_of_tick(7) + nanoseconds(27'000'000),
                             time_of_tick(8) - one_ns};
  for (const ClockTime called : calls) {
    SCOPED_TRACE(called.count());
    VirtualTime time(called);
    tone(inaudible, note_ticks);
    EXPECT_EQ(time.now(), time_of_tick(8));
    EXPECT_EQ(note_player_state(), PlayerState::Playing);
  }
}

TEST(NotePlayer, ThirtyThreeCallsReturnAtOnceThenOnePerNote) {
  VirtualTime time(in_tick_3());
  for (int call = 1; call <= 201; ++call) {
    tone(inaudible, note_ticks);
    // One note plays and 32 wait, so call 34 returns when the first note ends, at unit 128 + 13 =
    // 141, and call 201 at 128 + 168 * 13 = 2312.
    const std::int64_t notes_ended = call <= 33 ? 0 : call - 33;
    ASSERT_EQ(time.now(), time_of_unit(start_unit + notes_ended * note_units)) << "call " << call;
  }
}

TEST(NotePlayer, TwoHundredOneNotesEndTwoHundredOneNotesAfterTheStart) {
  VirtualTime time(in_tick_3());
  for (int call = 1; call <= 201; ++call) tone(inaudible, note_ticks);
  const ClockTime end = time_of_unit(start_unit + 201 * note_units);
  time.jump_to(end - one_ns);
  EXPECT_EQ(note_player_state(), PlayerState::Playing);
  time.jump_to(end);
  EXPECT_EQ(note_player_state(), PlayerState::Draining);
}

TEST(NotePlayer, FinishNotesWaitsForTheQueueAndTheTickAfter) {
  struct Case {
    const char* what;
    int notes;
    double duration;
    std::int64_t called_at_unit;  // 0: right after the last tone
    std::int64_t returns_at_unit;
  };
  // The wait ends at the first tick strictly after both the last note and the call. Unit 2741 lies
  // between ticks 85 and 86 (units 2720 and 2752). A note of 32 units ends at 160, tick 5 itself,
  // so tick 6 is awaited; a call at unit 170 has missed tick 5 and also gets tick 6.
  const Case cases[] = {
      {"idle", 0, note_ticks, 0, 0},
      {"201 notes end at unit 2741", 201, note_ticks, 0, 86 * units_per_tick},
      {"one note ends at unit 141", 1, note_ticks, 0, 5 * units_per_tick},
      {"ends on tick 5 itself", 1, 1, 0, 6 * units_per_tick},
      {"called while draining", 1, note_ticks, 150, 5 * units_per_tick},
      {"called in the next tick", 1, note_ticks, 170, 6 * units_per_tick},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    VirtualTime time(in_tick_3());
    for (int n = 0; n < c.notes; ++n) tone(inaudible, c.duration);
    if (c.called_at_unit != 0) time.jump_to(time_of_unit(c.called_at_unit));
    const ClockTime called = time.now();
    finish_notes();
    EXPECT_EQ(time.now(), c.returns_at_unit == 0 ? called : time_of_unit(c.returns_at_unit));
    EXPECT_EQ(note_player_state(), PlayerState::Idle);
  }
}

// Draining lasts until the second tick after the queue ran empty; a tick at
// the very unit the last note ended does not count.
TEST(NotePlayer, DrainsUntilTheSecondTickAfterTheQueueRanEmpty) {
  struct Case {
    const char* what;
    double duration;
    std::int64_t ran_empty_unit;
    std::int64_t idle_tick;
  };
  const Case cases[] = {
      {"units 128-141, inside tick 4", note_ticks, 141, 6},
      {"units 128-160, ending on tick 5 itself", 1, 160, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    VirtualTime time(in_tick_3());
    tone(inaudible, c.duration);
    const struct {
      ClockTime at;
      PlayerState state;
    } steps[] = {
        {time_of_unit(c.ran_empty_unit) - one_ns, PlayerState::Playing},
        {time_of_unit(c.ran_empty_unit), PlayerState::Draining},
        {time_of_tick(c.idle_tick - 1), PlayerState::Draining},
        {time_of_tick(c.idle_tick) - one_ns, PlayerState::Draining},
        {time_of_tick(c.idle_tick), PlayerState::Idle},
    };
    for (const auto& step : steps) {
      time.jump_to(step.at);
      EXPECT_EQ(note_player_state(), step.state) << step.at.count() << " ns";
    }
  }
}

// After a note of units 128-141: a tone while draining starts with the next
// unit and does not wait; once idle it waits for the next tick again.
TEST(NotePlayer, ToneWhileDrainingStartsWithinTheNextUnit) {
  struct Case {
    ClockTime called;
    ClockTime returns;
    std::int64_t ends_at_unit;
  };
  // A start is rounded up to a whole unit: a call at unit 150 starts there, one nanosecond later
  // at 151. Just before tick 6 (unit 192) the player still drains and starts at 192; at tick 6 it
  // is idle and waits for tick 7, unit 224.
  const Case cases[] = {
      {time_of_unit(150), time_of_unit(150), 150 + note_units},
      {time_of_unit(150) + one_ns, time_of_unit(150) + one_ns, 151 + note_units},
      {time_of_tick(6) - one_ns, time_of_tick(6) - one_ns, 192 + note_units},
      {time_of_tick(6), time_of_tick(7), 224 + note_units},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.called.count());
    VirtualTime time(in_tick_3());
    tone(inaudible, note_ticks);
    time.jump_to(c.called);
    tone(inaudible, note_ticks);
    EXPECT_EQ(time.now(), c.returns);
    // The return time alone does not show where the second note began; its end, 13 units later,
    // does.
    time.jump_to(time_of_unit(c.ends_at_unit) - one_ns);
    EXPECT_EQ(note_player_state(), PlayerState::Playing);
    time.jump_to(time_of_unit(c.ends_at_unit));
    EXPECT_EQ(note_player_state(), PlayerState::Draining);
  }
}

TEST(NotePlayer, ZeroDurationStopsThePlayerAndDropsTheWaitingNotes) {
  VirtualTime time(in_tick_3());
  for (int n = 0; n < 10; ++n) tone(inaudible, note_ticks);
  time.jump_to(time_of_unit(start_unit + 20));
  tone(inaudible, 0);
  EXPECT_EQ(time.now(), time_of_unit(start_unit + 20));
  EXPECT_EQ(note_player_state(), PlayerState::Idle);
  finish_notes();
  EXPECT_EQ(time.now(), time_of_unit(start_unit + 20));
  // The stop leaves the player idle, not draining, so this tone waits for tick 5 (unit 160)
  // instead of starting at unit 148.
  tone(inaudible, note_ticks);
  EXPECT_EQ(time.now(), time_of_tick(5));
}

TEST(Delay, WaitsForThatManyChangesOfTheTickCount) {
  struct Case {
    double seconds;
    ClockTime phase;  // within tick 10
    std::int64_t changes;
  };
  const ClockTime half_tick = nanoseconds(27'000'000);
  // Taken from the ticks' own times, since in whole nanoseconds a tick lasts 54'925'401 or
  // 54'925'402.
  const ClockTime last_ns = time_of_tick(11) - time_of_tick(10) - one_ns;
  // The count is the seconds in ticks, rounded: 0.5 s is 9.1 ticks, so 9 changes. A day gives
  // 1'573'040, a little below the 1'573'042.7 that the rate of ticks_at makes of it, so delay does
  // not count by that rate.
  const Case cases[] = {
      {1, ClockTime{0}, 18},
      {1, one_ns, 18},
      {1, half_tick, 18},
      {1, last_ns, 18},
      {0, half_tick, 0},
      {0.02, half_tick, 0},  // 0.36 ticks
      {0.03, half_tick, 1},  // 0.55 ticks
      {0.5, half_tick, 9},
      {2, half_tick, 36},
      {86400, half_tick, 1'573'040},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.seconds << " s from " << c.phase.count() << " ns into a tick");
    VirtualTime time(time_of_tick(10) + c.phase);
    const ClockTime start = time.now();
    delay(c.seconds);
    // Ends at the instant of the last change.
    EXPECT_EQ(time.now(), c.changes == 0 ? start : time_of_tick(10 + c.changes));
    // The first change comes after whatever is left of the current tick. From the last nanosecond
    // of tick 10 the pause is barely longer than 17 ticks, from its edge a full 18.
    if (c.seconds == 1) {
      const ClockTime lasted = time.now() - start;
      EXPECT_GT(lasted, nanoseconds(933'730'000));   // 17 ticks
      EXPECT_LE(lasted, nanoseconds(988'660'000));   // 18 ticks
    }
  }
}

// A virtual clock on which two keys are typed halfway through the first
// sleep of the program.
class TypingClock final : public Clock {
 public:
  explicit TypingClock(ClockTime start) { clock_.advance(start); }
  ClockTime now() override { return clock_.now(); }
  // Stops halfway to queue the keys, then sleeps the rest. A sleep that ends now or earlier does
  // not count as the first, so the keys fall inside a real wait; `typed_` keeps later sleeps from
  // typing again.
  void sleep_until(ClockTime when) override {
    if (!typed_ && when > now()) {
      clock_.sleep_until(now() + (when - now()) / 2);
      push_key("1");
      push_key(scan_key(scan_code::left));
      typed_ = true;
    }
    clock_.sleep_until(when);
  }

 private:
  VirtualClock clock_;
  bool typed_ = false;
};

TEST(Delay, KeysTypedBeforeAndDuringThePauseNeitherEndItNorGetLost) {
  TypingClock clock(time_of_tick(10) + nanoseconds(27'000'000));
  set_program_clock(&clock);
  reset_console_for_test();
  push_key("j");
  delay(1);
  EXPECT_EQ(clock.now(), time_of_tick(28)) << "the pause did not last its 18 tick changes";
  std::vector<std::string> keys;
  while (key_waiting()) keys.push_back(poll_key());
  EXPECT_EQ(keys, (std::vector<std::string>{"j", "1", scan_key(scan_code::left)}));
  // The clock is a local, so the program must let go of it before the test returns; the keyboard
  // is emptied for the tests that follow.
  set_program_clock(nullptr);
  clear_keyboard();
}

}  // namespace
