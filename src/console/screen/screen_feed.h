// How a front-end follows the console's screen, whatever presents it: it
// takes a consistent copy of the screen when it has changed, and between
// changes it sleeps on a wake-up of its own choosing, together with its own
// events: a descriptor in poll() (WakeFd, wake_fd.h), an event pushed into
// its event queue, or nothing at all for a front-end that looks only when it
// is called.
//
//   WakeFd changed;
//   ScreenFeed feed([&] { changed.wake(); });
//   loop: poll() on changed.fd() and the front-end's own descriptors;
//         when changed.fd() is readable: changed.clear(), then
//         if (feed.take_if_changed(copy)) present(copy);
//
// A feed wakes once per take: however often the program changes the screen
// before the front-end takes its next copy, it is woken only once, so a busy
// program costs a sleeping front-end one wake-up per frame at most.
#pragma once

#include <cstdint>
#include <functional>

#include "console/screen/screen_model.h"

class ScreenFeed {
 public:
  // `wake` runs on the thread that changes the screen, at the first change
  // after the feed was made and after each take, with the screen's lock held:
  // it must only signal (write a descriptor, push an event), never wait and
  // never use the console. Without one the feed only answers takes.
  explicit ScreenFeed(std::function<void()> wake = nullptr);
  ~ScreenFeed();
  ScreenFeed(const ScreenFeed&) = delete;
  ScreenFeed& operator=(const ScreenFeed&) = delete;

  // Copies the screen into `copy` and returns true if it changed since the
  // last take (or since the feed was made); returns false and leaves `copy`
  // alone otherwise. Either way the wake-up is armed for the next change.
  bool take_if_changed(ScreenModel& copy);
  // Copies the screen as it is now and arms the wake-up.
  void take(ScreenModel& copy);

  // True while the program waits for a key and has not changed the screen
  // since it began to: a copy taken now is the whole of what it drew. The
  // feed is woken when the program comes to rest with a change it has not
  // taken, so a front-end can hold a frame back for a moment after a change
  // and still show the rest at once.
  bool at_rest() const;

 private:
  friend class ScreenChange;
  friend void screen_at_rest();
  std::function<void()> wake_;
  std::uint64_t taken_version_ = 0;
  bool armed_ = true;
};
