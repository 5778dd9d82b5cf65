// A wake-up for front-ends that sleep in poll() (see screen_feed.h): a
// descriptor that poll() sees readable once woken, until cleared. Clear it
// before the take that follows, so a change after that take wakes again.
#pragma once

class WakeFd {
 public:
  WakeFd();
  ~WakeFd();
  WakeFd(const WakeFd&) = delete;
  WakeFd& operator=(const WakeFd&) = delete;

  int fd() const { return fd_; }
  // From any thread, and from a signal handler.
  void wake() const;
  void clear() const;

 private:
  int fd_;
};
