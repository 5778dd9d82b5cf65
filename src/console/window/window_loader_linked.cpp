// Where the window is linked into the program (Windows, where it is the
// program's one front-end and the exe is to need nothing beside it), there
// is nothing to find or load.
#include "console/window/window_loader.h"

#include "console/window/window_frontend.h"

std::optional<int> run_in_window_if_possible(const std::function<void()>& program, std::string& why) {
  why.clear();
  if (const std::optional<int> status = run_in_window(program)) return status;
  why = window_open_error();
  return std::nullopt;
}
