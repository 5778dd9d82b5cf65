// The one screen of the program, for the console's own services. A service
// changes it inside a ScreenChange, which holds the screen's lock, so no
// front-end ever copies half of a change; the change is counted, and every
// feed waiting for one is woken, when the ScreenChange ends.
#pragma once

#include <mutex>

#include "console/screen/screen_model.h"

class ScreenChange {
 public:
  ScreenChange();
  ~ScreenChange();
  ScreenChange(const ScreenChange&) = delete;
  ScreenChange& operator=(const ScreenChange&) = delete;

  ScreenModel& model() { return model_; }
  // Nothing was changed after all: no feed is told.
  void cancel() { cancelled_ = true; }

 private:
  std::unique_lock<std::mutex> lock_;
  ScreenModel& model_;
  bool cancelled_ = false;
};

// The program waits for a key: what it drew so far is all it draws for now.
// Feeds with a change not yet taken are woken (again), so a front-end that
// is letting a burst of changes settle can show it at once.
void screen_at_rest();
