#include "console/testing.h"

#include "console/program_waits.h"

void reset_console_for_test() {
  reset_sound();
  clear_keyboard();
  // A runner stopped in an earlier test leaves poll_key refusing to answer.
  allow_waiting_for_keys();
  reset_screen();
}
