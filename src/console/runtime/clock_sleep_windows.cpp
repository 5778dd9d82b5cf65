// The real clock's sleep on Windows, which has no absolute monotonic sleep
// (mingw's clock_nanosleep refuses TIMER_ABSTIME on CLOCK_MONOTONIC and
// returns at once): a waitable timer is set for what is left until the
// deadline, as often as it wakes early, so a late wake-up never shifts the
// next deadline either.
#include <windows.h>

#include "console/runtime/clock.h"

namespace {

#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
#define CREATE_WAITABLE_TIMER_HIGH_RESOLUTION 0x00000002
#endif

// One timer per sleeping thread, made at its first sleep. A high-resolution
// timer wakes within a fraction of a millisecond; Windows before 10 (1803)
// offers only the ordinary one, which wakes on the system's timer tick.
class SleepTimer {
 public:
  SleepTimer()
      : handle_(CreateWaitableTimerExW(nullptr, nullptr, CREATE_WAITABLE_TIMER_HIGH_RESOLUTION, TIMER_ALL_ACCESS)) {
    if (handle_ == nullptr) handle_ = CreateWaitableTimerExW(nullptr, nullptr, 0, TIMER_ALL_ACCESS);
  }
  ~SleepTimer() {
    if (handle_ != nullptr) CloseHandle(handle_);
  }
  SleepTimer(const SleepTimer&) = delete;
  SleepTimer& operator=(const SleepTimer&) = delete;

  void sleep_for(std::chrono::nanoseconds left) {
    // Relative times are negative, in units of 100 ns, rounded up so the
    // timer never fires before the deadline.
    LARGE_INTEGER due;
    due.QuadPart = -((left.count() + 99) / 100);
    if (handle_ != nullptr && SetWaitableTimer(handle_, &due, 0, nullptr, nullptr, FALSE)) {
      WaitForSingleObject(handle_, INFINITE);
    } else {
      Sleep(static_cast<DWORD>(std::chrono::ceil<std::chrono::milliseconds>(left).count()));
    }
  }

 private:
  HANDLE handle_;
};

}  // namespace

void SteadyClock::sleep_until(ClockTime when) {
  thread_local SleepTimer timer;
  const auto deadline = at(when);
  for (auto now = std::chrono::steady_clock::now(); now < deadline; now = std::chrono::steady_clock::now())
    timer.sleep_for(deadline - now);
}
