// A terminal cell in pixels: what the terminal answers
// when asked, and what its images are scaled to.
#pragma once

struct CellSize {
  int width = 0;
  int height = 0;
  bool operator==(const CellSize&) const = default;
};
