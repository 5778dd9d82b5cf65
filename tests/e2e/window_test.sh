#!/bin/bash
# The window front-end under a virtual X server of its own: the real program
# is typed at with xdotool and its window photographed. A screenshot matches
# when every pixel of the window shows what the headless golden image puts
# there after nearest-neighbour scaling into the window's 4:3 area (window row
# y of an area h high shows picture row floor((y + 0.5) * 350 / h), the upper
# one on a tie, columns likewise) with black around it. Needs Xvfb, xdotool,
# ImageMagick, python3.
set -eEuo pipefail

binary=$(realpath "$1")
data=$(cd "$(dirname "$0")/../data" && pwd)
work=$(mktemp -d)
failures="$PWD/window_test_output"
program=""
xvfb=""

# shellcheck source=tests/e2e/xvfb_lib.sh
. "$(dirname "$0")/xvfb_lib.sh"

cleanup() {
  [ -n "$program" ] && stop "$program"
  [ -n "$xvfb" ] && stop "$xvfb"
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  trap - ERR
  echo "FAIL: $*" >&2
  if [ -s "$work/stderr" ]; then
    echo "--- program's stderr:" >&2
    head -c 4000 "$work/stderr" >&2
  fi
  exit 1
}
# A command that fails outside a check (set -e) still says where and what.
trap 'fail "command failed with status $? (line $LINENO): $BASH_COMMAND"' ERR

for image in entry_form worked_example_chart; do
  [ -f "$data/$image.png" ] || fail "missing golden image $data/$image.png"
done

# A screen big enough for a first window of twice 640 x 480.
start_xvfb 1600x1200x24

# Every X client gets a time limit: a stuck server fails the test at once.
xdotool() { timeout 10 /usr/bin/xdotool "$@"; }
import() { timeout 10 /usr/bin/import "$@"; }

window=""
# With a user's smoothing setting, which must not blur the picture.
start_program() {
  SDL_RENDER_SCALE_QUALITY=linear "$binary" >"$work/stdout" 2>"$work/stderr" &
  program=$!
  window=""
  for _ in $(seq 100); do
    window=$(xdotool search --onlyvisible --pid "$program" --name . 2>/dev/null | head -n 1) && [ -n "$window" ] && break
    sleep 0.05
  done
  [ -n "$window" ] || fail "no window appeared; stderr: $(cat "$work/stderr")"
}

# Waits up to $1 seconds for the program to end; its status must be $2 (0
# when not given) and it must have written nothing.
expect_clean_end() {
  local seconds=$1 expected=${2:-0} status=0
  for _ in $(seq $((seconds * 20))); do kill -0 "$program" 2>/dev/null || break; sleep 0.05; done
  kill -0 "$program" 2>/dev/null && fail "still running ${seconds}s later"
  wait "$program" || status=$?
  program=""
  [ "$status" -eq "$expected" ] || fail "exit status $status, expected $expected; stderr: $(cat "$work/stderr")"
  if [ -s "$work/stdout" ] || [ -s "$work/stderr" ]; then fail "output: $(cat "$work/stdout" "$work/stderr")"; fi
}

# The window's place on the screen and its 4:3 picture area, centred.
measure_window() {
  eval "$(xdotool getwindowgeometry --shell "$window")"
  if [ $((WIDTH * 3 / 4)) -le "$HEIGHT" ]; then
    area_width=$WIDTH area_height=$((WIDTH * 3 / 4))
  else
    area_width=$((HEIGHT * 4 / 3)) area_height=$HEIGHT
  fi
  geometry="${WIDTH}x${HEIGHT}+${X}+${Y}"
}

# The golden image as the window must show it at its present size.
expected_window() {
  measure_window
  convert "$1" -sample "${area_width}x${area_height}!" -background black -gravity northwest \
    -extent "${WIDTH}x${HEIGHT}-$(((WIDTH - area_width) / 2))-$(((HEIGHT - area_height) / 2))" "$2"
}

shoot() {
  import -window root "$work/root.png"
  convert "$work/root.png" -crop "$1" +repage "$2"
}

differing_pixels() {
  compare -metric AE "$1" "$2" null: 2>&1 || true
}

