/*
 * Hands the program's calls to the methods of Module.page, with flags turned into 0 or 1 and
 * strings into C pointers on the way. Only the wait goes through Asyncify, which unwinds the C++
 * stack and restores it when the script calls wakeUp; the other calls run straight through and
 * return.
 */
#include "console/web/page_bridge.h"

#include <emscripten.h>

// The script side lives in page.js; these are its entry points.
// clang-format off
EM_JS(void, page_wait_js, (double milliseconds, int until_key), {
  Asyncify.handleSleep(function(wakeUp) { Module.page.suspend(wakeUp, milliseconds, until_key); });
});
EM_JS(void, page_wake_js, (), { Module.page.wake(); });
// Only the address crosses over; the script reads the pixels out of the module's memory.
EM_JS(void, page_draw_picture_js, (const std::uint8_t* rgba), { Module.page.drawPicture(rgba); });
EM_JS(void, page_draw_cursor_js, (int x, int y, int width, int height, int r, int g, int b), {
  Module.page.drawCursor(x, y, width, height, r, g, b);
});
// UTF8ToString decodes up to the terminating zero into a script string, so the pointer from
// c_str() is needed only during the call.
EM_JS(void, page_show_reading_js, (const char* description), { Module.page.showReading(UTF8ToString(description)); });
EM_JS(void, page_announce_js, (const char* text), { Module.page.announce(UTF8ToString(text)); });
EM_JS(void, page_request_present_js, (), { Module.page.requestPresent(); });
EM_JS(void, page_show_end_js, (int failed), { Module.page.showEnd(failed); });
// clang-format on

void page_wait(double milliseconds, bool until_key) { page_wait_js(milliseconds, until_key ? 1 : 0); }
void page_wake() { page_wake_js(); }
void page_draw_picture(const std::uint8_t* rgba) { page_draw_picture_js(rgba); }
void page_draw_cursor(int x, int y, int width, int height, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  page_draw_cursor_js(x, y, width, height, r, g, b);
}
void page_show_reading(const std::string& description) { page_show_reading_js(description.c_str()); }
void page_announce(const std::string& text) { page_announce_js(text.c_str()); }
void page_request_present() { page_request_present_js(); }
void page_show_end(bool failed) { page_show_end_js(failed ? 1 : 0); }
