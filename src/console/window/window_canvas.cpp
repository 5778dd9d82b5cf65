/*
 * Provides a 32-bit surface to draw on and brings it to the window, through SDL's window surface
 * or, where that cannot be had, a renderer with a streaming texture. Whether renderer_ is set
 * decides the path in each method. Call surface() before drawing and check its result: on the
 * renderer path show_all() and show() use pixels_ and texture_ without a test.
 */
#include "console/window/window_canvas.h"

std::unique_ptr<WindowCanvas> WindowCanvas::open(SDL_Window* window, std::string& error) {
  std::unique_ptr<WindowCanvas> canvas(new WindowCanvas(window));
  // Read by the first SDL_GetWindowSurface; SDL_FRAMEBUFFER_ACCELERATION in
  // the environment still wins.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (const SDL_Surface* surface = SDL_GetWindowSurface(window)) {
    if (surface->format->BytesPerPixel == 4) return canvas;
    error = "window surface is not 32 bits per pixel";
    return nullptr;
  }
  canvas->renderer_ = SDL_CreateRenderer(window, -1, 0);
  // Calling surface() here creates pixels and texture right away, so that a failure is reported by
  // open() and not met in the first frame.
  if (!canvas->renderer_ || !canvas->surface()) {
    error = SDL_GetError();
    return nullptr;
  }
  return canvas;
}

WindowCanvas::~WindowCanvas() {
  if (pixels_) SDL_FreeSurface(pixels_);
  // Must come before the renderer, which frees its remaining textures when destroyed.
  if (texture_) SDL_DestroyTexture(texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
}

SDL_Surface* WindowCanvas::surface() {
  if (!renderer_) {
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    return surface && surface->format->BytesPerPixel == 4 ? surface : nullptr;
  }
  int width = 0;
  int height = 0;
  if (SDL_GetRendererOutputSize(renderer_, &width, &height) != 0 || width <= 0 || height <= 0) return nullptr;
  if (pixels_ && (pixels_->w != width || pixels_->h != height)) {
    SDL_FreeSurface(pixels_);
    pixels_ = nullptr;
    forget_textures();
  }
  if (!pixels_) pixels_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (pixels_ && !texture_) {
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width, height);
    // Shown pixel for pixel; nearest all the same, should a frame meet a
    // drawable of another size.
    if (texture_) SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
  }
  return pixels_ && texture_ ? pixels_ : nullptr;
}

void WindowCanvas::show_all() {
  if (!renderer_) {
    SDL_UpdateWindowSurface(window_);
    return;
  }
  SDL_UpdateTexture(texture_, nullptr, pixels_->pixels, pixels_->pitch);
  present();
}

void WindowCanvas::show(const SDL_Rect* rects, int count) {
  if (!renderer_) {
    SDL_UpdateWindowSurfaceRects(window_, rects, count);
    return;
  }
  for (int i = 0; i < count; ++i) {
    const SDL_Rect& r = rects[i];
    // With a pitch of 2560 bytes, a rectangle at x 10, y 2 starts at 2 * 2560 + 10 * 4 = byte
    // 5160.
    const auto* start = static_cast<const Uint8*>(pixels_->pixels) + r.y * pixels_->pitch + r.x * 4;
    SDL_UpdateTexture(texture_, &r, start, pixels_->pitch);
  }
  present();
}

void WindowCanvas::present() {
  // The renderer's back buffer keeps nothing: the whole texture each time.
  SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
  SDL_RenderPresent(renderer_);
}

// Leaves pixels_ as it is; the next surface() creates a new texture, whose content is undefined
// until show_all() fills it.
void WindowCanvas::forget_textures() {
  if (texture_) SDL_DestroyTexture(texture_);
  texture_ = nullptr;
}
