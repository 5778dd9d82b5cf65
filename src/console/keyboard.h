// The keyboard buffer: front-ends push keys from any thread, the program
// polls them in order. A key text is one character for a key with a
// character code, or code 0 followed by the scan-code character.
#pragma once

#include <functional>
#include <string>

// Returns the oldest waiting key, or the empty text when none waits. With
// nothing waiting it may first give up the processor for up to a millisecond,
// so a polling loop does not keep a core busy.
std::string poll_key();

// Appends a key; safe from any thread.
void push_key(std::string key_text);

// Two-character key texts of the keys without a character.
std::string scan_key(char scan_code);

// The PC scan codes of those keys, one table for every front-end.
namespace scan_code {
constexpr char shift_tab = 15;
constexpr char home = 71, up = 72, page_up = 73, left = 75, right = 77;
constexpr char end = 79, down = 80, page_down = 81, insert = 82, del = 83;
}  // namespace scan_code

// F1 to F12: scan codes 59-68, then 133 and 134.
std::string function_key(int n);

// What poll_key does when the buffer is empty. The default waits up to 1 ms
// for a key. The headless front-end replaces it to block until a test types.
using EmptyPollWait = std::function<void()>;
void set_empty_poll_wait(EmptyPollWait wait);

bool key_waiting();
void clear_keyboard();
