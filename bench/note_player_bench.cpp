// Real-time figures of the note player and the pause. The chart's run:
// 201 calls of tone(32767, 0.4) from an idle player, then the wait for the
// queue to play out; then delay(1) from several phases of a tick. Prints
// how far the real clock and the player thread stray from the exact times.
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "console/runtime/clock.h"
#include "console/sound.h"
#include "console/testing.h"

namespace {

// One call for each bar level of the chart, y = 349 down to 149.
constexpr int calls = 201;
constexpr std::int64_t note_units = 13;
// The notes that fit without waiting for one to end: those in the queue plus the one playing.
constexpr std::size_t waiting_and_playing = NotePlayer::queue_capacity + 1;

double ms(ClockTime t) { return static_cast<double>(t.count()) / 1e6; }
double s(ClockTime t) { return static_cast<double>(t.count()) / 1e9; }

// Counts the whole process, so the player thread's work is included.
ClockTime cpu_time() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return std::chrono::seconds(ts.tv_sec) + std::chrono::nanoseconds(ts.tv_nsec);
}

void note_queue_run(Clock& clock) {
  std::vector<ClockTime> returned;
  const ClockTime cpu_before = cpu_time();
  const ClockTime called = clock.now();
  for (int call = 0; call < calls; ++call) {
    tone(32767, 0.4);
    returned.push_back(clock.now());
  }
  // Read before finish_notes drains the queue; a player on schedule has ended 201 -
  // waiting_and_playing notes here.
  const std::int64_t ended_at_last_return = note_timing().notes_ended;
  finish_notes();
  const ClockTime wall = clock.now() - called;
  const ClockTime cpu = cpu_time() - cpu_before;
  const NoteTiming timing = note_timing();

  // The player started at the tick the first call waited for.
  const std::int64_t start_unit = ticks_at(returned.front()) * units_per_tick;
  // The nominal length is 201 * 13 = 2613 units, measured from the same start as the real one.
  const ClockTime nominal = time_of_unit(start_unit + calls * note_units) - time_of_unit(start_unit);
  const ClockTime played = timing.last_end - returned.front();

  ClockTime return_late_sum{};
  ClockTime return_late_worst{};
  // Once the queue is full, a call returns only when a note ends and frees a place. The first such
  // call, i = waiting_and_playing, is due after one note, 13 units from the start; the next is due
  // at 26.
  for (std::size_t i = waiting_and_playing; i < returned.size(); ++i) {
    const auto notes_ended = static_cast<std::int64_t>(i + 1 - waiting_and_playing);
    const ClockTime late = returned[i] - time_of_unit(start_unit + notes_ended * note_units);
    return_late_sum += late;
    return_late_worst = std::max(return_late_worst, late);
  }
  // The means divide by this count and the subtraction is unsigned, so the queue must hold fewer
  // than 200 notes.
  const auto paced_returns = static_cast<std::int64_t>(returned.size() - waiting_and_playing);

  std::printf("201 x tone(32767, 0.4) from idle, then finish_notes\n");
  std::printf("  first call waited for the tick:   %.3f ms\n", ms(returned.front() - called));
  std::printf("  notes played for:                 %.6f s (nominal %.6f s, %+.4f %%)\n", s(played), s(nominal),
              100.0 * (s(played) - s(nominal)) / s(nominal));
  std::printf("  notes ended when last call returned: %lld\n", static_cast<long long>(ended_at_last_return));
  std::printf("  note ends carried out:            %lld, late by mean %.1f us, worst %.1f us\n",
              static_cast<long long>(timing.notes_ended),
              static_cast<double>(timing.total_lateness.count()) / 1e3 / static_cast<double>(timing.notes_ended),
              static_cast<double>(timing.worst_lateness.count()) / 1e3);
  std::printf("  blocked calls returned late by:   mean %.1f us, worst %.1f us (%lld calls)\n",
              static_cast<double>(return_late_sum.count()) / 1e3 / static_cast<double>(paced_returns),
              static_cast<double>(return_late_worst.count()) / 1e3, static_cast<long long>(paced_returns));
  std::printf("  wall %.3f s, process CPU %.3f ms (%.2f %% of one core)\n", s(wall), ms(cpu),
              100.0 * s(cpu) / s(wall));
}

// delay(1) comes to 18.206 ticks, rounded to 18, and sleeps until the 18th tick change. That takes
// 18 ticks of about 54.9 ms when started on a change, and little more than 17 when started just
// before one, hence the printed window.
void delay_runs(Clock& clock) {
  std::printf("delay(1), from different phases of a tick (window 0.9337-0.9887 s)\n");
  const ClockTime cpu_before = cpu_time();
  const ClockTime began = clock.now();
  // Each delay ends on a tick change, so from the second run on the offsets 12, 21, 30, 39 and 48
  // ms are the phases themselves, all within one tick.
  for (int run = 0; run < 6; ++run) {
    // Move to a different point within a tick before each run.
    clock.sleep_until(clock.now() + std::chrono::milliseconds(9 * run + 3));
    const ClockTime start = clock.now();
    const std::int64_t start_tick = ticks_at(start);
    delay(1);
    const ClockTime end = clock.now();
    std::printf("  phase %5.1f ms: %.6f s, %lld tick changes\n", ms(start - time_of_tick(start_tick)), s(end - start),
                static_cast<long long>(ticks_at(end) - start_tick));
  }
  const ClockTime cpu = cpu_time() - cpu_before;
  std::printf("  process CPU %.3f ms over %.3f s\n", ms(cpu), s(clock.now() - began));
}

}  // namespace

int main() {
  Clock& clock = program_clock();
  // Runs first because it needs an idle player; it drains the queue before returning.
  note_queue_run(clock);
  delay_runs(clock);
}
