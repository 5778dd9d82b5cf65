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

#include "console/runtime/clock.h"

// What poll_key does with an empty buffer: it calls `wait` and then looks
// once more, answering empty if still no key is there. A wait may throw
// ProgramStopped to end the program. nullptr brings back the default wait:
// until a key arrives, or until stop_waiting_for_keys.
using KeyWait = std::function<void()>;
void set_key_wait(KeyWait wait);

// The clock the timing services sleep on is installed with
// set_program_clock (clock.h).

// For the program runner: from now on the default key wait, and every
// poll_key after it, throw ProgramStopped; allow_waiting_for_keys undoes it.
void stop_waiting_for_keys();
void allow_waiting_for_keys();
