// Where no other client can destroy the window behind the program's back
// (Windows, whose close button the window's events already report), the
// watch has nothing to do.
#include "console/window/window_destroyed.h"

DestroyedWindowWatch::DestroyedWindowWatch(SDL_Window*) {}

DestroyedWindowWatch::~DestroyedWindowWatch() = default;

void DestroyedWindowWatch::stop() {}

bool DestroyedWindowWatch::tells_destroyed(const SDL_Event&) const { return false; }
