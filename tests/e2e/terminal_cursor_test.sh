#!/bin/bash
# The field's cursor in rxvt-unicode under a virtual X server of its own.
# urxvt draws a cursor whose colour was never set in its foreground, black in
# its default black-on-white scheme: on the program's black cells it cannot
# be seen. In the field the screenshot must show the underline in the light
# grey of the text under it; after the program urxvt's own cursor must be
# back, black and steady (urxvt's ESC[0 q is a blinking block). Needs Xvfb,
# rxvt-unicode, xdotool, ImageMagick, python3.
set -euo pipefail
[ -n "${AUTOKOSTEN_E2E_DEBUG:-}" ] && set -x

binary=$(realpath "$1")
work=$(mktemp -d)
failures="$PWD/terminal_cursor_test_output"
terminal=""
xvfb=""
stage=setup

# shellcheck source=tests/e2e/xvfb_lib.sh
. "$(dirname "$0")/xvfb_lib.sh"

cleanup() {
  [ -n "$terminal" ] && stop "$terminal"
  [ -n "$xvfb" ] && stop "$xvfb"
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  [ -s "$work/stderr" ] && { echo "--- stderr:" >&2; cat "$work/stderr" >&2; }
  if [ -s "$work/shot.png" ]; then mkdir -p "$failures"; cp "$work/shot.png" "$failures/$stage.png"; echo "screenshot: $failures/$stage.png" >&2; fi
  exit 1
}

start_xvfb 800x600x24
xdotool() { timeout 10 /usr/bin/xdotool "$@"; }
import() { timeout 10 /usr/bin/import "$@"; }

# The shell records the size in cells and pixels, runs the program and stays.
cat >"$work/run.sh" <<SH
python3 -c 'import fcntl, struct, termios; print(*struct.unpack("HHHH", fcntl.ioctl(0, termios.TIOCGWINSZ, bytes(8))))' >$work/size
echo vorher
env -u DISPLAY -u WAYLAND_DISPLAY LC_ALL=C.UTF-8 "$binary" 2>$work/stderr
echo \$? >$work/status
echo nachher
exec sleep 600
SH

# No border and no scrollbar: the text area starts at the window's corner.
urxvt -geometry 80x25+0+0 -b 0 +sb -e bash "$work/run.sh" >"$work/urxvt.log" 2>&1 &
terminal=$!
for _ in $(seq 100); do [ -s "$work/size" ] && break; sleep 0.05; done
[ -s "$work/size" ] || fail "urxvt did not start: $(cat "$work/urxvt.log")"
read -r rows columns x_pixels y_pixels <"$work/size"
cell_width=$((x_pixels / columns)) cell_height=$((y_pixels / rows))
# Without a window manager the window takes the keys, and draws its focused
# cursor, once it is given the focus.
xdotool mousemove 5 5
xdotool windowfocus "$(xdotool search --pid "$terminal" | head -n 1)"

shoot() { import -window root "$work/shot.png"; }

# How the cell at row $1, column $2 looks in the screenshot: "underline
# R,G,B" when its lowest pixel row is of one colour that its top row lacks,
# "block R,G,B" when the whole cell is of one colour.
cell_look() {
  python3 - "$work/shot.png" "$cell_width" "$cell_height" "$1" "$2" <<'PY'
import subprocess, sys
shot, width, height, row, column = sys.argv[1], *map(int, sys.argv[2:])
left, top = (column - 1) * width, (row - 1) * height
raw = subprocess.run(["convert", shot, "-crop", f"{width}x{height}+{left}+{top}", "+repage", "-depth", "8", "rgb:-"],
                     capture_output=True, check=True).stdout
pixels = [tuple(raw[i:i + 3]) for i in range(0, len(raw), 3)]
rows = [pixels[r * width:(r + 1) * width] for r in range(height)]
if len(set(pixels)) == 1:
    print("block %d,%d,%d" % pixels[0])
elif len(set(rows[-1])) == 1 and rows[-1][0] not in rows[0]:
    print("underline %d,%d,%d" % rows[-1][0])
else:
    print("other")
PY
}

# The field's cursor blinks: some screenshot within two seconds shows it.
# $1: what it must look like.
expect_cursor_seen() {
  local look
  for _ in $(seq 14); do
    shoot
    look=$(cell_look 10 53)
    [ "$look" = "$1" ] && return
    sleep 0.15
  done
  fail "$stage: the field's cursor cell looks '$look', expected '$1'"
}

stage=field
# The form is there once the field's last "-" is.
for _ in $(seq 100); do
  shoot
  [ "$(cell_look 10 58)" = other ] && break
  sleep 0.1
done
expect_cursor_seen "underline 170,170,170"
echo "  the field's underline cursor in light grey"

stage=end
xdotool key Escape
for _ in $(seq 100); do [ -s "$work/status" ] && break; sleep 0.05; done
[ "$(cat "$work/status" 2>/dev/null)" = 0 ] || fail "exit status '$(cat "$work/status" 2>/dev/null)' after Escape"
# urxvt blinks twice a second where it blinks: six screenshots over 1.5 s
# each show the black block after "nachher".
for _ in $(seq 6); do
  shoot
  look=$(cell_look 3 1)
  [ "$look" = "block 0,0,0" ] || fail "after the end the cursor cell looks '$look', expected a steady 'block 0,0,0'"
  sleep 0.25
done
echo "  after the end: urxvt's own steady black block"
