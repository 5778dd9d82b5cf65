/*
 * Turns the latest screen into RGBA pixels for the page, then updates the text mirror and the
 * cursor from that same copy of the screen. Picture and cursor are sent only when they differ from
 * what was sent last.
 */
#include "console/web/page_presenter.h"

#include "console/web/page_bridge.h"

PagePresenter::PagePresenter()
    : feed_([] { page_request_present(); }),
      shown_(std::make_unique<ScreenModel>()),
      picture_(std::make_unique<Picture>()),
      rgba_(std::make_unique<Rgba>()) {}

std::optional<std::chrono::nanoseconds> PagePresenter::present(std::chrono::nanoseconds since_start) {
  // The feed is asked first: with drawn_ tested before it, the first frame would skip the call and
  // draw an unfilled model.
  if (feed_.take_if_changed(*shown_) || !drawn_) {
    render_picture(*shown_, *picture_);
    const auto& palette = ega_palette();
    for (std::size_t p = 0; p < picture_->size(); ++p) {
      // The mask keeps the palette index within 0 to 15.
      const Rgb& c = palette[(*picture_)[p] & 0x0F];
      std::uint8_t* out = &(*rgba_)[p * 4];
      out[0] = c.r;
      out[1] = c.g;
      out[2] = c.b;
      out[3] = 0xFF;
    }
    page_draw_picture(rgba_->data());
    drawn_ = true;
  }
  mirror_.follow(*shown_, feed_.at_rest());
  const auto cursor = lit_cursor(*shown_, since_start);
  if (cursor != cursor_shown_) {
    if (cursor) {
      const Rgb& c = ega_palette()[cursor->colour & 0x0F];
      page_draw_cursor(cursor->pixels.x, cursor->pixels.y, cursor->pixels.width, cursor->pixels.height, c.r, c.g, c.b);
    } else {
      page_draw_cursor(0, 0, 0, 0, 0, 0, 0);
    }
    cursor_shown_ = cursor;
  }
  return next_blink_edge(*shown_, since_start);
}
