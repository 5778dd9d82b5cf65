// The real clock's sleep where the C library sleeps to an absolute deadline.
#include <cerrno>
#include <ctime>

#include "console/runtime/clock.h"

// An absolute deadline on CLOCK_MONOTONIC (steady_clock's clock on Linux):
// a late wake-up never shifts the next deadline.
void SteadyClock::sleep_until(ClockTime when) {
  const auto deadline = at(when).time_since_epoch();
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(deadline);
  timespec ts{};
  ts.tv_sec = static_cast<std::time_t>(seconds.count());
  ts.tv_nsec = static_cast<long>((deadline - seconds).count());
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) == EINTR) {
  }
}
