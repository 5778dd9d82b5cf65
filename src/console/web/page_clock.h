// The program's clock in the page: the browser's steady clock
// (performance.now), and sleeps that hand the page back to the browser
// until their deadline, so the single page thread keeps drawing and taking
// keys meanwhile.
#pragma once

#include "console/runtime/clock.h"

class PageClock final : public Clock {
 public:
  PageClock();
  ClockTime now() override;
  void sleep_until(ClockTime when) override;

 private:
  double start_ms_;
};
