// Hooks for the tests and benchmarks into the one shared screen (the others
// are in console/testing.h); the program and its front-ends never use them.
#pragma once

#include "console/screen/screen_model.h"

// A copy of the screen as it is now, changed or not.
ScreenModel snapshot_screen();

// The screen as at program start, between runs.
void reset_screen();
