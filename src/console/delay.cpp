// The pause. It only reads the clock: keys typed meanwhile stay buffered.
#include <cmath>

#include "console/clock.h"
#include "console/sound.h"

namespace {

// Ticks per second as the pause counts them, slightly below the clock's
// own rate.
constexpr long double delay_ticks_per_second = 18.20648193359375L;

}  // namespace

void delay(double seconds) {
  // llrint rounds to nearest, ties to even (the default rounding mode).
  const std::int64_t ticks = std::llrint(seconds * delay_ticks_per_second);
  Clock& clock = program_clock();
  // n changes of the tick count: the first may come at once.
  clock.sleep_until(time_of_tick(ticks_at(clock.now()) + ticks));
}