# Waits up to $2 seconds for the window to show golden image $1 exactly.
expect_picture() {
  local name=$1 seconds=$2 deadline diff="" shot=0
  expected_window "$data/$name.png" "$work/expected.png"
  deadline=$((SECONDS + seconds))
  while [ $SECONDS -le $deadline ]; do
    shoot "$geometry" "$work/shot.png"
    diff=$(differing_pixels "$work/shot.png" "$work/expected.png")
    [ "$diff" = 0 ] && return
    # Pauses of different lengths: shots a blink period apart would all
    # catch the cursor lit (seen under the sanitizers, where a shot is slow).
    shot=$((shot + 1))
    sleep "0.$((shot % 4 + 1))"
  done
  mkdir -p "$failures"
  cp "$work/shot.png" "$failures/$name.shot.png"
  cp "$work/expected.png" "$failures/$name.expected.png"
  fail "$name: $diff pixels differ at $geometry (see $failures)"
}

# The cursor blinks: some shots show the form exactly, others differ from it
# in no more pixels than one character cell covers. The pauses between shots
# vary so that they cannot keep step with the blinking.
expect_blinking_cursor() {
  local diff exact=0 lit=0 cell shot
  expected_window "$data/entry_form.png" "$work/expected.png"
  cell=$(((area_width / 80 + 1) * (area_height / 25 + 1)))
  for shot in $(seq 0 23); do
    shoot "$geometry" "$work/shot.png"
    diff=$(differing_pixels "$work/shot.png" "$work/expected.png")
    if [ "$diff" = 0 ]; then
      exact=$((exact + 1))
    elif [ "$diff" -le "$cell" ]; then
      lit=$((lit + 1))
    else
      fail "form: $diff pixels differ, more than a cursor ($cell)"
    fi
    [ $exact -gt 0 ] && [ $lit -gt 0 ] && return
    sleep "0.$((shot % 4))9"
  done
  fail "cursor not blinking: $exact shots without it, $lit with it"
}

# What a window manager sends when the close button is pressed.
close_window() {
  timeout 10 python3 - "$1" <<'PY'
import ctypes, sys
x = ctypes.cdll.LoadLibrary("libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XInternAtom.restype = ctypes.c_ulong
x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
x.XFlush.argtypes = [ctypes.c_void_p]
class ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5), ("pad", ctypes.c_long * 12)]
display = x.XOpenDisplay(None)
window = int(sys.argv[1])
event = ClientMessage(type=33, window=window, format=32,
                      message_type=x.XInternAtom(display, b"WM_PROTOCOLS", 0))
event.data[0] = x.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
x.XSendEvent(display, window, 0, 0, ctypes.byref(event))
x.XFlush(display)
PY
}

type_entry() {
  xdotool type --delay 20 "$1"
  xdotool key Return
}

echo "worked example"
start_program
expect_picture entry_form 10
expect_blinking_cursor
# The first figure on the keypad with Num Lock on, confirmed with its Enter.
xdotool key KP_1 KP_0 KP_0 KP_0 KP_Enter
type_entry 8
# 1.550 with Num Lock on (xdotool switches it on for these), then with it
# off twice left and Delete: 1.50.
xdotool key KP_1 KP_Decimal KP_5 KP_5 KP_0 Num_Lock KP_Left KP_Left KP_Delete KP_Enter
type_entry 300
type_entry 250
expect_picture worked_example_chart 20
# Resized to a wide window: the picture keeps 4:3, black left and right.
xdotool windowsize "$window" 1000 600
expect_picture worked_example_chart 5
xdotool key n
expect_clean_end 5

echo "Escape in the form"
start_program
expect_picture entry_form 10
xdotool key Escape
expect_clean_end 5

echo "closing the window"
start_program
expect_picture entry_form 10
close_window "$window"
expect_clean_end 2

# The same statuses as in the terminal.
for signal in INT:130 TERM:143 HUP:129; do
  echo "SIG${signal%%:*}"
  start_program
  expect_picture entry_form 10
  kill -s "${signal%%:*}" "$program"
  expect_clean_end 2 "${signal##*:}"
done
echo "PASS"
