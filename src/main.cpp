// autokosten: the yearly running costs of a car, on a console of the old
// kind. No files and no arguments but --help and --version: everything
// happens on the screen.
//
// A desktop with a display gets the window; everywhere else, or when the
// display cannot be opened, the program runs in the terminal.
#include <exception>
#include <span>
#include <string>

#include "command_line/command_line.h"
#include "console/terminal/frontend.h"
#include "console/terminal/message.h"
#include "flow/program.h"
#ifdef AUTOKOSTEN_WINDOW
#include "console/window/window_loader.h"
#endif

namespace {
// EX_SOFTWARE: the program failed in a way it does not know.
constexpr int internal_failure = 70;
}  // namespace

int main(int argc, char* argv[]) {
  const std::span<const char* const> arguments(argv + 1, argv + argc);
  if (const auto status = settle_command_line(arguments, print_lines, tell_user)) return *status;
  try {
#ifdef AUTOKOSTEN_WINDOW
    std::string why;
    if (const auto status = run_in_window_if_possible(run_program, why)) return *status;
    if (!why.empty()) tell_user("Kein Fenster: " + why + "; das Programm läuft im Terminal.");
#endif
    return run_in_terminal(run_program);
  } catch (const std::exception& failure) {
    // The front-end has given the terminal or the desktop back by now.
    tell_user(std::string("Interner Fehler: ") + failure.what() + ".");
    return internal_failure;
  }
}
