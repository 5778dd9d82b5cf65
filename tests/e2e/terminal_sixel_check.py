"""Checks a screenshot of xterm's text area for terminal_sixel_test.sh.

chart GOLDEN: every terminal pixel of the 80 x 25 console outside the text
  cells shows the golden 640 x 350 pixel it maps back to (terminal pixel i of
  a cell w wide shows cell pixel floor((i + 0.5) * 8 / w), rows likewise), in
  the nearest palette colour (sixel colour registers take percentages, so
  0xAA arrives as 171).
same REFERENCE: the screenshot equals an earlier one but for one cell (the
  blinking cursor).
plain: the terminal shows no colour at all: no trace of the picture.
"""
import subprocess
import sys

PALETTE = [(0x00, 0x00, 0x00), (0x00, 0x00, 0xAA), (0x00, 0xAA, 0x00), (0x00, 0xAA, 0xAA),
           (0xAA, 0x00, 0x00), (0xAA, 0x00, 0xAA), (0xAA, 0x55, 0x00), (0xAA, 0xAA, 0xAA),
           (0x55, 0x55, 0x55), (0x55, 0x55, 0xFF), (0x55, 0xFF, 0x55), (0x55, 0xFF, 0xFF),
           (0xFF, 0x55, 0x55), (0xFF, 0x55, 0xFF), (0xFF, 0xFF, 0x55), (0xFF, 0xFF, 0xFF)]
# Rows 2, 4, 6 and 9 hold the headings, amounts, shares and prompt between
# the frame's posts (columns 3-78): real text, checked in the text dump.
TEXT_ROWS = {2, 4, 6, 9}
TEXT_COLUMNS = range(3, 79)


def load(path):
    data = subprocess.run(["convert", path, "-depth", "8", "ppm:-"], capture_output=True, check=True).stdout
    magic, size, depth, pixels = data.split(b"\n", 3)
    width, height = map(int, size.split())
    return width, height, pixels


def rgb(image, x, y):
    width, _, pixels = image
    i = (y * width + x) * 3
    return pixels[i], pixels[i + 1], pixels[i + 2]


def palette_index(colour, tolerance):
    for index, entry in enumerate(PALETTE):
        if all(abs(a - b) <= tolerance for a, b in zip(colour, entry)):
            return index
    return None


def chart(shot, golden, cell_width, cell_height):
    wrong = []
    for y in range(25 * cell_height):
        row, dy = divmod(y, cell_height)
        source_y = row * 14 + (2 * dy + 1) * 14 // (2 * cell_height)
        for x in range(80 * cell_width):
            column, dx = divmod(x, cell_width)
            if row + 1 in TEXT_ROWS and column + 1 in TEXT_COLUMNS:
                continue
            source_x = column * 8 + (2 * dx + 1) * 8 // (2 * cell_width)
            expected = palette_index(rgb(golden, source_x, source_y), 0)
            seen = rgb(shot, x, y)
            if palette_index(seen, 2) != expected:
                wrong.append((x, y, seen, expected))
    if wrong:
        print(f"{len(wrong)} pixels differ; first: " +
              ", ".join(f"({x},{y}) {seen} not colour {e}" for x, y, seen, e in wrong[:5]))
        return False
    print("chart matches")
    return True


def same(shot, reference, cell_width, cell_height):
    differing = [(x, y) for y in range(shot[1]) for x in range(shot[0]) if rgb(shot, x, y) != rgb(reference, x, y)]
    if differing:
        xs = [x for x, _ in differing]
        ys = [y for _, y in differing]
        if max(xs) - min(xs) >= cell_width or max(ys) - min(ys) >= cell_height:
            print(f"{len(differing)} pixels differ from x {min(xs)}-{max(xs)}, y {min(ys)}-{max(ys)}: more than a cursor")
            return False
    print(f"same but for {len(differing)} pixels")
    return True


def plain(shot):
    coloured = [(x, y) for y in range(shot[1]) for x in range(shot[0]) if len(set(rgb(shot, x, y))) > 1]
    if coloured:
        x, y = coloured[0]
        print(f"{len(coloured)} coloured pixels, the first at ({x},{y}): {rgb(shot, x, y)}")
        return False
    print("no colour left")
    return True


def main():
    mode, shot_path, cell_width, cell_height = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4])
    shot = load(shot_path)
    if mode == "chart":
        ok = chart(shot, load(sys.argv[5]), cell_width, cell_height)
    elif mode == "same":
        ok = same(shot, load(sys.argv[5]), cell_width, cell_height)
    else:
        ok = plain(shot)
    sys.exit(0 if ok else 1)


if __name__ == "__main__":
    main()
