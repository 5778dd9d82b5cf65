// The real clock's sleep, on each system's own way of sleeping: it must not
// return before its deadline, however the system's timer rounds or wakes
// early (mingw's clock_nanosleep refuses absolute monotonic deadlines and
// returns at once). Only the deadline is checked, never how late the wake-up
// came: a loaded machine may wake any time later.
#include <gtest/gtest.h>

#include <chrono>

#include "console/runtime/clock.h"

namespace {

using std::chrono::microseconds;
using std::chrono::milliseconds;

TEST(SteadyClockSleep, NeverReturnsBeforeTheDeadline) {
  SteadyClock clock;
  // Below a millisecond, a few of the system's timer steps, a tick and more;
  // passed deadlines return.
  for (const ClockTime ahead :
       {ClockTime{microseconds{300}}, ClockTime{milliseconds{1}}, ClockTime{milliseconds{7}}, time_of_tick(1),
        ClockTime{milliseconds{120}}, ClockTime{0}, ClockTime{milliseconds{-5}}}) {
    const ClockTime deadline = clock.now() + ahead;
    clock.sleep_until(deadline);
    EXPECT_GE(clock.now(), deadline) << "asked to sleep " << ahead.count() << " ns ahead";
  }
}

// Consecutive ticks, as the note player sleeps: each deadline is reached,
// so their run takes at least its ticks' time.
TEST(SteadyClockSleep, ARunOfTickDeadlinesTakesItsTicksTime) {
  SteadyClock clock;
  const ClockTime start = clock.now();
  const std::int64_t first = ticks_at(start) + 1;
  for (std::int64_t tick = first; tick < first + 5; ++tick) clock.sleep_until(time_of_tick(tick));
  EXPECT_GE(clock.now() - start, time_of_tick(first + 4) - start);
  EXPECT_GE(ticks_at(clock.now()), first + 4);
}

}  // namespace
