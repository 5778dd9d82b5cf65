/*
 * Copies or resets the one shared console's screen under its mutex.
 */
#include "console/screen_model.h"

Console& console() {
  static Console the_console;
  return the_console;
}

ScreenModel snapshot_screen() {
  // Held until the returned copy is complete.
  std::lock_guard lock(console().mutex);
  return console().model;
}

void reset_console() {
  std::lock_guard lock(console().mutex);
  console().model = ScreenModel{};
}
