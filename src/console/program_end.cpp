#include "console/program_end.h"

#include "console/graphics.h"
#include "console/screen/shared_screen.h"
#include "console/sound.h"

void end_program() {
  finish_notes();
  bool in_graphics_mode;
  {
    ScreenChange change;
    ScreenModel& m = change.model();
    // The cursor the console had at start; the front-end gives the real
    // terminal or window back on top of this.
    m.cursor_visible = false;
    m.cursor_shape = CursorShape{};
    in_graphics_mode = m.mode == ScreenMode::GraphicsMode;
  }
  // The program started in text mode; going back blanks the screen.
  if (in_graphics_mode) set_screen_mode(ScreenMode::TextMode);
  throw ProgramEnded{0};
}
