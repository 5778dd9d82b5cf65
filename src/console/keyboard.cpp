#include "console/keyboard.h"

#include <chrono>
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

std::string pop_oldest(KeyBuffer& b) {
  std::string key = std::move(b.keys.front());
  b.keys.pop_front();
  return key;
}

}  // namespace

std::string poll_key() {
  KeyBuffer& b = buffer();
  std::unique_lock lock(b.mutex);
  if (!b.keys.empty()) return pop_oldest(b);
  if (b.empty_wait) {
    const EmptyPollWait wait = b.empty_wait;
    lock.unlock();
    wait();
    lock.lock();
  } else {
    b.arrived.wait_for(lock, std::chrono::milliseconds(1), [&] { return !b.keys.empty(); });
  }
  return b.keys.empty() ? std::string() : pop_oldest(b);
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

std::string function_key(int n) { return scan_key(static_cast<char>(n <= 10 ? 58 + n : 133 + n - 11)); }

void set_empty_poll_wait(EmptyPollWait wait) {
  std::lock_guard lock(buffer().mutex);
  buffer().empty_wait = std::move(wait);
}

bool key_waiting() {
  std::lock_guard lock(buffer().mutex);
  return !buffer().keys.empty();
}

void clear_keyboard() {
  std::lock_guard lock(buffer().mutex);
  buffer().keys.clear();
}
