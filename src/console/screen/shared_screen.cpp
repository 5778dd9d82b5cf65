#include "console/screen/shared_screen.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "console/screen/screen_feed.h"
#include "console/screen/testing.h"

namespace {

struct SharedScreen {
  std::mutex mutex;
  ScreenModel model;
  std::vector<ScreenFeed*> feeds;
  // The version the screen had when the program last began to wait for a key.
  std::uint64_t rest_version = ~std::uint64_t{0};
};

// Made at first use, not kept as a ready-made image: the model's defaults
// are not all zero, so a constant-initialised static would put its whole
// pixel plane into the binary's data section. Never destroyed: a front-end
// thread may still take the screen while the process exits.
SharedScreen& shared() {
  static SharedScreen& screen = *new SharedScreen;
  return screen;
}

}  // namespace

ScreenChange::ScreenChange() : lock_(shared().mutex), model_(shared().model) {}

ScreenChange::~ScreenChange() {
  if (cancelled_) return;
  ++model_.version;
  for (ScreenFeed* feed : shared().feeds) {
    if (!feed->armed_) continue;
    feed->armed_ = false;
    if (feed->wake_) feed->wake_();
  }
}

void screen_at_rest() {
  std::lock_guard lock(shared().mutex);
  const std::uint64_t version = shared().model.version;
  if (shared().rest_version == version) return;
  shared().rest_version = version;
  for (ScreenFeed* feed : shared().feeds) {
    if (feed->taken_version_ == version) continue;
    feed->armed_ = false;
    if (feed->wake_) feed->wake_();
  }
}

bool ScreenFeed::at_rest() const {
  std::lock_guard lock(shared().mutex);
  return shared().rest_version == shared().model.version;
}

ScreenFeed::ScreenFeed(std::function<void()> wake) : wake_(std::move(wake)) {
  std::lock_guard lock(shared().mutex);
  taken_version_ = shared().model.version;
  shared().feeds.push_back(this);
}

ScreenFeed::~ScreenFeed() {
  std::lock_guard lock(shared().mutex);
  std::erase(shared().feeds, this);
}

bool ScreenFeed::take_if_changed(ScreenModel& copy) {
  std::lock_guard lock(shared().mutex);
  armed_ = true;
  if (shared().model.version == taken_version_) return false;
  copy = shared().model;
  taken_version_ = copy.version;
  return true;
}

void ScreenFeed::take(ScreenModel& copy) {
  std::lock_guard lock(shared().mutex);
  armed_ = true;
  copy = shared().model;
  taken_version_ = copy.version;
}

ScreenModel snapshot_screen() {
  std::lock_guard lock(shared().mutex);
  return shared().model;
}

void reset_screen() {
  std::lock_guard lock(shared().mutex);
  // Counted as a change, so feeds of the next run never mistake the fresh
  // screen for one they have already shown.
  const std::uint64_t version = shared().model.version;
  shared().model = ScreenModel{};
  shared().model.version = version + 1;
}
