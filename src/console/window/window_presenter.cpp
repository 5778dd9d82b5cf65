#include "console/window/window_presenter.h"

#include <mutex>

#include "console/window/window_cursor.h"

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
  const bool cursor = cursor_lit(*shown_, std::chrono::steady_clock::now() - start_);
  if (!changed && !redraw && cursor == cursor_was_lit_) return;
  render_picture(*shown_, *picture_);
  if (cursor) draw_text_cursor(*shown_, *picture_);
  display.show(*picture_);
  cursor_was_lit_ = cursor;
}
