// The screen as text in the page, for assistive technology: the hidden
// mirror follows every change of the screen's text; the live region speaks
// only when the program has come to rest waiting for a key, so a screen
// drawn step by step (the rising bars) is said once, complete.
#pragma once

#include <cstdint>
#include <string>

#include "console/screen/screen_model.h"
#include "console/web/screen_reading.h"

class PageMirror {
 public:
  // `screen` as the page shows it now; `at_rest`: the program waits for a
  // key with all of it drawn.
  void follow(const ScreenModel& screen, bool at_rest);

 private:
  std::uint64_t read_version_ = ~std::uint64_t{0};
  std::uint64_t said_version_ = ~std::uint64_t{0};
  ScreenReading reading_;
  ScreenReading said_;
  std::string description_;
};
