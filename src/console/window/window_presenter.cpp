/*
 * Keeps the last screen taken from the feed with its rendered picture, and sends the display
 * either the whole picture or just the cursor's change. Blink phases are measured from the
 * construction time in both refresh and next_blink, so the two agree on them.
 */
#include "console/window/window_presenter.h"

WindowPresenter::WindowPresenter(ScreenFeed& feed)
    : feed_(feed),
      start_(std::chrono::steady_clock::now()),
      shown_(std::make_unique<ScreenModel>()),
      picture_(std::make_unique<Picture>()) {
  feed_.take(*shown_);
  render_picture(*shown_, *picture_);
}

void WindowPresenter::refresh(WindowDisplay& display, bool redraw) {
  // Returning before the feed is asked leaves a pending change there for a refresh once the window
  // is back.
  if (!display.on_screen()) return;
  const bool changed = feed_.take_if_changed(*shown_);
  const auto cursor = lit_cursor(*shown_, std::chrono::steady_clock::now() - start_);
  if (!changed && !redraw && cursor == cursor_shown_) return;
  if (changed) render_picture(*shown_, *picture_);
  if (changed || redraw)
    display.show_picture(*picture_, cursor);
  else
    display.show_cursor(*picture_, cursor_shown_, cursor);
  cursor_shown_ = cursor;
}

std::optional<std::chrono::steady_clock::time_point> WindowPresenter::next_blink() const {
  const auto edge = next_blink_edge(*shown_, std::chrono::steady_clock::now() - start_);
  if (!edge) return std::nullopt;
  return start_ + *edge;
}
