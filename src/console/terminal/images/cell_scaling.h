// Which picture pixel each terminal pixel shows when every 8 x 14 cell of
// the picture is drawn over one terminal cell: the nearest one, except that
// in a cell narrower than 8 or lower than 14 pixels no one-pixel line of the
// picture (a grid line, a post, the frame) may vanish. A picture pixel the
// nearest choice would leave out shows instead of its neighbour where it is
// a line of its own, unlike the pixels on both sides of it.
#pragma once

#include <cstdint>
#include <vector>

#include "console/screen/screen_model.h"
#include "console/terminal/facts/cell_size.h"

class CellScaling {
 public:
  explicit CellScaling(CellSize cell);

  // The palette index at terminal pixel (x, y), counted from the picture's
  // top left cell.
  std::uint8_t colour(const ScreenModel& model, int x, int y) const;

  CellSize cell() const { return cell_; }

 private:
  // For each terminal pixel across a cell: the picture pixel nearest to its
  // centre, and a left-out neighbour it shows instead when that is a line
  // (-1 for none).
  struct Axis {
    std::vector<int> nearest;
    std::vector<int> left_out;
  };
  static Axis axis(int target, int source);

  CellSize cell_;
  Axis across_;
  Axis down_;
};
