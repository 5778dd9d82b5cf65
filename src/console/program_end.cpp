#include "console/program_end.h"

#include "console/graphics.h"
#include "console/screen_model.h"
#include "console/sound.h"

void end_program() {
  finish_notes();
  if (snapshot_screen().mode != ScreenMode::TextMode) set_screen_mode(ScreenMode::TextMode);
  {
    std::lock_guard lock(console().mutex);
    ScreenModel& m = console().model;
    const ScreenModel at_start{};
    m.cursor_visible = at_start.cursor_visible;
    m.cursor_shape = at_start.cursor_shape;
    ++m.version;
  }
  throw ProgramEnded{0};
}

int run_until_end(const std::function<void()>& program) {
  try {
    program();
  } catch (const ProgramEnded& ended) {
    return ended.status;
  }
  return 0;
}
