// autokosten on Windows: the same program in a window, the only front-end
// there. Windows has no terminal this program could fall back to, so what
// keeps the window from opening is said in a message box. SDL's own entry
// point (SDL2main, which SDL_main.h names main for) starts it, as SDL wants
// on Windows.
#include <SDL_main.h>
#include <windows.h>

#include <exception>
#include <string>

#include "console/window/window_loader.h"
#include "flow/program.h"

namespace {

// EX_UNAVAILABLE and EX_SOFTWARE, as on Linux.
constexpr int no_window = 69;
constexpr int internal_failure = 70;

void tell_user(const std::string& sentence) {
  const std::string text = sentence + ".";
  const int length = MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, wide.data(), length);
  MessageBoxW(nullptr, wide.c_str(), L"autokosten", MB_OK | MB_ICONERROR);
}

}  // namespace

int main(int, char*[]) {
  try {
    std::string why;
    if (const auto status = run_in_window_if_possible(run_program, why)) return *status;
    tell_user("Kein Fenster: " + why);
    return no_window;
  } catch (const std::exception& failure) {
    tell_user(std::string("Interner Fehler: ") + failure.what());
    return internal_failure;
  }
}
