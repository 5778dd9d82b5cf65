#!/bin/bash
# The window front-end under a virtual X server of its own: the real program
# is typed at with xdotool and its window photographed. A screenshot matches
# when every pixel of the window shows what the headless golden image puts
# there after nearest-neighbour scaling into the window's 4:3 area (window row
# y of an area h high shows picture row floor((y + 0.5) * 350 / h), the upper
# one on a tie, columns likewise) with black around it. Needs Xvfb, xdotool,
# ImageMagick, python3.
set -eEuo pipefail

# shellcheck source=tests/e2e/window_lib.sh
. "$(dirname "$0")/window_lib.sh" "$1"

for image in entry_form worked_example_chart; do
  [ -f "$data/$image.png" ] || fail "missing golden image $data/$image.png"
done

# A screen with room for a large first window (1400 x 1050).
start_xvfb 1600x1200x24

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


# Waits up to $2 seconds for the window to show golden image $1 exactly,
# with the cursor lit or not.
expect_picture() {
  local name=$1 seconds=$2 deadline diff=""
  expected_pictures "$name" expected_window
  deadline=$((SECONDS + seconds))
  while [ $SECONDS -le $deadline ]; do
    shoot "$geometry" "$work/shot.png"
    shows_expected_picture "$work/shot.png" && return
    sleep 0.2
  done
  diff=$(differing_pixels "$work/shot.png" "$work/expected.0.png")
  mkdir -p "$failures"
  cp "$work/shot.png" "$failures/$name.shot.png"
  cp "$work/expected.0.png" "$failures/$name.expected.png"
  fail "$name: $diff pixels differ at $geometry (see $failures)"
}

# The cursor blinks: some shots show the form exactly without it, others
# exactly with it lit. Random pauses between the shots, so that they cannot
# keep step with the blinking.
expect_blinking_cursor() {
  local exact=0 lit=0
  expected_pictures entry_form expected_window
  for _ in $(seq 24); do
    shoot "$geometry" "$work/shot.png"
    if [ "$(differing_pixels "$work/shot.png" "$work/expected.0.png")" = 0 ]; then
      exact=$((exact + 1))
    elif [ "$(differing_pixels "$work/shot.png" "$work/expected.1.png")" = 0 ]; then
      lit=$((lit + 1))
    else
      fail "form: $(differing_pixels "$work/shot.png" "$work/expected.0.png") pixels differ, and not only by the cursor"
    fi
    [ $exact -gt 0 ] && [ $lit -gt 0 ] && return
    sleep "0.$((RANDOM % 5))$((RANDOM % 10))"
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

# Presses the keys that carry the given keysyms in the server's layout (the
# keypad's decimal key is KP_Delete), as a keyboard does, after switching Num
# Lock on with its own key if it is off: unlike xdotool key, which picks or
# remaps keys and toggles Num Lock for each key it presses.
press_physical_keys() {
  timeout 10 python3 - "$@" <<'PY'
import ctypes, sys
x = ctypes.cdll.LoadLibrary("libX11.so.6")
xtest = ctypes.cdll.LoadLibrary("libXtst.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x.XDefaultRootWindow.restype = ctypes.c_ulong
x.XStringToKeysym.restype = ctypes.c_ulong
x.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x.XQueryPointer.argtypes = [ctypes.c_void_p, ctypes.c_ulong] + [ctypes.c_void_p] * 7
x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
xtest.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
display = x.XOpenDisplay(None)
def press(name):
    code = x.XKeysymToKeycode(display, x.XStringToKeysym(name.encode()))
    if not code: sys.exit(f"no key for {name}")
    xtest.XTestFakeKeyEvent(display, code, 1, 0)
    xtest.XTestFakeKeyEvent(display, code, 0, 0)
    x.XSync(display, 0)
unused = (ctypes.c_ulong * 2)()
coordinates = (ctypes.c_int * 4)()
mask = ctypes.c_uint()
x.XQueryPointer(display, x.XDefaultRootWindow(display), ctypes.byref(unused), ctypes.byref(unused, 8),
                ctypes.byref(coordinates), ctypes.byref(coordinates, 4), ctypes.byref(coordinates, 8),
                ctypes.byref(coordinates, 12), ctypes.byref(mask))
if not mask.value & 0x10:  # Mod2, Num Lock's modifier
    press("Num_Lock")
for name in sys.argv[1:]:
    press(name)
PY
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
echo "German layout: 1,50 typed on the keypad is 1.50"
setxkbmap -layout de
start_program
expect_picture entry_form 10
type_entry 1000
type_entry 8
# The main keyboard's comma after it is refused.
press_physical_keys KP_1 KP_Delete KP_5 KP_0 comma KP_Enter
type_entry 300
type_entry 250
expect_picture worked_example_chart 20
xdotool key n
expect_clean_end 5
setxkbmap -layout us

echo "window destroyed by another client"
start_program
expect_picture entry_form 10
xdotool windowclose "$window"
expect_clean_end 2

# The first window on a laptop's and a full HD screen, each a server of its
# own: 7/8 of the screen's height at 4:3.
for screen in 1366x768:896x672 1920x1080:1260x945; do
  echo "first window on ${screen%%:*}"
  stop "$xvfb"
  start_xvfb "${screen%%:*}x24"
  start_program
  expect_picture entry_form 10
  [ "${WIDTH}x${HEIGHT}" = "${screen##*:}" ] || fail "first window ${WIDTH}x${HEIGHT}, expected ${screen##*:}"
  xdotool key Escape
  expect_clean_end 5
done
echo "PASS"
