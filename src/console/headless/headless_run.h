// Runs the program (or any function using the console) on its own thread in
// virtual time, for tests: the test types keys, waits until the program
// blocks on an empty keyboard, and reads the screen.
#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "console/program_runner.h"
#include "console/runtime/clock.h"
#include "console/screen/picture.h"
#include "console/screen/screen_model.h"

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
  // The exit status once ended (-1 while it still runs); an exception that
  // escaped the program is thrown again here.
  int status();

  ScreenModel screen() const;

 private:
  void wait_for_key();

  VirtualClock virtual_clock_;
  std::mutex mutex_;
  std::condition_variable changed_;
  bool idle_ = false;
  bool ended_ = false;
  bool stop_ = false;
  std::optional<ProgramRunner> runner_;
};

// The picture on the screen once `program`, run headless in virtual time,
// waits for a key after `keys` are typed (each byte one key: "\r" is Enter).
Picture picture_after_keys(std::function<void()> program, std::string_view keys);
