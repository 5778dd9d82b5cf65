// The pause. It only reads the clock: keys typed meanwhile stay buffered.
#include <cstdint>

#include "console/numbers/extended_float.h"
#include "console/runtime/clock.h"
#include "console/sound.h"

namespace {

// Ticks per second as the pause counts them, slightly below the clock's
// own rate; exact in a double.
constexpr double delay_ticks_per_second = 18.20648193359375;

// A negative pause ends at once, as a pause of no ticks does; some 3.7 years
// of ticks is the most, which keeps the deadline far inside the clock's range.
constexpr std::int64_t max_delay_ticks = std::int64_t{1} << 31;

}  // namespace

void delay(double seconds) {
  // The product in the working format, rounded to the nearest tick count,
  // ties to even.
  const ExtendedFloat ticks_exact = ExtendedFloat(seconds) * delay_ticks_per_second;
  const std::int64_t ticks = ticks_exact.to_integer_clamped(0, max_delay_ticks);
  Clock& clock = program_clock();
  // n changes of the tick count: the first may come at once.
  clock.sleep_until(time_of_tick(ticks_at(clock.now()) + ticks));
}
