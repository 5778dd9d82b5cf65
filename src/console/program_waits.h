// How the program's thread waits when it has to wait for its front-end.
//
// A front-end that runs the program on a thread of its own (ProgramRunner)
// needs nothing from here: poll_key then sleeps on the key buffer until a key
// arrives, and the timing services sleep on the real clock. A front-end that
// runs the program on the thread of its own event loop (a web page) installs
// waits that give control back to that loop; the tests install a virtual
// clock and a key wait that reports the program idle.
#pragma once

#include <functional>

#include "console/clock.h"

// What poll_key does with an empty buffer: it calls `wait` and then looks
// once more, answering empty if still no key is there. A wait may throw
// ProgramStopped to end the program. nullptr brings back the default wait:
// until a key arrives, or until stop_waiting_for_keys.
using KeyWait = std::function<void()>;
void set_key_wait(KeyWait wait);

// The clock all timing services use; nullptr brings the real one back. A
// clock that is not the real one gets no note player thread: whoever waits
// on the note queue plays the notes that are due against that clock.
void set_program_clock(Clock* clock);

// For the program runner: from now on the default key wait, and every
// poll_key after it, throw ProgramStopped; allow_waiting_for_keys undoes it.
void stop_waiting_for_keys();
void allow_waiting_for_keys();
