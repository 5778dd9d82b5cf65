/*
 * Returns sound, keyboard and screen to their start state in turn.
 */
#include "console/testing.h"

void reset_console_for_test() {
  reset_sound();
  clear_keyboard();
  reset_screen();
}
