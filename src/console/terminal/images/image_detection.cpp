#include "console/terminal/images/image_detection.h"

#include <algorithm>

#include "console/terminal/reading/answers.h"

namespace {

// A cell narrower than 4 or wider than 64 pixels, higher than 128, lower
// than it is wide or more than three times as high: the figures are doubted.
bool plausible(CellSize cell) {
  return cell.width >= 4 && cell.width <= 64 && cell.height <= 128 && cell.height >= cell.width &&
         cell.height <= 3 * cell.width;
}

}  // namespace

ImagePolicy image_policy(const ImageEnvironment& environment) {
  if (environment.forced == "kitty") return ImagePolicy::Kitty;
  if (environment.forced == "sixel") return ImagePolicy::Sixel;
  if (environment.forced == "blocks") return ImagePolicy::Blocks;
  // tmux and screen answer for themselves and do not pass images on; the
  // Linux console shows none and would print kitty's question.
  if (environment.tmux || environment.screen || environment.term.starts_with("tmux") ||
      environment.term.starts_with("screen") || environment.term.starts_with("linux"))
    return ImagePolicy::Blocks;
  return ImagePolicy::Ask;
}

std::optional<CellSize> cell_size_of_window(int rows, int columns, int x_pixels, int y_pixels) {
  if (rows <= 0 || columns <= 0 || x_pixels <= 0 || y_pixels <= 0) return std::nullopt;
  // The border on both sides is in the fields. Across 80 columns it may be
  // up to 39 pixels a side before the division goes wrong, across 25 rows
  // only 12: the columns give the cell's width and the border, and the same
  // border comes off the height.
  const int width = x_pixels / columns;
  const int border = x_pixels - width * columns;
  const int height = (y_pixels - border) / rows;
  if (height <= 0) return std::nullopt;
  return CellSize{width, height};
}

std::optional<ImageMode> image_mode(ImagePolicy policy, const TerminalAnswers* answers,
                                    std::optional<CellSize> window_cell) {
  if (policy == ImagePolicy::Blocks) return std::nullopt;
  ImageMode mode;
  if (policy == ImagePolicy::Ask) {
    if (answers == nullptr || !answers->attributes()) return std::nullopt;
    const std::vector<int>& attributes = *answers->attributes();
    // The first parameter is the terminal's class; 4 among the rest is sixel.
    const bool sixel =
        attributes.size() >= 2 && std::find(attributes.begin() + 1, attributes.end(), 4) != attributes.end();
    const bool kitty = answers->kitty_graphics();
    if (!sixel && !kitty) return std::nullopt;
    if (kitty) mode.protocol = ImageProtocol::Kitty;
    // kitty's images never move the cursor. xterm (379) knows the sixel
    // cursor mode but scrolls all the same when an image reaches the last
    // row.
    mode.image_keeps_cursor =
        kitty || (answers->sixel_cursor_mode() && !answers->version().starts_with("XTerm("));
    mode.whole_console_only = kitty && answers->version().starts_with("kitty(");
  } else {
    mode.protocol = policy == ImagePolicy::Kitty ? ImageProtocol::Kitty : ImageProtocol::Sixel;
    mode.image_keeps_cursor = policy == ImagePolicy::Kitty;
  }
  std::optional<CellSize> cell = window_cell;
  if (answers != nullptr && answers->cell_size()) cell = answers->cell_size();
  if (!cell || !plausible(*cell)) return std::nullopt;
  mode.cell = *cell;
  return mode;
}
