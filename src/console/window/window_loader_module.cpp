#include "console/window/window_loader.h"

#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>

#include "console/window/window_module.h"

namespace {

bool set(const char* variable) {
  const char* value = std::getenv(variable);
  return value && *value;
}

// Next to the program (the build tree), then where the installation puts it.
std::optional<std::filesystem::path> find_module() {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return std::nullopt;
  for (const std::filesystem::path& dir :
       {program.parent_path(), program.parent_path() / AUTOKOSTEN_WINDOW_MODULE_FROM_PROGRAM}) {
    const std::filesystem::path candidate = (dir / window_module_file).lexically_normal();
    if (std::filesystem::exists(candidate, error)) return candidate;
  }
  return std::nullopt;
}

}  // namespace

std::optional<int> run_in_window_if_possible(const std::function<void()>& program, std::string& why) {
  why.clear();
  if (!set("DISPLAY") && !set("WAYLAND_DISPLAY")) return std::nullopt;
  const std::optional<std::filesystem::path> module = find_module();
  if (!module) {
    why = std::string("das Fenstermodul ") + window_module_file + " fehlt";
    return std::nullopt;
  }
  // Never closed: the window's libraries stay until the process ends.
  void* handle = dlopen(module->c_str(), RTLD_NOW | RTLD_LOCAL);
  const auto run = handle ? reinterpret_cast<WindowRunEntry>(dlsym(handle, window_run_entry_name)) : nullptr;
  if (!run) {
    // The loader's text names a missing library, which the user can install.
    const char* error = dlerror();
    why = std::string("das Fenstermodul lässt sich nicht laden (") + (error ? error : "kein Einsprung") + ")";
    return std::nullopt;
  }
  char reason[256] = "";
  int status = 0;
  if (run(&program, &status, reason, sizeof reason)) return status;
  why = reason;
  return std::nullopt;
}
