// Everything the terminal shows of the console: the cells through the canvas,
// and the graphics screen's drawing either in block characters or, where the
// terminal shows images, as real pixels with black cells and the printed
// text. Pure: it returns bytes and writes nothing itself.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "console/screen/screen_model.h"
#include "console/terminal/drawing/canvas.h"
#include "console/terminal/drawing/view.h"
#include "console/terminal/images/image_screen.h"

class TerminalPicture {
 public:
  TerminalPicture(CanvasStyle style, const BlockRules& blocks);

  // Images of that kind from now on, or blocks without one. The next
  // update redraws everything.
  void use_images(std::optional<ImageMode> mode);
  bool uses_images() const { return image_.has_value(); }

  // Colours of that depth from now on. The next update redraws everything.
  void use_colour_depth(ColourDepth depth) {
    canvas_.set_colour_depth(depth);
    forget();
  }

  // Bytes that show `model` on a terminal of `rows` x `columns`. `whole`:
  // clear and draw everything, as after a mode switch. Where the console
  // cannot be shown there, a notice instead (written once).
  std::string update(const ScreenModel& model, int rows, int columns, bool whole);

  // Bytes that ask the terminal `question` where nothing it may print of it
  // stays on the screen.
  std::string ask(std::string_view question) {
    return notice_shown_ ? std::string(question) : canvas_.ask(question);
  }

  // Where the shell's next line should go once the program ends.
  std::string leave() const { return notice_shown_ ? std::string() : canvas_.leave(); }

  // The notice stands instead of the console.
  bool notice_shown() const { return notice_shown_; }

  // The terminal's contents are unknown (it was used by someone else).
  void forget();

 private:
  // Bytes that take the images away, if any are shown.
  std::string clear_images();

  TerminalCanvas canvas_;
  ScreenViewer viewer_;
  std::optional<ImageScreen> image_;
  bool image_shown_ = false;
  bool notice_shown_ = false;
};
