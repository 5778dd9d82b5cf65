// autokosten on Windows: the same program in a window, the only front-end
// there. Windows has no terminal this program could fall back to, so what
// keeps the window from opening is said in a message box. SDL's own entry
// point (SDL2main, which SDL_main.h names main for) starts it, as SDL wants
// on Windows.
//
// A program of the window subsystem has no standard output a user would
// see: the answer to --help and --version, and the refusal of any other
// argument, are shown in a message box too, with the status they have on
// Linux.
#include <SDL_main.h>
#include <windows.h>

#include <exception>
#include <span>
#include <string>
#include <string_view>

#include "command_line/command_line.h"
#include "console/window/window_loader.h"
#include "flow/program.h"

namespace {

// EX_UNAVAILABLE and EX_SOFTWARE, as on Linux.
constexpr int no_window = 69;
constexpr int internal_failure = 70;

void show_message(std::string_view text, UINT icon) {
  const std::string utf8(text);
  const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, wide.data(), length);
  MessageBoxW(nullptr, wide.c_str(), L"autokosten", MB_OK | icon);
}

void show_answer(std::string_view lines) { show_message(lines, MB_ICONINFORMATION); }
void tell_user(std::string_view sentence) { show_message(sentence, MB_ICONERROR); }

}  // namespace

// SDL2main hands the arguments over in UTF-8.
int main(int argc, char* argv[]) {
  const std::span<const char* const> arguments(argv + 1, argv + argc);
  if (const auto status = settle_command_line(arguments, show_answer, tell_user)) return *status;
  try {
    std::string why;
    if (const auto status = run_in_window_if_possible(run_program, why)) return *status;
    tell_user("Kein Fenster: " + why + ".");
    return no_window;
  } catch (const std::exception& failure) {
    tell_user(std::string("Interner Fehler: ") + failure.what() + ".");
    return internal_failure;
  }
}
