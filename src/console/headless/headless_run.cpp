/*
 * Couples the program's thread and the test's thread through one mutex and one condition variable.
 * The program marks itself idle in wait_for_key, and the test wakes it with press or waits for it
 * in wait_until_idle. The clock and key wait are set for the whole console, so two runs must not
 * overlap.
 */
#include "console/headless/headless_run.h"

#include "console/keyboard.h"
#include "console/program_end.h"
#include "console/testing.h"

// Only a reference to virtual_clock_ is passed here; the other constructor builds the members
// before its body uses it.
HeadlessRun::HeadlessRun(std::function<void()> program) : HeadlessRun(std::move(program), virtual_clock_) {}

HeadlessRun::HeadlessRun(std::function<void()> program, Clock& clock) {
  reset_console_for_test();
  set_program_clock(&clock);
  set_key_wait([this] { wait_for_key(); });
  runner_.emplace(std::move(program), [this] {
    std::lock_guard lock(mutex_);
    ended_ = true;
    changed_.notify_all();
  });
}

HeadlessRun::~HeadlessRun() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
    changed_.notify_all();
  }
  // The lock is released by now, as a program waiting for a key needs it to wake and throw
  // ProgramStopped. The hooks stay until the runner is gone.
  runner_.reset();
  set_key_wait(nullptr);
  set_program_clock(nullptr);
  reset_console_for_test();
}

// Marks the program idle under the same lock that press() takes to push a
// key, so a test never sees it idle with its key not yet taken.
void HeadlessRun::wait_for_key() {
  std::unique_lock lock(mutex_);
  idle_ = true;
  changed_.notify_all();
  changed_.wait(lock, [this] { return stop_ || key_waiting(); });
  idle_ = false;
  if (stop_) throw ProgramStopped{};
}

void HeadlessRun::type(std::string_view characters) {
  for (char c : characters) press(std::string(1, c));
}

void HeadlessRun::press(const std::string& key_text) {
  std::lock_guard lock(mutex_);
  push_key(key_text);
  idle_ = false;
  changed_.notify_all();
}

void HeadlessRun::wait_until_idle() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return ended_ || (idle_ && !key_waiting()); });
}

bool HeadlessRun::ended() {
  std::lock_guard lock(mutex_);
  return ended_;
}

int HeadlessRun::status() {
  wait_until_idle();
  if (!ended()) return -1;
  // A program that ended without a status also gives -1.
  return runner_->wait().value_or(-1);
}

ScreenModel HeadlessRun::screen() const { return snapshot_screen(); }

Picture picture_after_keys(std::function<void()> program, std::string_view keys) {
  HeadlessRun run(std::move(program));
  run.type(keys);
  run.wait_until_idle();
  Picture picture{};
  render_picture(run.screen(), picture);
  return picture;
}
