#include "console/window/window_display.h"

#include <array>
#include <cstdint>

#include "console/window/window_layout.h"

namespace {

const std::array<std::uint32_t, 16>& argb_palette() {
  static const std::array<std::uint32_t, 16> argb = [] {
    std::array<std::uint32_t, 16> colours{};
    for (std::size_t i = 0; i < colours.size(); ++i) {
      const Rgb& c = ega_palette()[i];
      colours[i] = 0xFF000000u | (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b;
    }
    return colours;
  }();
  return argb;
}

WindowSize usable_desktop() {
  SDL_Rect bounds;
  if (SDL_GetDisplayUsableBounds(0, &bounds) != 0) return {0, 0};
  return {bounds.w, bounds.h};
}

}  // namespace

std::unique_ptr<WindowDisplay> WindowDisplay::open(std::string& error) {
  // A user's or desktop's smoothing setting must not blur the pixels.
  SDL_SetHintWithPriority(SDL_HINT_RENDER_SCALE_QUALITY, "0", SDL_HINT_OVERRIDE);
  // A 640 x 350 picture, scaled and shown a few times a second, needs no GL
  // stack: without a GPU that is a software rasteriser many times our size.
  // The window surface and the software renderer do it; SDL_RENDER_DRIVER
  // and SDL_FRAMEBUFFER_ACCELERATION still choose otherwise.
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  std::unique_ptr<WindowDisplay> display(new WindowDisplay);
  const WindowSize size = first_window_size(usable_desktop());
  // Hidden until the renderer is there: making one may replace the window,
  // which would otherwise flash on the desktop.
  display->window_ = SDL_CreateWindow("Autokosten", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width,
                                      size.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN);
  if (display->window_) {
    SDL_SetWindowMinimumSize(display->window_, 320, 240);
    display->renderer_ = SDL_CreateRenderer(display->window_, -1, 0);
  }
  if (display->renderer_)
    display->texture_ = SDL_CreateTexture(display->renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                          pixel_width, pixel_height);
  if (!display->texture_) {
    error = SDL_GetError();
    return nullptr;
  }
  SDL_ShowWindow(display->window_);
  return display;
}

WindowDisplay::~WindowDisplay() {
  if (texture_) SDL_DestroyTexture(texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
}

void WindowDisplay::set_picture(const Picture& picture) {
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(texture_, nullptr, &pixels, &pitch) != 0) return;
  const auto& argb = argb_palette();
  for (int y = 0; y < pixel_height; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(pixels) + y * pitch);
    const std::uint8_t* colours = &picture[y * pixel_width];
    for (int x = 0; x < pixel_width; ++x) row[x] = argb[colours[x] & 0x0F];
  }
  SDL_UnlockTexture(texture_);
}

void WindowDisplay::present(const std::optional<CursorMark>& cursor) {
  // Drawable pixels, not window coordinates: on a HiDPI display they differ.
  WindowSize drawable{};
  SDL_GetRendererOutputSize(renderer_, &drawable.width, &drawable.height);
  const Rect area = picture_area(drawable);
  // Black only where the picture leaves room: for a software renderer a
  // clear is one more pass over every pixel of the window.
  if (area.width != drawable.width || area.height != drawable.height) {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
  }
  const SDL_Rect target{area.x, area.y, area.width, area.height};
  SDL_RenderCopy(renderer_, texture_, nullptr, &target);
  // Over the scaled picture, on exactly the window pixels that show the
  // cursor's picture pixels: a blink then needs no new picture.
  if (cursor) {
    const Rect mark = window_rect_of(area, cursor->pixels);
    const Rgb& colour = ega_palette()[cursor->colour & 0x0F];
    const SDL_Rect box{mark.x, mark.y, mark.width, mark.height};
    SDL_SetRenderDrawColor(renderer_, colour.r, colour.g, colour.b, 255);
    SDL_RenderFillRect(renderer_, &box);
  }
  SDL_RenderPresent(renderer_);
}

bool WindowDisplay::on_screen() const {
  return (SDL_GetWindowFlags(window_) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) == 0;
}

void WindowDisplay::toggle_full_screen() {
  const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}
