#!/bin/bash
# The field's cursor in rxvt-unicode and in xterm, each under a virtual X
# server. urxvt draws a cursor whose colour was never set in its foreground,
# black in its default black-on-white scheme: on the program's black cells it
# cannot be seen. In the field the screenshot must show the underline in the
# light grey of the text under it; after the program the terminal's own
# cursor must be back, steady and in its colour (urxvt's ESC[0 q is a
# blinking block). Needs Xvfb, rxvt-unicode, xterm, the DejaVu fonts,
# xdotool, ImageMagick, python3.
set -eEuo pipefail
[ -n "${AUTOKOSTEN_E2E_DEBUG:-}" ] && set -x

binary=$(realpath "$1")
work=$(mktemp -d)
failures="$PWD/terminal_cursor_test_output"
terminal=""
xvfb=""
stage=setup

# shellcheck source=tests/e2e/xvfb_lib.sh
. "$(dirname "$0")/xvfb_lib.sh"
# shellcheck source=tests/e2e/time_factor.sh
. "$(dirname "$0")/time_factor.sh"

cleanup() {
  [ -n "$terminal" ] && stop "$terminal"
  [ -n "$xvfb" ] && stop "$xvfb"
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  trap - ERR
  echo "FAIL: $*" >&2
  [ -s "$work/stderr" ] && { echo "--- stderr:" >&2; cat "$work/stderr" >&2; }
  if [ -s "$work/shot.png" ]; then mkdir -p "$failures"; cp "$work/shot.png" "$failures/$stage.png"; echo "screenshot: $failures/$stage.png" >&2; fi
  exit 1
}
# A command that fails outside a check (set -e) still says where and what.
trap 'fail "command failed with status $? (line $LINENO): $BASH_COMMAND"' ERR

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

shoot() { import -window root "$work/shot.png"; }

# within SECONDS COMMAND...: COMMAND succeeds within SECONDS of an idle
# machine, tried every 0.1 s.
within() {
  local deadline=$((SECONDS + $(stretched "$1")))
  shift
  until "$@"; do
    [ $SECONDS -le $deadline ] || return 1
    sleep 0.1
  done
}

# How the cell at row $1, column $2 looks in the screenshot: "block R,G,B"
# when the whole cell is of one colour, "underline R,G,B" when a pixel row
# of its lowest quarter is mostly of one colour that its top row lacks.
cell_look() {
  python3 - "$work/shot.png" "$cell_width" "$cell_height" "$1" "$2" <<'PY'
import subprocess, sys
shot, width, height, row, column = sys.argv[1], *map(int, sys.argv[2:])
left, top = (column - 1) * width, (row - 1) * height
raw = subprocess.run(["convert", shot, "-crop", f"{width}x{height}+{left}+{top}", "+repage", "-depth", "8", "rgb:-"],
                     capture_output=True, check=True).stdout
pixels = [tuple(raw[i:i + 3]) for i in range(0, len(raw), 3)]
rows = [pixels[r * width:(r + 1) * width] for r in range(height)]
# Most of a pixel row in one colour the top row lacks: a line (terminals
# leave a pixel or two of the cell's width out of it).
def line(pixel_row):
    colour = max(set(pixel_row), key=pixel_row.count)
    return colour if pixel_row.count(colour) * 4 >= 3 * width and colour not in rows[0] else None


lines = [line(r) for r in rows[height * 3 // 4:] if line(r)]
if len(set(pixels)) == 1:
    print("block %d,%d,%d" % pixels[0])
elif lines:
    print("underline %d,%d,%d" % lines[-1])
else:
    print("other")
PY
}

# Whether the cell at row $1, column $2 looks $3 in a new screenshot; what
# it looked like in $look.
cell_looks() {
  shoot
  look=$(cell_look "$1" "$2")
  [ "$look" = "$3" ]
}

# The field's cursor blinks: some screenshot within two seconds shows it.
# $1: what it must look like.
expect_cursor_seen() {
  within 2 cell_looks 10 53 "$1" || fail "$stage: the field's cursor cell looks '$look', expected '$1'"
}

# Runs the program in the terminal that "$@" starts (its window at the
# screen's corner, text from pixel 0, 0) and checks the field's cursor and,
# after Escape, the terminal's own cursor: $1, as cell_look tells it.
check_cursor_in() {
  local own=$1 look
  shift
  rm -f "$work"/{size,status,stderr}
  "$@" -e bash "$work/run.sh" >"$work/terminal.log" 2>&1 &
  terminal=$!
  within 5 test -s "$work/size" || fail "$1 did not start: $(cat "$work/terminal.log")"
  read -r rows columns x_pixels y_pixels <"$work/size"
  cell_width=$((x_pixels / columns)) cell_height=$((y_pixels / rows))
  # Without a window manager the window takes the keys, and draws its
  # focused cursor, once it is given the focus.
  xdotool mousemove 5 5
  xdotool windowfocus "$(xdotool search --pid "$terminal" | head -n 1)"

  stage="$1_field"
  # The form is there once the field's last "-" is.
  within 10 cell_looks 10 58 other || fail "$stage: no form: the field's last cell looks '$look'"
  expect_cursor_seen "underline 170,170,170"
  echo "  $1: the field's underline cursor in light grey"

  stage="$1_end"
  xdotool key Escape
  within 5 test -s "$work/status" || true
  [ "$(cat "$work/status" 2>/dev/null)" = 0 ] || fail "$1: exit status '$(cat "$work/status" 2>/dev/null)' after Escape"
  # The status comes before the shell's "nachher", and the cursor's cell
  # under that line is blank until the terminal has drawn it (urxvt, loaded,
  # took its time): the line first. Terminals blink twice a second where they
  # blink: then six screenshots over 1.5 s each show the terminal's own
  # cursor there.
  within 5 cell_looks 2 1 other || fail "$1: no 'nachher' after the end: its first cell looks '$look'"
  for _ in $(seq 6); do
    shoot
    look=$(cell_look 3 1)
    [ "$look" = "$own" ] || fail "$1: after the end the cursor cell looks '$look', expected a steady '$own'"
    sleep 0.25
  done
  echo "  $1 after the end: its own steady cursor, $own"
  stop "$terminal"
  terminal=""
}

# urxvt: its cursor colour defaults to its black foreground; it does not tell
# its shape, and its default is a steady block. No border, no scrollbar.
check_cursor_in "block 0,0,0" urxvt -geometry 80x25+0+0 -b 0 +sb
# xterm set up with a steady red underline: it tells its shape (DECRQSS) and
# takes OSC 112 for its own colour.
check_cursor_in "underline 255,0,0" xterm -geometry 80x25+0+0 -b 0 -bw 0 -fa 'DejaVu Sans Mono' -fs 12 -uc +bc -cr red
