#include "console/window/window_presenter.h"

#include <mutex>

WindowPresenter::WindowPresenter()
    : start_(std::chrono::steady_clock::now()),
      shown_(std::make_unique<ScreenModel>()),
      picture_(std::make_unique<Picture>()) {}

bool WindowPresenter::take_changed_model() {
  Console& shared = console();
  std::lock_guard lock(shared.mutex);
  if (shared.model.version == shown_->version) return false;
  *shown_ = shared.model;
  return true;
}

void WindowPresenter::refresh(WindowDisplay& display, bool redraw) {
  if (!display.on_screen()) return;
  const bool changed = take_changed_model();
  const auto cursor = lit_cursor(*shown_, std::chrono::steady_clock::now() - start_);
  if (!changed && !redraw && cursor == cursor_shown_) return;
  if (changed || redraw) {
    render_picture(*shown_, *picture_);
    display.set_picture(*picture_);
  }
  display.present(cursor);
  cursor_shown_ = cursor;
}
