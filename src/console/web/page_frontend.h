// The web page front-end: the console on a canvas, the keyboard taken from
// the page, the program on the page's one thread. Every wait of the program
// (for a key, a note, a pause) hands the page back to the browser.
#pragma once

#include <functional>

// Runs `program` in the page until it ends, then shows the end note.
// Returns the exit status.
int run_in_page(const std::function<void()>& program);
