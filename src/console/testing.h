// Hooks for the tests and benchmarks only; the program and its front-ends
// never use them.
#pragma once

#include <cstddef>

#include "console/program_waits.h"
#include "console/runtime/note_player.h"
#include "console/screen/testing.h"

// Console, keyboard and note player as at program start, between runs.
void reset_console_for_test();
void clear_keyboard();
// Drops all notes and returns the player to idle (also after installing a
// different program clock).
void reset_sound();

bool key_waiting();

// The note player's state as of now, and how late it switched from note to
// note against the units they were due.
PlayerState note_player_state();

struct NoteTiming {
  std::int64_t notes_ended = 0;
  ClockTime total_lateness{};
  ClockTime worst_lateness{};
  ClockTime last_end{};  // when the last note ending was carried out
  std::size_t most_waiting = 0;  // notes waiting at once besides the one playing
};
NoteTiming note_timing();
