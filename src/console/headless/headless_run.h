// Runs the program (or any function using the console) on its own thread in
// virtual time, for tests: the test types keys, waits until the program
// blocks on an empty keyboard, and reads the screen model.
#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "console/clock.h"
#include "console/screen_model.h"

// Fresh console, keyboard and note player, as at program start.
void reset_console_for_test();

class HeadlessRun {
 public:
  explicit HeadlessRun(std::function<void()> program);
  // With a clock of the caller's (benchmarks use real time).
  HeadlessRun(std::function<void()> program, Clock& clock);
  ~HeadlessRun();
  HeadlessRun(const HeadlessRun&) = delete;
  HeadlessRun& operator=(const HeadlessRun&) = delete;

  // Each byte becomes one key with that character code.
  void type(std::string_view characters);
  // One key given as its key text (for keys without a character: scan_key).
  void press(const std::string& key_text);

  // Returns once the program polls an empty keyboard, or has ended.
  void wait_until_idle();
  bool ended();
  int status();  // exit status once ended

  ScreenModel screen() const { return snapshot_screen(); }

 private:
  void empty_poll_wait();

  VirtualClock virtual_clock_;
  std::mutex mutex_;
  std::condition_variable changed_;
  bool idle_ = false;
  bool ended_ = false;
  bool stop_ = false;
  int status_ = -1;
  std::thread thread_;
};
