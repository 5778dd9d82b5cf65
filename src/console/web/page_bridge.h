// The calls from the program into the page's script. Waits hand control
// back to the browser (the program is suspended meanwhile and resumed
// where it was).
#pragma once

#include <cstdint>
#include <string>

// Suspends the program for up to `milliseconds` (none: no limit); a key
// typed meanwhile ends the wait early when `until_key` is set.
void page_wait(double milliseconds, bool until_key);
// Ends a wait that a key may end; the program resumes in a later task, not
// inside the key's event handler.
void page_wake();

// The picture as 640 x 350 RGBA pixels.
void page_draw_picture(const std::uint8_t* rgba);
// The cursor over the picture, in picture pixels; width 0 hides it.
void page_draw_cursor(int x, int y, int width, int height, std::uint8_t r, std::uint8_t g, std::uint8_t b);
// The screen's text for the page's hidden mirror (page_description,
// reading_text.h), and what its live region says.
void page_show_reading(const std::string& description);
void page_announce(const std::string& text);
// Asks for page_present to be called before the next frame.
void page_request_present();
// The program is over: shows the note that says so, and how to start again.
void page_show_end(bool failed);
