// The keyboard buffer: front-ends push keys from any thread, the program
// polls them in order. A key text is one character for a key with a
// character code, or code 0 followed by the scan-code character.
#pragma once

#include <string>

// Returns the oldest waiting key. With none waiting it waits for one on the
// buffer (see program_waits.h for the other waits): an empty poll would have
// no visible effect, and a key still wakes it at once. The empty text comes
// back only from a front-end's own wait.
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
