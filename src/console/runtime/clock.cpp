#include "console/runtime/clock.h"

#include <cstdint>
#include <numeric>

namespace {

// A unit lasts ns_per_unit_numerator / ns_per_unit_denominator ns, in
// lowest terms. ns x timer_hz would overflow 64 bits after about two hours:
// the conversions split off whole multiples of the fraction's numerator
// first, so every product stays below the two terms' product, and are exact
// for any time a clock can show.
constexpr std::int64_t common_factor = std::gcd(timer_hz, ticks_divisor / units_per_tick * 1'000'000'000);
constexpr std::int64_t ns_per_unit_denominator = timer_hz / common_factor;
constexpr std::int64_t ns_per_unit_numerator = ticks_divisor / units_per_tick * 1'000'000'000 / common_factor;
static_assert(ns_per_unit_numerator <= INT64_MAX / ns_per_unit_denominator);

// a = quotient x b + remainder with 0 <= remainder < b, for b > 0.
struct FloorDivision {
  std::int64_t quotient, remainder;
};
constexpr FloorDivision floor_divided(std::int64_t a, std::int64_t b) {
  const std::int64_t remainder = a % b;
  return remainder < 0 ? FloorDivision{a / b - 1, remainder + b} : FloorDivision{a / b, remainder};
}

// Never destroyed: the note player's thread may still read it while the
// process exits.
SteadyClock& real_clock() {
  static SteadyClock& clock = *new SteadyClock;
  return clock;
}

std::atomic<Clock*> installed_clock{nullptr};

// The real clock counts from program start, not from its first use.
[[maybe_unused]] const Clock& started_at_program_start = real_clock();

}  // namespace

SteadyClock::SteadyClock() : start_(std::chrono::steady_clock::now()) {}

ClockTime SteadyClock::now() { return std::chrono::steady_clock::now() - start_; }

std::chrono::steady_clock::time_point SteadyClock::at(ClockTime when) const { return start_ + when; }

ClockTime VirtualClock::now() { return ClockTime{now_ns_.load()}; }

void VirtualClock::sleep_until(ClockTime when) {
  std::int64_t current = now_ns_.load();
  while (current < when.count() && !now_ns_.compare_exchange_weak(current, when.count())) {
  }
}

void VirtualClock::advance(ClockTime by) { now_ns_ += by.count(); }

Clock& program_clock() {
  Clock* installed = installed_clock.load();
  return installed != nullptr ? *installed : real_clock();
}

void set_program_clock(Clock* clock) { installed_clock.store(clock); }

std::int64_t units_at(ClockTime t) {
  const auto [whole, rest] = floor_divided(t.count(), ns_per_unit_numerator);
  return whole * ns_per_unit_denominator + rest * ns_per_unit_denominator / ns_per_unit_numerator;
}

std::int64_t ticks_at(ClockTime t) { return units_at(t) / units_per_tick; }

ClockTime time_of_unit(std::int64_t unit) {
  const auto [whole, rest] = floor_divided(unit, ns_per_unit_denominator);
  return ClockTime{whole * ns_per_unit_numerator +
                   (rest * ns_per_unit_numerator + ns_per_unit_denominator - 1) / ns_per_unit_denominator};
}

ClockTime time_of_tick(std::int64_t tick) { return time_of_unit(tick * units_per_tick); }

std::int64_t first_unit_from(ClockTime t) {
  const std::int64_t unit = units_at(t);
  return time_of_unit(unit) == t ? unit : unit + 1;
}
