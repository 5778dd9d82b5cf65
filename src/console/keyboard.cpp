#include "console/keyboard.h"

#include <condition_variable>
#include <deque>
#include <mutex>

namespace {

struct KeyBuffer {
  std::mutex mutex;
  std::condition_variable arrived;
  std::deque<std::string> keys;
  EmptyPollWait empty_wait;
};

KeyBuffer& buffer() {
  static KeyBuffer the_buffer;
  return the_buffer;
}

bool take(std::string& key) {
  KeyBuffer& b = buffer();
  std::lock_guard lock(b.mutex);
  if (b.keys.empty()) return false;
  key = std::move(b.keys.front());
  b.keys.pop_front();
  return true;
}

}  // namespace

std::string poll_key() {
  std::string key;
  if (take(key)) return key;
  EmptyPollWait wait;
  {
    std::lock_guard lock(buffer().mutex);
    wait = buffer().empty_wait;
  }
  if (wait)
    wait();
  else
    wait_for_key(std::chrono::milliseconds(1));
  take(key);
  return key;
}

void push_key(std::string key_text) {
  KeyBuffer& b = buffer();
  {
    std::lock_guard lock(b.mutex);
    b.keys.push_back(std::move(key_text));
  }
  b.arrived.notify_all();
}

std::string scan_key(char scan_code) { return std::string{'\0', scan_code}; }

void set_empty_poll_wait(EmptyPollWait wait) {
  std::lock_guard lock(buffer().mutex);
  buffer().empty_wait = std::move(wait);
}

void wait_for_key(std::chrono::microseconds limit) {
  KeyBuffer& b = buffer();
  std::unique_lock lock(b.mutex);
  b.arrived.wait_for(lock, limit, [&] { return !b.keys.empty(); });
}

bool key_waiting() {
  std::lock_guard lock(buffer().mutex);
  return !buffer().keys.empty();
}

void clear_keyboard() {
  std::lock_guard lock(buffer().mutex);
  buffer().keys.clear();
}
