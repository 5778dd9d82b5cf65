// The note queue that paces the chart animation. The speaker is silent by
// design: notes are only measured pauses.
#pragma once

#include <cstdint>

#include "console/clock.h"
#include "console/note_player.h"

void tone(int frequency, double duration_ticks);
void delay(double seconds);

// Blocks until every queued note has played and the player is off again.
void finish_notes();

// Drops all notes and returns the player to idle (between test runs, and
// after installing a different program clock).
void reset_sound();

// For tests and benchmarks: the player's state as of now, and how late the
// player switched from note to note against the units they were due.
PlayerState note_player_state();

struct NoteTiming {
  std::int64_t notes_ended = 0;
  ClockTime total_lateness{};
  ClockTime worst_lateness{};
  ClockTime last_end{};  // when the last note ending was carried out
};
NoteTiming note_timing();
