"""Checks a screenshot of a terminal showing the worked example's chart, for
terminal_images_test.sh. Needs ImageMagick's convert and numpy.

chart SHOT GOLDEN CELL_WIDTH CELL_HEIGHT FIRST_ROW EXACT: finds the console
  in the screenshot by the frame (brown, from the picture's left edge to its
  bottom line), then every terminal pixel outside the text cells must show
  the golden 640 x 350 pixel it maps back to, in the nearest palette colour
  (EXACT 1: the very colour; else within 3 of it, as sixel's percentages
  give); each text cell holding a character in the golden picture must show
  pixels of its colour. FIRST_ROW is the first console row the terminal
  shows (2 where 24 rows leave the first out).
  Terminal pixel i of a cell w wide shows the cell's picture pixel nearest
  to its centre, floor((i + 0.5) * 8 / w), except where w < 8: a picture
  pixel that choice leaves out shows instead of its left (else right)
  neighbour's pixel where it differs from both of its own neighbours (a
  one-pixel line). Rows likewise, with 14.
plain SHOT [X Y WIDTH HEIGHT]: the screenshot (or that part of it) shows
  no colour (only greys, or nearly): no trace of the picture.
"""
import subprocess
import sys

import numpy

from terminal_sixel_check import PALETTE as PALETTE_LEVELS, TEXT_COLUMNS, TEXT_ROWS

PALETTE = numpy.array(PALETTE_LEVELS)
BROWN = 6


def load(path):
    data = subprocess.run(["convert", path, "-depth", "8", "ppm:-"], capture_output=True, check=True).stdout
    _, size, _, pixels = data.split(b"\n", 3)
    width, height = map(int, size.split())
    return numpy.frombuffer(pixels, dtype=numpy.uint8).reshape(height, width, 3).astype(int)


def palette_indices(image, tolerance):
    """Each pixel's palette index, -1 where no colour is that close."""
    indices = numpy.full(image.shape[:2], -1)
    for index, entry in enumerate(PALETTE):
        indices[numpy.all(numpy.abs(image - entry) <= tolerance, axis=2)] = index
    return indices


def axis(target, source):
    """For each terminal pixel across a cell: the nearest picture pixel and a
    left-out neighbour that shows instead where it is a line (-1: none)."""
    nearest = [(2 * i + 1) * source // (2 * target) for i in range(target)]
    left_out = [-1] * target
    for j in range(source):
        if j in nearest:
            continue
        for i in range(target):
            if nearest[i] in (j - 1, j + 1) and left_out[i] < 0:
                left_out[i] = j
                break
    return nearest, left_out


def thin(golden, x, y, dx, dy):
    height, width = golden.shape
    colour = golden[y, x]
    def differs(nx, ny):
        return nx < 0 or ny < 0 or nx >= width or ny >= height or golden[ny, nx] != colour
    return differs(x - dx, y - dy) and differs(x + dx, y + dy)


def expected_picture(golden, cell_width, cell_height, first_row):
    across, across_out = axis(cell_width, 8)
    down, down_out = axis(cell_height, 14)
    rows = 26 - first_row
    out = numpy.zeros((rows * cell_height, 80 * cell_width), dtype=int)
    for y in range(rows * cell_height):
        top = (first_row - 1 + y // cell_height) * 14
        k = y % cell_height
        for x in range(80 * cell_width):
            left = x // cell_width * 8
            i = x % cell_width
            sx, sy = left + across[i], top + down[k]
            if across_out[i] >= 0 and thin(golden, left + across_out[i], sy, 1, 0):
                sx = left + across_out[i]
            if down_out[k] >= 0 and thin(golden, sx, top + down_out[k], 0, 1):
                sy = top + down_out[k]
            out[y, x] = golden[sy, sx]
    return out


def chart(shot_path, golden_path, cell_width, cell_height, first_row, exact):
    shot = palette_indices(load(shot_path), 0 if exact else 3)
    golden = palette_indices(load(golden_path), 0)
    ys, xs = numpy.nonzero(shot == BROWN)
    if len(xs) == 0:
        print("no frame in the screenshot")
        return False
    rows = 26 - first_row
    left, top = xs.min(), ys.max() - (rows * cell_height - 1)
    expected = expected_picture(golden, cell_width, cell_height, first_row)
    seen = shot[top:top + rows * cell_height, left:left + 80 * cell_width]
    if seen.shape != expected.shape:
        print(f"the console at ({left},{top}) does not fit the screenshot")
        return False
    text = numpy.zeros(expected.shape, dtype=bool)
    for row in TEXT_ROWS:
        if row >= first_row:
            r = row - first_row
            text[r * cell_height:(r + 1) * cell_height, (TEXT_COLUMNS[0] - 1) * cell_width:TEXT_COLUMNS[-1] * cell_width] = True
    wrong = numpy.argwhere((seen != expected) & ~text)
    ok = True
    if len(wrong):
        print(f"{len(wrong)} pixels differ; first: " +
              ", ".join(f"({x},{y}) colour {seen[y, x]} not {expected[y, x]}" for y, x in wrong[:5]))
        ok = False
    # Text: each cell with a character in the golden picture shows its
    # colour somewhere (glyphs are the terminal's own, so only roughly).
    shot_rgb = load(shot_path)[top:top + rows * cell_height, left:left + 80 * cell_width]
    missing = []
    cells = 0
    for row in TEXT_ROWS:
        if row < first_row:
            continue
        for column in TEXT_COLUMNS:
            cell = golden[(row - 1) * 14:row * 14, (column - 1) * 8:column * 8]
            colours = set(cell[cell > 0].tolist())
            if not colours:
                continue
            cells += 1
            r = row - first_row
            area = shot_rgb[r * cell_height:(r + 1) * cell_height, (column - 1) * cell_width:column * cell_width]
            colour = PALETTE[colours.pop()]
            if not numpy.any(numpy.all(numpy.abs(area - colour) <= 60, axis=2)):
                missing.append((row, column))
    if missing:
        print(f"{len(missing)} of {cells} text cells show no text: " + ", ".join(f"row {r} column {c}" for r, c in missing[:6]))
        ok = False
    if ok:
        print(f"chart matches at ({left},{top}), {cells} text cells show their text")
    # Where the console is, for the checks after it.
    with open(shot_path + ".console", "w") as area:
        area.write(f"{left} {top} {80 * cell_width} {rows * cell_height}\n")
    return ok


def plain(shot_path, area):
    image = load(shot_path)
    if area:
        left, top, width, height = area
        image = image[top:top + height, left:left + width]
    # A terminal's own cursor may be tinted a little; the palette's colours
    # are 0x55 apart at least.
    coloured = numpy.argwhere((image.max(axis=2) - image.min(axis=2)) > 32)
    if len(coloured):
        y, x = coloured[0]
        print(f"{len(coloured)} coloured pixels, the first at ({x},{y}): {tuple(image[y, x])}")
        return False
    print("no colour left")
    return True


def main():
    if sys.argv[1] == "chart":
        ok = chart(sys.argv[2], sys.argv[3], int(sys.argv[4]), int(sys.argv[5]), int(sys.argv[6]), sys.argv[7] == "1")
    else:
        ok = plain(sys.argv[2], [int(value) for value in sys.argv[3:7]])
    sys.exit(0 if ok else 1)


main()
