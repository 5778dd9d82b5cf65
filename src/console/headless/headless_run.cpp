#include "console/headless/headless_run.h"

#include "console/keyboard.h"
#include "console/program_end.h"
#include "console/sound.h"

namespace {
// Unwinds an unfinished program when its test is over.
struct StopRun {};
}  // namespace

void reset_console_for_test() {
  reset_sound();
  clear_keyboard();
  reset_console();
}

HeadlessRun::HeadlessRun(std::function<void()> program) : HeadlessRun(std::move(program), virtual_clock_) {}

HeadlessRun::HeadlessRun(std::function<void()> program, Clock& clock) {
  reset_console_for_test();
  set_program_clock(&clock);
  set_empty_poll_wait([this] { empty_poll_wait(); });
  thread_ = std::thread([this, program = std::move(program)] {
    int status = -1;
    try {
      status = run_until_end(program);
    } catch (const StopRun&) {
    }
    std::lock_guard lock(mutex_);
    ended_ = true;
    status_ = status;
    changed_.notify_all();
  });
}

HeadlessRun::~HeadlessRun() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
    changed_.notify_all();
  }
  thread_.join();
  set_empty_poll_wait(nullptr);
  set_program_clock(nullptr);
  reset_console_for_test();
}

void HeadlessRun::empty_poll_wait() {
  std::unique_lock lock(mutex_);
  idle_ = true;
  changed_.notify_all();
  changed_.wait(lock, [this] { return stop_ || key_waiting(); });
  idle_ = false;
  if (stop_) throw StopRun{};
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
  std::lock_guard lock(mutex_);
  return status_;
}
