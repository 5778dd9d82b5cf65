/*
 * Creates the window and paints frames into its canvas. Each paint runs from begin_painting, which
 * gets and locks the surface and keeps the mapped colours current, to end_painting, and only then
 * is the result put on the screen. A whole frame records the surface size and picture area; a
 * cursor blink reuses them to repaint just the touched rectangles, and falls back to a whole frame
 * when the size differs.
 */
#include "console/window/window_display.h"

#include <cstdint>
#include <vector>

#include "console/window/window_scaler.h"

namespace {

// A failed query gives 0 x 0, which first_window_size answers with its fallback size.
WindowSize usable_desktop() {
  SDL_Rect bounds;
  if (SDL_GetDisplayUsableBounds(0, &bounds) != 0) return {0, 0};
  return {bounds.w, bounds.h};
}

SDL_Rect sdl_rect(Rect r) { return {r.x, r.y, r.width, r.height}; }

}  // namespace

std::unique_ptr<WindowDisplay> WindowDisplay::open(std::string& error) {
  std::unique_ptr<WindowDisplay> display(new WindowDisplay);
  const WindowSize size = first_window_size(usable_desktop());
  display->window_ = SDL_CreateWindow("Autokosten", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width,
                                      size.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!display->window_) {
    error = SDL_GetError();
    return nullptr;
  }
  SDL_SetWindowMinimumSize(display->window_, smallest_window_size.width, smallest_window_size.height);
  display->canvas_ = WindowCanvas::open(display->window_, error);
  // Dropping the half-built display runs its destructor, which destroys the window again.
  if (!display->canvas_) return nullptr;
  return display;
}

WindowDisplay::~WindowDisplay() {
  // The canvas works on the window, so it must go first.
  canvas_.reset();
  if (window_) SDL_DestroyWindow(window_);
}

// After null nothing is locked, so callers return without end_painting.
SDL_Surface* WindowDisplay::begin_painting() {
  SDL_Surface* surface = canvas_->surface();
  if (!surface) return nullptr;
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return nullptr;
  // The sixteen colours are mapped anew only when the pixel format changes; colours_format_ starts
  // at 0, so the first paint maps them.
  if (surface->format->format != colours_format_) {
    for (std::size_t i = 0; i < colours_.size(); ++i) {
      const Rgb& c = ega_palette()[i];
      colours_[i] = SDL_MapRGB(surface->format, c.r, c.g, c.b);
    }
    colours_format_ = surface->format->format;
  }
  return surface;
}

void WindowDisplay::end_painting(SDL_Surface* surface) {
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
}

void WindowDisplay::paint_cursor(SDL_Surface* surface, const std::optional<CursorMark>& cursor) const {
  if (!cursor) return;
  // On exactly the window pixels that show the cursor's picture pixels.
  const SDL_Rect box = sdl_rect(window_rect_of(area_, cursor->pixels));
  // The mask keeps the index within the sixteen colours.
  SDL_FillRect(surface, &box, colours_[cursor->colour & 0x0F]);
}

void WindowDisplay::show_picture(const Picture& picture, const std::optional<CursorMark>& cursor) {
  SDL_Surface* surface = begin_painting();
  if (!surface) return;
  shown_size_ = {surface->w, surface->h};
  // A 1000 x 600 surface gives an 800 x 600 area at x = 100, hence two side bars 100 wide and
  // empty ones above and below.
  area_ = picture_area(shown_size_);
  // Black only where the picture leaves room.
  const SDL_Rect bars[] = {{0, 0, surface->w, area_.y},
                           {0, area_.y + area_.height, surface->w, surface->h - area_.y - area_.height},
                           {0, area_.y, area_.x, area_.height},
                           {area_.x + area_.width, area_.y, surface->w - area_.x - area_.width, area_.height}};
  for (const SDL_Rect& bar : bars)
    if (bar.w > 0 && bar.h > 0) SDL_FillRect(surface, &bar, colours_[0]);
  // The pitch counts bytes and the painter takes 32-bit pixels, hence the division by 4.
  paint_scaled(picture, colours_, area_, area_, static_cast<std::uint32_t*>(surface->pixels), surface->pitch / 4);
  paint_cursor(surface, cursor);
  end_painting(surface);
  canvas_->show_all();
}

void WindowDisplay::show_cursor(const Picture& picture, const std::optional<CursorMark>& was,
                                const std::optional<CursorMark>& now) {
  SDL_Surface* surface = begin_painting();
  if (!surface) return;
  if (WindowSize{surface->w, surface->h} != shown_size_) {
    // Unlocked first, because show_picture begins a painting of its own.
    end_painting(surface);
    show_picture(picture, now);
    return;
  }
  std::vector<SDL_Rect> changed;
  if (was) {
    // Only this region is scaled, but against the full area_, so its pixels match those of the
    // whole frame.
    const Rect region = window_rect_of(area_, was->pixels);
    paint_scaled(picture, colours_, area_, region, static_cast<std::uint32_t*>(surface->pixels), surface->pitch / 4);
    changed.push_back(sdl_rect(region));
  }
  // Painted after the old place is restored, since the two may overlap and the restoring would
  // wipe it out.
  paint_cursor(surface, now);
  if (now) changed.push_back(sdl_rect(window_rect_of(area_, now->pixels)));
  end_painting(surface);
  if (!changed.empty()) canvas_->show(changed.data(), static_cast<int>(changed.size()));
}

bool WindowDisplay::on_screen() const {
  return (SDL_GetWindowFlags(window_) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) == 0;
}

void WindowDisplay::forget_textures() { canvas_->forget_textures(); }

void WindowDisplay::toggle_full_screen() {
  const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
  // The desktop variant keeps the current video mode and fits the window to it.
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}
