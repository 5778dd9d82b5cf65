/*
 * Carries a window run across a C-linkage boundary: the optional exit status becomes a return of 1
 * or 0, and a failure reason goes into the caller's buffer.
 */
#include "console/window/window_module.h"

#include <cstring>

#include "console/window/window_frontend.h"

extern "C" int autokosten_run_in_window(const std::function<void()>* program, int* status, char* why,
                                         std::size_t why_size) {
  const std::optional<int> ran = run_in_window(*program);
  if (ran) {
    *status = *ran;
    return 1;
  }
  const std::string reason = window_open_error();
  if (why_size > 0) {
    // One byte is kept for the terminator, so a 10-character reason in an 8-byte buffer is cut to
    // 7.
    const std::size_t length = std::min(reason.size(), why_size - 1);
    std::memcpy(why, reason.data(), length);
    why[length] = '\0';
  }
  return 0;
}
