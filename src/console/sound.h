// The note queue that paces the chart animation. The speaker is silent by
// design: notes are only measured pauses.
#pragma once

void tone(int frequency, double duration_ticks);
void delay(double seconds);

// Blocks until every queued note has played and the player is off again.
void finish_notes();
