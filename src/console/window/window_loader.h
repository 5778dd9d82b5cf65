// Opens the window when there is a display: on Linux through the window
// module (window_module.h), which is loaded only then
// (window_loader_module.cpp); on Windows the window is linked in
// (window_loader_linked.cpp).
#pragma once

#include <functional>
#include <optional>
#include <string>

// Runs `program` in a window and returns its exit status; nullopt at once,
// having shown and changed nothing, when no display is set, the module
// cannot be loaded, or the display cannot be used. `why` then says why in a
// few words, or is empty when no display is set (the terminal is then
// simply the choice).
std::optional<int> run_in_window_if_possible(const std::function<void()>& program, std::string& why);
