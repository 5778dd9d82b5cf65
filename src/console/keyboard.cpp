/*
 * Keys pass through one mutex-guarded queue: push_key appends, poll_key takes from the front. On
 * an empty queue poll_key waits, through an installed KeyWait or else the condition variable.
 * After stop_waiting_for_keys it throws ProgramStopped until allow_waiting_for_keys.
 */
#include "console/keyboard.h"

#include <condition_variable>
#include <deque>
#include <mutex>

#include "console/program_end.h"
#include "console/program_waits.h"
#include "console/screen/shared_screen.h"
#include "console/testing.h"

namespace {

struct KeyBuffer {
  std::mutex mutex;
  std::condition_variable arrived;
  std::deque<std::string> keys;
  KeyWait wait;
  bool stopping = false;
};

// Never destroyed, so a program thread still waiting for a key while the
// process exits waits on a live condition variable.
KeyBuffer& buffer() {
  static KeyBuffer& the_buffer = *new KeyBuffer;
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
  if (b.stopping) throw ProgramStopped{};
  if (!b.keys.empty()) return pop_oldest(b);
  lock.unlock();
  screen_at_rest();
  lock.lock();
  if (b.wait) {
    // Copied to run unlocked: push_key inside the wait would otherwise deadlock on the mutex.
    const KeyWait wait = b.wait;
    lock.unlock();
    wait();
    lock.lock();
  } else {
    // The predicate is tested before sleeping, so a key pushed while the lock was released is not
    // missed.
    b.arrived.wait(lock, [&] { return b.stopping || !b.keys.empty(); });
  }
  // A stop during the wait wins over queued keys, which stay queued.
  if (b.stopping) throw ProgramStopped{};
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

// The braces keep the leading code 0; a C string would end there.
std::string scan_key(char scan_code) { return std::string{'\0', scan_code}; }

// For example, 10 gives 68 and 11 gives 133, negative where char is signed.
std::string function_key(int n) { return scan_key(static_cast<char>(n <= 10 ? 58 + n : 133 + n - 11)); }

void set_key_wait(KeyWait wait) {
  std::lock_guard lock(buffer().mutex);
  buffer().wait = std::move(wait);
}

void stop_waiting_for_keys() {
  KeyBuffer& b = buffer();
  {
    std::lock_guard lock(b.mutex);
    // Set under the mutex, so no waiter can miss it between testing and sleeping.
    b.stopping = true;
  }
  b.arrived.notify_all();
}

void allow_waiting_for_keys() {
  std::lock_guard lock(buffer().mutex);
  buffer().stopping = false;
}

bool key_waiting() {
  std::lock_guard lock(buffer().mutex);
  return !buffer().keys.empty();
}

void clear_keyboard() {
  std::lock_guard lock(buffer().mutex);
  buffer().keys.clear();
}
