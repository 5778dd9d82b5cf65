// The console's time base. The program's clock can be real (monotonic, from
// program start) or virtual (tests): a virtual clock jumps to whatever time
// it is asked to sleep until, so timed steps run instantly and
// deterministically.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>

using ClockTime = std::chrono::nanoseconds;  // since program start

class Clock {
 public:
  virtual ~Clock() = default;
  virtual ClockTime now() = 0;
  virtual void sleep_until(ClockTime when) = 0;
};

class SteadyClock final : public Clock {
 public:
  SteadyClock();
  ClockTime now() override;
  void sleep_until(ClockTime when) override;
  // The steady_clock instant of a program time, for waits on a condition
  // variable that must end at a deadline.
  std::chrono::steady_clock::time_point at(ClockTime when) const;

 private:
  std::chrono::steady_clock::time_point start_;
};

class VirtualClock final : public Clock {
 public:
  ClockTime now() override;
  void sleep_until(ClockTime when) override;  // jumps there at once, never back
  void advance(ClockTime by);

 private:
  std::atomic<std::int64_t> now_ns_{0};  // a test thread may read it too
};

// The clock all timing services use: the real one unless another is
// installed; nullptr brings the real one back. A clock that is not the real
// one gets no note player thread: whoever waits on the note queue plays the
// notes that are due against that clock.
Clock& program_clock();
void set_program_clock(Clock* clock);

// The PC clock: 1193182 / 65536 ticks per second; the note timer divides a
// tick into 32 units. Conversions are exact, so no error builds up over a
// long run.
constexpr std::int64_t timer_hz = 1193182;
constexpr std::int64_t ticks_divisor = 65536;
constexpr std::int64_t units_per_tick = 32;

std::int64_t ticks_at(ClockTime t);  // whole ticks elapsed at t
std::int64_t units_at(ClockTime t);  // whole 1/32-tick units elapsed at t
ClockTime time_of_tick(std::int64_t tick);  // first instant at which ticks_at() >= tick
ClockTime time_of_unit(std::int64_t unit);
std::int64_t first_unit_from(ClockTime t);  // the first unit that begins at or after t
