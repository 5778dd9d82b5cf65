#include "console/terminal/images/cell_scaling.h"

namespace {

// Whether picture pixel (x, y) differs from both neighbours along one axis
// (dx, dy): a line one pixel thick. The picture's edge counts as different.
bool thin_line(const ScreenModel& model, int x, int y, int dx, int dy) {
  const std::uint8_t colour = model.pixel(x, y);
  const auto differs = [&](int nx, int ny) {
    return nx < 0 || ny < 0 || nx >= pixel_width || ny >= pixel_height || model.pixel(nx, ny) != colour;
  };
  return differs(x - dx, y - dy) && differs(x + dx, y + dy);
}

}  // namespace

CellScaling::Axis CellScaling::axis(int target, int source) {
  Axis axis;
  axis.nearest.resize(static_cast<std::size_t>(target));
  axis.left_out.assign(static_cast<std::size_t>(target), -1);
  // The centre of terminal pixel i falls on picture pixel
  // floor((i + 0.5) * source / target).
  std::vector<bool> shown(static_cast<std::size_t>(source));
  for (int i = 0; i < target; ++i) {
    axis.nearest[static_cast<std::size_t>(i)] = (2 * i + 1) * source / (2 * target);
    shown[static_cast<std::size_t>(axis.nearest[static_cast<std::size_t>(i)])] = true;
  }
  // Below a ratio of 2 no two neighbours are left out: each left-out pixel
  // goes to the terminal pixel that shows its left neighbour, or else its
  // right one.
  for (int j = 0; j < source; ++j) {
    if (shown[static_cast<std::size_t>(j)]) continue;
    for (int i = 0; i < target; ++i) {
      const int n = axis.nearest[static_cast<std::size_t>(i)];
      if ((n == j - 1 || n == j + 1) && axis.left_out[static_cast<std::size_t>(i)] < 0) {
        axis.left_out[static_cast<std::size_t>(i)] = j;
        break;
      }
    }
  }
  return axis;
}

CellScaling::CellScaling(CellSize cell)
    : cell_(cell), across_(axis(cell.width, cell_width)), down_(axis(cell.height, cell_height)) {}

std::uint8_t CellScaling::colour(const ScreenModel& model, int x, int y) const {
  const auto i = static_cast<std::size_t>(x % cell_.width);
  const auto k = static_cast<std::size_t>(y % cell_.height);
  const int left = x / cell_.width * cell_width;
  const int top = y / cell_.height * cell_height;
  int source_x = left + across_.nearest[i];
  int source_y = top + down_.nearest[k];
  if (across_.left_out[i] >= 0 && thin_line(model, left + across_.left_out[i], source_y, 1, 0))
    source_x = left + across_.left_out[i];
  if (down_.left_out[k] >= 0 && thin_line(model, source_x, top + down_.left_out[k], 0, 1))
    source_y = top + down_.left_out[k];
  return model.pixel(source_x, source_y) & 0x0F;
}
